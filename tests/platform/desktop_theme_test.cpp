// The boxes keep the era's order of buttons and their own signs whatever
// platform theme the desktop sets. ctest runs these under Qt's own theme and
// again under GNOME's (QT_QPA_PLATFORMTHEME=gtk3 on an X display), which
// puts "No" before "Yes" and "Cancel" before "OK", with its icons.
#include "platform/widgets/box_signs.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/message_boxes.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::AnswerNextModal;

// Left to right, as the player reads them.
QStringList ButtonsInOrder(QWidget* box)
{
    QList<QAbstractButton*> buttons = box->findChildren<QAbstractButton*>();
    std::sort(buttons.begin(), buttons.end(), [box](const QAbstractButton* a, const QAbstractButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        if (button->isVisible()) texts.append(button->text());
    return texts;
}

QImage SignOf(const QWidget* box)
{
    return qobject_cast<const QMessageBox*>(box)->iconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The test runs under the theme it was asked to, or it proves nothing: a
// button box of a plain style takes its order from the platform theme.
TEST(DesktopThemeTest, runsUnderTheThemeAskedFor)
{
    if (qgetenv("PELLOWAY_DESKTOP_THEME") != "gtk3") GTEST_SKIP() << "under Qt's own theme";
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->styleHint(QStyle::SH_DialogButtonLayout), QDialogButtonBox::GnomeLayout);
}

TEST(DesktopThemeTest, theConfirmationBoxShowsYesThenNoAndTheInformationSign)
{
    QStringList order;
    QImage sign;
    AnswerNextModal([&](QWidget* box) {
        order = ButtonsInOrder(box);
        sign = SignOf(box);
        box->findChild<QAbstractButton*>(QStringLiteral("No"))->click();
    });
    platform::AskYesNo(QStringLiteral("Information"),
                       QStringLiteral("Are you sure you want to clear the high scores?"));
    EXPECT_EQ(order, QStringList({"&Yes", "&No"}));
    EXPECT_EQ(sign, platform::InformationSign());
}

TEST(DesktopThemeTest, theNamePromptShowsOkThenCancel)
{
    QStringList order;
    AnswerNextModal([&](QWidget* prompt) {
        order = ButtonsInOrder(prompt);
        prompt->findChild<QAbstractButton*>(QStringLiteral("Cancel"))->click();
    });
    platform::InputBox(QStringLiteral("1st Place!!!"), QStringLiteral("Enter Your Name (50 Characters Max)"));
    EXPECT_EQ(order, QStringList({"OK", "Cancel"}));
}

TEST(DesktopThemeTest, theErrorBoxShowsTheErrorSignAndAnOkWithoutIcon)
{
    QImage sign;
    bool okHasIcon = true;
    AnswerNextModal([&](QWidget* box) {
        sign = SignOf(box);
        auto* ok = qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok);
        okHasIcon = !ok->icon().isNull();
        ok->click();
    });
    platform::ShowErrorBox(QStringLiteral("Failed to set data for 'Pay1'"));
    EXPECT_EQ(sign, platform::ErrorSign());
    EXPECT_FALSE(okHasIcon);
}

} // namespace
