// The table as it first appears: every component's kind, place, look and
// state, their stacking, and the menu.
#include "tests/game/table_fixture.h"

#include "game/sleeper.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

enum class Kind { Shape, Label, SpeedButton, Card, StatusBar, SpinButton };

// What one child of the client area must look like when the table first shows. The caption is
// compared for labels and speed buttons only.
struct Component {
    const char* name;
    Kind kind;
    // Left, top, width and height within the client area, so the menu bar's height is not counted.
    // A width of 0 would leave the size unchecked.
    QRect geometry;
    const char* caption;
    int fontPixels; // 0: not a text component
    bool bold;
    bool enabled;
    bool visible;
};

// The order of the rows is itself checked: each component must be stacked above the one before it.
// The holders come first so that the chips are drawn over them; Chip3, 25 wide at x 100, sits
// centred in Holder3, 33 wide at x 96, with 4 pixels on each side. A new row belongs at its place
// in the stacking, not at the end.
const Component kComponents[] = {
    {"Holder3", Kind::Shape, {96, 160, 33, 33}, "", 0, false, true, true},
    {"Holder2", Kind::Shape, {152, 160, 33, 33}, "", 0, false, true, true},
    {"Holder1", Kind::Shape, {208, 160, 33, 33}, "", 0, false, true, true},
    {"Chip3", Kind::Shape, {100, 160, 25, 33}, "", 0, false, true, true},
    {"Chip2", Kind::Shape, {156, 160, 25, 33}, "", 0, false, false, true},
    {"Chip1", Kind::Shape, {212, 160, 25, 33}, "", 0, false, false, true},
    {"Label1", Kind::Label, {94, 135, 37, 20}, "$5", 16, true, true, true},
    {"Label2", Kind::Label, {151, 135, 37, 20}, "$5", 16, true, true, true},
    {"Label3", Kind::Label, {205, 135, 37, 20}, "$5", 16, true, true, true},
    {"Label4", Kind::Label, {35, 137, 35, 13}, "Wager:", 11, false, true, true},
    {"Deal", Kind::SpeedButton, {256, 160, 89, 33}, "Deal", 11, false, true, true},
    {"GameStatus", Kind::Label, {28, 240, 273, 21}, "End of Hand", 13, true, true, false},
    {"Label5", Kind::Label, {256, 16, 47, 16}, "Cash:  $", 13, false, true, true},
    {"CashLabel", Kind::Label, {309, 16, 52, 16}, "100", 13, false, true, true},
    {"Label6", Kind::Label, {257, 34, 56, 16}, "PayOff:  $", 13, false, true, true},
    {"PayOffLabel", Kind::Label, {315, 34, 42, 16}, "", 13, false, true, true},
    {"Card1", Kind::Card, {88, 8, 71, 95}, "", 0, false, true, true},
    {"Card2", Kind::Card, {176, 8, 71, 95}, "", 0, false, true, true},
    {"Card3", Kind::Card, {48, 264, 71, 95}, "", 0, false, true, true},
    {"Card4", Kind::Card, {128, 264, 71, 95}, "", 0, false, true, true},
    {"Card5", Kind::Card, {208, 264, 71, 95}, "", 0, false, true, true},
    {"StatusBar1", Kind::StatusBar, {0, 364, 359, 17}, "", 0, false, true, true},
    {"SpinButton", Kind::SpinButton, {40, 155, 25, 41}, "", 0, false, true, true},
};

// A failed qobject_cast gives null, which converts to false. The switch has no default, so a
// compiler that warns about unhandled enumerators can point out a kind added without its case.
bool IsKind(QWidget* w, Kind kind)
{
    switch (kind) {
    case Kind::Shape:
        return qobject_cast<platform::TShape*>(w);
    case Kind::Label:
        return qobject_cast<platform::TLabel*>(w);
    case Kind::SpeedButton:
        return qobject_cast<platform::TSpeedButton*>(w);
    case Kind::Card:
        return qobject_cast<TOmbrelCards*>(w);
    case Kind::StatusBar:
        return qobject_cast<QStatusBar*>(w);
    case Kind::SpinButton:
        return qobject_cast<platform::TSpinButton*>(w);
    }
    return false;
}

class LayoutTest : public TableTest {};

TEST_F(LayoutTest, everyComponentIsWhereAndAsTheLayoutSays)
{
    ShowTable();
    int previousIndex = -1;
    const QObjectList stacking = table->Client->children();
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        auto* w = table->Client->findChild<QWidget*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsKind(w, c.kind));
        EXPECT_EQ(w->pos(), c.geometry.topLeft());
        if (c.geometry.width() > 0) {
            EXPECT_EQ(w->size(), c.geometry.size());
        }
        EXPECT_EQ(w->isEnabled(), c.enabled);
        EXPECT_EQ(w->isVisible(), c.visible);
        // Listed in stacking order: later ones are drawn over earlier ones.
        const int index = int(stacking.indexOf(w));
        EXPECT_GT(index, previousIndex);
        previousIndex = index;
        if (c.fontPixels) {
            EXPECT_EQ(w->font().pixelSize(), c.fontPixels);
            EXPECT_EQ(w->font().bold(), c.bold);
            EXPECT_EQ(w->font().family(), QStringLiteral("Pelloway Sans %1").arg(c.fontPixels));
        }
        if (auto* label = qobject_cast<platform::TLabel*>(w)) {
            EXPECT_EQ(label->text(), QString::fromLatin1(c.caption));
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
            EXPECT_FALSE(label->autoFillBackground());
        }
        if (auto* button = qobject_cast<platform::TSpeedButton*>(w)) {
            EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
        }
    }
}

TEST_F(LayoutTest, labelsAreAlignedAsTheLayoutSays)
{
    for (platform::TLabel* label : {table->Label4, table->Label5, table->Label6})
        EXPECT_TRUE(label->AutoSize()) << label->objectName().toStdString();
    EXPECT_EQ(table->Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(table->GameStatus->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(table->CashLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(LayoutTest, chipsAndHoldersHaveTheirColours)
{
    using Style = platform::TShape::BrushStyle;
    // Black is the holders' resting look; a holder turns white while its bet is being decided.
    for (platform::TShape* holder : {table->Holder1, table->Holder2, table->Holder3}) {
        EXPECT_EQ(holder->BrushColor(), QColor(Qt::black));
        EXPECT_EQ(holder->Style(), Style::DiagonalCross);
        EXPECT_EQ(holder->PenColor(), QColor(Qt::black));
        EXPECT_EQ(holder->PenWidth(), 1);
    }
    for (platform::TShape* chip : {table->Chip1, table->Chip2, table->Chip3}) {
        EXPECT_EQ(chip->BrushColor(), QColor(255, 0, 0));
        EXPECT_EQ(chip->Style(), Style::Solid);
        EXPECT_EQ(chip->PenColor(), QColor(128, 0, 0));
        EXPECT_EQ(chip->PenWidth(), 2);
    }
}

// Chip3 is pressable like the others, although clicking it never pulls a bet back; the holders
// behind the chips are not pressable.
TEST_F(LayoutTest, onlyTheBetChipsArePressedAndTheWagerArrowsAreNamedForAScreenReader)
{
    const std::pair<platform::TShape*, const char*> chips[] = {
        {table->Chip1, "Bet 1"}, {table->Chip2, "Bet 2"}, {table->Chip3, "Bet 3"}};
    for (const auto& [chip, bet] : chips) {
        EXPECT_TRUE(chip->Pressable()) << bet;
        EXPECT_EQ(chip->accessibleName(), QString::fromLatin1(bet));
    }
    for (platform::TShape* holder : {table->Holder1, table->Holder2, table->Holder3})
        EXPECT_FALSE(holder->Pressable()) << holder->objectName().toStdString();
    EXPECT_EQ(table->SpinButton->UpButton()->accessibleName(), QStringLiteral("Raise wager"));
    EXPECT_EQ(table->SpinButton->DownButton()->accessibleName(), QStringLiteral("Lower wager"));
}

TEST_F(LayoutTest, theWindowIsAFixedGreenTableBelowItsMenu)
{
    ShowTable();
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Pelloway for 95"));
    // The height of 381 ends exactly at the bottom of the status bar, which is 17 high at y 364.
    EXPECT_EQ(table->Client->size(), QSize(359, 381));
    EXPECT_EQ(table->Client->palette().color(QPalette::Window), QColor(0, 128, 0));
    // The client area starts right under the menu bar, so the coordinates in kComponents hold
    // whatever the menu's height.
    EXPECT_EQ(table->Client->y(), table->menuBar()->height());
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(table->minimumSize(), table->maximumSize());
    const Qt::WindowFlags flags = table->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(table->Sleeper1->Interval(), 1000);
    EXPECT_EQ(table->Client->font().pixelSize(), 11);
}

// The pictures the table reads without Qt's image format plugins are the
// ones the plugins would give: the window carries the game's icon, and the
// menu bar's overflow button, made before its icon, draws the style's arrow.
TEST_F(LayoutTest, theWindowIconAndTheMenuOverflowArrowAreTheirPictures)
{
    ShowTable();
    // Both pictures are brought to one format before comparing, because QImage treats images of
    // different formats as unequal even when they look the same.
    const QImage icon = QImage(QStringLiteral(":/icons/icon.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(table->windowIcon().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32), icon);

    // This is the object name Qt itself gives the menu bar's overflow button.
    auto* overflow = table->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->isVisible()) << "the menus fit";
    // The factory hands the new style over to its caller, hence the unique_ptr.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    const QIcon arrow = windows->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // With no sizes the loop below would compare nothing and still pass.
    ASSERT_FALSE(arrow.availableSizes().isEmpty());
    EXPECT_EQ(overflow->icon().availableSizes(), arrow.availableSizes());
    for (const QSize& size : arrow.availableSizes()) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(overflow->icon().pixmap(size).toImage(), arrow.pixmap(size).toImage());
    }
}

// Whether any of Qt's image format plugins is loaded into this process.
bool ImagePluginLoaded()
{
    // Linux lists here the files mapped into the process, loaded plugins among them, and Qt's
    // image plugins lie in a folder named imageformats. If the list cannot be opened the answer is
    // false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Reading a picture by name, Qt loads every image format plugin to ask it
// first; the table's pictures are read without them, and the first frame
// does not wait for them.
TEST(StartWithoutImagePluginsTest, theTableIsFirstDrawnWithNoImageFormatPluginLoaded)
{
    // A plugin loaded by an earlier test can stay mapped for the rest of the process, so the check
    // means something only in a process that starts without one.
    if (ImagePluginLoaded()) GTEST_SKIP() << "an earlier test in this process loaded them";
    QTemporaryDir dir;
    // This test makes and destroys the forms itself instead of using the fixture. The folder is
    // declared first, so it is removed only after DestroyForms.
    CreateForms(dir.filePath(QStringLiteral("r.db")));
    FormMain->show();
    // Handles the pending show and paint events, which draws the first frame.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ImagePluginLoaded());
    DestroyForms();
}

// Before any deal all five cards show the back of design 1, and the wager, cash-out and sound
// commands are ready for use.
TEST_F(LayoutTest, theTableFirstShowsTheDealState)
{
    ShowTable();
    for (TOmbrelCards* card : table->Cards()) {
        EXPECT_EQ(card->CardSide(), sBack);
        EXPECT_EQ(card->ShownResource(), QStringLiteral("BACK1"));
    }
    EXPECT_TRUE(table->SpinButton->isEnabled());
    EXPECT_TRUE(table->mnuCashOut->isEnabled());
    EXPECT_TRUE(table->mnuSounds->isChecked());
    EXPECT_TRUE(table->mnuSounds->isEnabled());
}

// One expected menu entry: the object name of its menu, its own object name, and its caption,
// where an empty caption stands for a separator.
struct MenuItem {
    const char* menu;
    const char* name;
    const char* caption;
};

// Rows of one menu must be in the order of its items, since a row's place among them is the
// position checked.
const MenuItem kMenu[] = {
    {"File1", "mnuCashOut", "&Cash Out"},
    {"File1", "N1", ""},
    {"File1", "mnuExit", "&Exit"},
    {"Game1", "Scores1", "&High Scores"},
    {"Game1", "PayOffTable1", "&Pay-Off Table"},
    {"Game1", "mnuSounds", "&Sounds On"},
    {"N2", "mnuHand", "&Hand"},
    {"N2", "mnuBeach", "&Beach"},
    {"N2", "mnuCastle", "&Castle"},
    {"N2", "mnuConch", "C&onch"},
    {"N2", "mnuBlue", "&Blue Fish"},
    {"N2", "mnuCyan", "C&yan Fish"},
    {"N2", "mnuBLeaves", "B&lue Leaves"},
    {"N2", "mnuGLeaves", "&Green Leaves"},
    {"N2", "mnuRoses", "&Roses"},
    {"N2", "mnuRobot", "Robo&t"},
    {"Help1", "Contents1", "How To Play"},
    {"Help1", "About1", "About"},
};

TEST_F(LayoutTest, theMenuHasItsItemsInOrderWithoutShortcuts)
{
    const QList<QAction*> menus = table->MainMenu1->actions();
    QStringList titles;
    for (QAction* m : menus)
        titles.append(m->text());
    EXPECT_EQ(titles, QStringList({"&File", "&Game", "&Cards", "&Help"}));
    // Counts the rows met so far for each menu. A menu not seen before starts at 0, so mnuExit,
    // the third File1 row, is looked for at index 2.
    QMap<QString, int> position;
    for (const MenuItem& item : kMenu) {
        SCOPED_TRACE(item.name);
        auto* menu = table->findChild<QMenu*>(QString::fromLatin1(item.menu));
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        const int at = position[QString::fromLatin1(item.menu)]++;
        // Guards the indexing below when a menu has fewer items than rows.
        ASSERT_LT(at, actions.size());
        QAction* action = actions[at];
        EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
        EXPECT_TRUE(action->shortcut().isEmpty());
        if (*item.caption) {
            EXPECT_EQ(action->text(), QString::fromLatin1(item.caption));
        } else {
            EXPECT_TRUE(action->isSeparator());
        }
        EXPECT_EQ(action->isCheckable(), QString::fromLatin1(item.name) == QStringLiteral("mnuSounds"));
    }
    // The loop above cannot notice an item with no row, so each menu must also have exactly as
    // many items as rows: three for File1.
    for (const auto& [menu, count] : position.asKeyValueRange())
        EXPECT_EQ(table->findChild<QMenu*>(menu)->actions().size(), count);
}

// The audio outputs are asked for at the first activation, after the first
// frame, and the answer comes later from the event loop: nothing waits for
// it. Without an output "&Sounds On" is unchecked and greyed and no sound
// plays; the item follows a later answer, and the Game menu asks again
// each time it opens.
TEST(StartWithoutAudioTest, soundsOnFollowsTheAnswerWithoutWaitingForIt)
{
    QTemporaryDir dir;
    testing_support::RecordingSound sound(false);
    CreateForms(dir.filePath(QStringLiteral("r.db")));
    EXPECT_EQ(sound.watches, 0) << "asked before the first frame";
    FormMain->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FormMain->mnuSounds->isEnabled(); }, 5000));
    EXPECT_EQ(sound.watches, 1);
    EXPECT_FALSE(FormMain->mnuSounds->isChecked());
    FormMain->Deal->click();
    EXPECT_TRUE(sound.played.isEmpty());

    const struct {
        bool hasOutput;
        const char* what;
    } answers[] = {{true, "an output found later"}, {false, "the output gone again"}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.what);
        sound.Answer(answer.hasOutput);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FormMain->mnuSounds->isEnabled() == answer.hasOutput; }, 5000));
        EXPECT_EQ(FormMain->mnuSounds->isChecked(), answer.hasOutput);
    }

    FormMain->Game1->popup(FormMain->mapToGlobal(QPoint(0, 0)));
    FormMain->Game1->hide();
    EXPECT_EQ(sound.rechecks, 1);
    EXPECT_EQ(sound.watches, 1) << "one watch for the run";
    DestroyForms();
}

} // namespace
