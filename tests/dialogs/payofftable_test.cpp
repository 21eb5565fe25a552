// The Pay-Off Table's layout: each pay line's row with its hand's caption
// and its edit, as the player and a screen reader meet them.
#include "dialogs/main_window_link.h"
#include "dialogs/payofftable.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The layout needs no registry; reaching for one is a fault of the test.
class NoMainWindow : public MainWindowLink {
public:
    void UseRegistry(const std::function<void(store::TRegistry&)>&) override { std::abort(); }
    void RetrieveValues() override {}
};

struct RowCase {
    int line;
    const char* label;
    QPoint at;
    const char* caption;
};

void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << c.caption;
}

// Top to bottom as on screen: "Four of a Kind" (Label10) stands above
// "Straight Flush" (Label9).
const RowCase kRows[] = {
    {1, "Label3", {13, 40}, "Pair of Tens or Higher"},
    {2, "Label4", {43, 62}, "Two Pair"},
    {3, "Label5", {28, 84}, "Three of a Kind"},
    {4, "Label6", {46, 106}, "Straight"},
    {5, "Label7", {52, 128}, "Flush"},
    {6, "Label8", {39, 150}, "Full House"},
    {7, "Label10", {31, 172}, "Four of a Kind"},
    {8, "Label9", {32, 194}, "Straight Flush"},
    {9, "Label11", {37, 216}, "Royal Flush"},
};

class PayOffRowTest : public ::testing::TestWithParam<RowCase> {
protected:
    void SetUp() override { form.BuildContents(); }
    NoMainWindow mainWindow;
    TformPayOffTable form{mainWindow};
};

TEST_P(PayOffRowTest, eachLineShowsItsHandBesideItsEdit)
{
    const RowCase& c = GetParam();
    auto* label = form.findChild<platform::TLabel*>(QLatin1String(c.label));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(label->pos(), c.at);
    EXPECT_TRUE(label->AutoSize());
    EXPECT_EQ(label->size(), label->sizeHint());

    platform::TEdit* edit = form.Pay(c.line);
    EXPECT_EQ(edit->objectName(), QStringLiteral("Pay%1").arg(c.line));
    EXPECT_EQ(edit->geometry(), QRect(160, 36 + 22 * (c.line - 1), 29, 21));
    EXPECT_EQ(edit->accessibleName(), QString::fromLatin1(c.caption));
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->MaxTypedLength(), 3);
}

INSTANTIATE_TEST_SUITE_P(Lines, PayOffRowTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& row) { return std::string(row.param.label); });

TEST(PayOffTableTest, theHeadingsStandOverTheColumns)
{
    NoMainWindow mainWindow;
    TformPayOffTable form(mainWindow);
    form.BuildContents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("PayOff Table"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Hand"));
    EXPECT_EQ(form.Label1->geometry(), QRect(45, 8, 38, 16));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("PayOff"));
    EXPECT_EQ(form.Label2->geometry(), QRect(152, 8, 47, 16));
    for (platform::TLabel* heading : {form.Label1, form.Label2}) {
        EXPECT_TRUE(heading->font().bold());
        EXPECT_EQ(heading->font().pixelSize(), 13);
    }
}

} // namespace
