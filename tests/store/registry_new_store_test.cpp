// A store that is not there yet: it appears under its own name only whole,
// with the change that made it, and never over a store that another program
// placed meanwhile.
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

// While the first change runs, the folder holds no store under its name; a
// committed change leaves the store with it and no other file, one left
// without a commit leaves nothing at all, and the next one starts afresh.
TEST_P(FirstChangeTest, theStoreAppearsWithItsFirstChangeOrNotAtAll)
{
    const FirstChangeCase& c = GetParam();
    const auto registry = NewRegistry();
    {
        TRegistry::Transaction change(*registry, TRegistry::Transaction::Start::AtFirstWrite);
        ASSERT_TRUE(registry->OpenKey(kKey, true));
        registry->WriteInteger(QStringLiteral("Pay1"), 7);
        registry->WriteString(QStringLiteral("Score1"), QStringLiteral("Ann {{900}}"));
        EXPECT_FALSE(QFileInfo::exists(Path()));
        EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay1")), 7); // seen inside
        if (c.committed) change.Commit();
    }
    EXPECT_EQ(FolderListing(dir_.path()), c.committed ? QStringList{QStringLiteral("registry.db")} : QStringList());
    EXPECT_EQ(registry->HasCurrentKey(), c.committed);

    const auto other = NewRegistry();
    EXPECT_EQ(other->OpenExistingKey(kKey), c.committed);
    EXPECT_EQ(other->StoreProblem(), QString());
    if (c.committed) {
        EXPECT_EQ(other->ReadInteger(QStringLiteral("Pay1")), 7);
        EXPECT_EQ(other->ReadString(QStringLiteral("Score1")), QStringLiteral("Ann {{900}}"));
        // The first registry goes on in the placed store.
        registry->WriteInteger(QStringLiteral("Pay2"), 8);
        EXPECT_EQ(other->ReadInteger(QStringLiteral("Pay2")), 8);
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

// Two copies starting at once: the one that places its store second keeps
// the other's store and makes its own change in it, as if it had waited for
// the other's lock; nothing of either is lost and no spare file stays.
TEST_F(TempStoreTest, aStorePlacedMeanwhileIsKeptAndTheChangeIsMadeInIt)
{
    const auto first = NewRegistry();
    const auto second = NewRegistry();
    TRegistry::Transaction change(*first, TRegistry::Transaction::Start::AtFirstWrite);
    ASSERT_TRUE(first->OpenKey(kKey, true));
    first->WriteInteger(QStringLiteral("Pay1"), 7);
    first->WriteInteger(QStringLiteral("Pay2"), 8);
    first->DeleteValue(QStringLiteral("Pay2"));
    ASSERT_TRUE(first->OpenKey(QStringLiteral("Software\\Test\\Inner"), true));
    first->WriteString(QStringLiteral("Name"), QStringLiteral("first"));

    ASSERT_TRUE(second->OpenKey(kKey, true));
    second->WriteInteger(QStringLiteral("Pay1"), 1);
    second->WriteInteger(QStringLiteral("Pay2"), 2);
    second->WriteInteger(QStringLiteral("Pay3"), 3);
    ASSERT_TRUE(QFileInfo::exists(Path()));

    change.Commit();
    EXPECT_EQ(FolderListing(dir_.path()), QStringList{QStringLiteral("registry.db")});
    EXPECT_EQ(first->CurrentPath(), QStringLiteral("Software\\Test\\Inner"));
    EXPECT_EQ(first->ReadString(QStringLiteral("Name")), QStringLiteral("first"));

    const auto reader = NewRegistry();
    ASSERT_TRUE(reader->OpenExistingKey(kKey));
    EXPECT_EQ(reader->ReadInteger(QStringLiteral("Pay1")), 7);
    EXPECT_FALSE(reader->ValueExists(QStringLiteral("Pay2")));
    EXPECT_EQ(reader->ReadInteger(QStringLiteral("Pay3")), 3);
    // The two registries now share the one store.
    second->WriteInteger(QStringLiteral("Pay4"), 4);
    ASSERT_TRUE(first->OpenKey(kKey, false));
    EXPECT_EQ(first->ReadInteger(QStringLiteral("Pay4")), 4);
}

} // namespace
