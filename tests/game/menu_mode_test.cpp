// The menu bar's keyboard mode: after Esc closes a menu the bar keeps its
// highlight for the keyboard, and a click on the table ends that mode.
#include "tests/game/table_fixture.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class MenuModeTest : public TableTest {
protected:
    // Opens a menu by its access key and closes it with Esc.
    void OpenAndEscape(Qt::Key accessKey, QMenu* menu)
    {
        table->activateWindow();
        QTest::keyClick(table, accessKey, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible()) << "the menu did not open";
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(menu->isVisible());
        ASSERT_EQ(table->MainMenu1->activeAction(), menu->menuAction()) << "Esc left no highlight";
    }
};

TEST_F(MenuModeTest, aClickOnTheTableEndsTheMenuBarsKeyboardMode)
{
    ShowTable();
    const std::pair<Qt::Key, QMenu*> menus[] = {{Qt::Key_G, table->Game1}, {Qt::Key_F, table->File1}};
    for (const auto& [key, menu] : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        OpenAndEscape(key, menu);
        // A bare spot of the green table, and then the Deal button.
        for (QWidget* target : {table->Client, static_cast<QWidget*>(table->Deal)}) {
            QTest::mouseClick(target, Qt::LeftButton, {}, target == table->Client ? QPoint(20, 100) : QPoint(5, 5));
            QApplication::processEvents();
            EXPECT_EQ(table->MainMenu1->activeAction(), nullptr);
            EXPECT_FALSE(table->MainMenu1->hasFocus());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : table, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_FALSE(menu->isVisible()) << "Enter opened the menu";
            menu->hide();
            if (target == table->Client) OpenAndEscape(key, menu);
        }
    }
}

} // namespace
