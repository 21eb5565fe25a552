// What a screen reader finds in How To Play: the current page's texts and
// the three buttons, nothing of the hidden tab bar or the hidden pages.
#include "dialogs/howto.h"
#include "platform/widgets/controls.h"
#include "tests/support/qt_printers.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Every name in the accessible tree under `node`, depth first.
void CollectNames(QAccessibleInterface* node, QStringList& names)
{
    if (!node) return;
    if (const QString name = node->text(QAccessible::Name); !name.isEmpty()) names.append(name);
    for (int i = 0; i < node->childCount(); ++i)
        CollectNames(node->child(i), names);
}

TEST(HowToAccessibilityTest, aScreenReaderFindsOnlyWhatShowsOnTheCurrentPage)
{
    TFormHowTo form;
    form.show();
    QApplication::processEvents();
    for (int page = 0; page < TFormHowTo::kPageCount; ++page) {
        SCOPED_TRACE(page + 1);
        form.ShowPage(page);
        QStringList expected;
        for (const platform::TLabel* label : form.CurrentPage()->findChildren<platform::TLabel*>())
            expected.append(label->text());
        expected << form.PreviousButton->text() << form.NextButton->text() << form.BitBtn1->text();
        QStringList names;
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&form);
        for (int i = 0; i < dialog->childCount(); ++i)
            CollectNames(dialog->child(i), names);
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
    }
    form.hide();
}

} // namespace
