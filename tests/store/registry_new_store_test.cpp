// A store that is not there yet: it is made in place, and its first change
// is kept whole or not at all, also when another registry makes the same
// store at the same time.
#include "tests/store/registry_test_support.h"

#include <QFileInfo>

using registry_test::FolderListing;
using registry_test::TempStoreTest;

namespace {

const QString kKey = QStringLiteral("Software\\Test");

struct FirstChangeCase {
    const char* label;
    bool committed;
};

class FirstChangeTest : public TempStoreTest, public ::testing::WithParamInterface<FirstChangeCase> {};

// While the first change runs, another registry sees no key; a committed
// change leaves the store with it, one left without a commit an empty store,
// which the next change uses as it is. No other file stays.
TEST_P(FirstChangeTest, theFirstChangeIsKeptWholeOrNotAtAll)
{
    const FirstChangeCase& c = GetParam();
    const auto registry = NewRegistry();
    const auto other = NewRegistry();
    {
        store::TRegistry::Transaction change(*registry, store::TRegistry::Transaction::Start::AtFirstWrite);
        ASSERT_TRUE(registry->OpenKey(kKey, true));
        registry->WriteInteger(QStringLiteral("Pay1"), 7);
        registry->WriteString(QStringLiteral("Score1"), QStringLiteral("Ann {{900}}"));
        EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay1")), 7); // seen inside
        EXPECT_FALSE(other->OpenExistingKey(kKey));
        if (c.committed) change.Commit();
    }
    EXPECT_EQ(FolderListing(dir_.path()), QStringList{QStringLiteral("registry.db")});
    EXPECT_EQ(registry->HasCurrentKey(), c.committed);

    EXPECT_EQ(other->OpenExistingKey(kKey), c.committed);
    EXPECT_EQ(other->StoreProblem(), QString());
    if (c.committed) {
        EXPECT_EQ(other->ReadInteger(QStringLiteral("Pay1")), 7);
        EXPECT_EQ(other->ReadString(QStringLiteral("Score1")), QStringLiteral("Ann {{900}}"));
    } else {
        ASSERT_TRUE(registry->OpenKey(kKey, true));
        registry->WriteInteger(QStringLiteral("Pay2"), 8);
        ASSERT_TRUE(other->OpenExistingKey(kKey));
        EXPECT_FALSE(other->ValueExists(QStringLiteral("Pay1")));
        EXPECT_EQ(other->ReadInteger(QStringLiteral("Pay2")), 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, FirstChangeTest,
                         ::testing::Values(FirstChangeCase{"committed", true},
                                           FirstChangeCase{"leftUncommitted", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Two copies starting at once on no store: both make the same file, the
// second's first write waits for the first's change, and both changes are
// in the one store.
TEST_F(TempStoreTest, twoRegistriesMakingTheStoreAtOnceShareIt)
{
    const auto first = NewRegistry();
    const auto second = NewRegistry();
    second->SetBusyTimeout(100);
    {
        store::TRegistry::Transaction change(*first, store::TRegistry::Transaction::Start::AtFirstWrite);
        ASSERT_TRUE(first->OpenKey(kKey, true));
        first->WriteInteger(QStringLiteral("Pay1"), 7);
        // The second opens the store the first made, and waits for its lock.
        EXPECT_FALSE(second->OpenKey(kKey, true));
        EXPECT_EQ(second->StoreProblem(), QString());
        change.Commit();
    }
    ASSERT_TRUE(second->OpenKey(kKey, true));
    EXPECT_EQ(second->ReadInteger(QStringLiteral("Pay1")), 7);
    second->WriteInteger(QStringLiteral("Pay2"), 8);
    EXPECT_EQ(first->ReadInteger(QStringLiteral("Pay2")), 8);
    EXPECT_EQ(FolderListing(dir_.path()), QStringList{QStringLiteral("registry.db")});
}

} // namespace
