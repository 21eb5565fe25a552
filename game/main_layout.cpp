// The table's layout: every component with its position, size and look, in
// stacking order (later components are drawn over earlier ones, so each
// chip lies on its holder), and the menu.
#include "game/main_form.h"

#include "cards/chip.h"
#include "game/sleeper.h"
#include "game/table_state.h"
#include "platform/conversion.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/menu_mode.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Client's background colour, set through its palette in BuildLayout.
const QColor kTableGreen(0, 128, 0);

// Returns the same pointer with its concrete type kept, so a widget can be created, named and
// stored in its member in one expression.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Holders and chips share the top edge 160, and each chip's left is its holder's plus 4: holder 96
// goes with chip 100, 152 with 156, 208 with 212. Move a pair together or the chip slips off its
// holder.
platform::TShape* MakeHolder(QWidget* parent, const char* name, int left)
{
    auto* holder = Named(new platform::TShape(parent), name);
    holder->setGeometry(left, 160, 33, 33);
    holder->SetBrush(Qt::black, platform::TShape::BrushStyle::DiagonalCross);
    holder->SetPen(Qt::black, 1);
    return holder;
}

// Pressable makes the chip report presses, but a press acts only where BindHandlers connects it,
// which it does for Chip1 and Chip2.
platform::TShape* MakeBetChip(QWidget* parent, const char* name, int left, const QString& bet)
{
    // A screen reader says the bet and can press the chip like a mouse.
    platform::TShape* chip = MakeChip(parent, QString::fromLatin1(name), left, 160);
    chip->setAccessibleName(bet);
    chip->SetPressable(true);
    return chip;
}

// Starts with the caption for kStartingWager, "$5". The text keeps the inherited colour here;
// BuildLayout turns it white afterwards. With top 135 and height 20 the label ends at 155, just
// above the chips at 160.
platform::TLabel* MakeWagerLabel(QWidget* parent, const char* name, int left)
{
    auto* label = Named(new platform::TLabel(WagerCaption(kStartingWager), parent), name);
    label->setGeometry(left, 135, 37, 20);
    label->setFont(platform::PixelFont(16, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Changes only the text colour in a copy of the label's palette, so the other roles stay as they
// were. The caller must still place the label, since some get a fixed rectangle and others a
// position and a stated size.
platform::TLabel* MakeWhiteLabel(QWidget* parent, const char* name, const QString& caption, int pixels,
                                 bool bold = false)
{
    auto* label = Named(new platform::TLabel(caption, parent), name);
    label->setFont(platform::PixelFont(pixels, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The game's icon, read as the PNG it is: a reader told no format loads
// every image format plugin first, to ask whether it reads the file.
QIcon WindowIcon()
{
    QImageReader reader(QStringLiteral(":/icons/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    // A failed read gives a null image and so an icon without a picture; the window is still
    // built.
    return QIcon(QPixmap::fromImage(reader.read()));
}

// The position given here is the card's place of rest. Dance moves cards relative to where they
// are, and its steps cancel out: a card at top 8 goes to 18 and back to 8.
TOmbrelCards* MakeCard(QWidget* parent, const char* name, int left, int top)
{
    auto* card = Named(new TOmbrelCards(parent), name);
    card->move(left, top);
    // As the layout stores it: the ace of clubs, design 1, face up.
    card->ApplyLayout(sClubs, rAce, 1, 1, sFront);
    return card;
}

} // namespace

void TFormMain::BuildLayout()
{
    setWindowTitle(QStringLiteral("Pelloway for 95"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(WindowIcon());

    Client = Named(new QWidget(this), "Client");
    Client->setFixedSize(kClientWidth, kClientHeight);
    Client->setAutoFillBackground(true);
    QPalette palette = Client->palette();
    palette.setColor(QPalette::Window, kTableGreen);
    Client->setPalette(palette);
    Client->setFont(platform::PixelFont(11));
    setCentralWidget(Client);

    Holder3 = MakeHolder(Client, "Holder3", 96);
    Holder2 = MakeHolder(Client, "Holder2", 152);
    Holder1 = MakeHolder(Client, "Holder1", 208);
    Chip3 = MakeBetChip(Client, "Chip3", 100, QStringLiteral("Bet 3"));
    Chip2 = MakeBetChip(Client, "Chip2", 156, QStringLiteral("Bet 2"));
    Chip1 = MakeBetChip(Client, "Chip1", 212, QStringLiteral("Bet 1"));
    Chip2->setEnabled(false);
    Chip1->setEnabled(false);

    Label1 = MakeWagerLabel(Client, "Label1", 94);
    Label2 = MakeWagerLabel(Client, "Label2", 151);
    Label3 = MakeWagerLabel(Client, "Label3", 205);
    for (platform::TLabel* wager : {Label1, Label2, Label3}) {
        QPalette white = wager->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        wager->setPalette(white);
    }
    Label4 = MakeWhiteLabel(Client, "Label4", QStringLiteral("Wager:"), 11);
    Label4->move(35, 137);
    Label4->SetAutoSize(true);

    Deal = Named(new platform::TSpeedButton(QStringLiteral("Deal"), Client), "Deal");
    Deal->setGeometry(256, 160, 89, 33);

    GameStatus = MakeWhiteLabel(Client, "GameStatus", QStringLiteral("End of Hand"), 13, true);
    GameStatus->setGeometry(28, 240, 273, 21);
    GameStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    GameStatus->setVisible(false);

    Label5 = MakeWhiteLabel(Client, "Label5", QStringLiteral("Cash:  $"), 13);
    Label5->move(256, 16);
    Label5->SetAutoSize(true);
    CashLabel = MakeWhiteLabel(Client, "CashLabel", platform::IntToStr(kStartingCash), 13);
    CashLabel->setGeometry(309, 16, 52, 16);
    Label6 = MakeWhiteLabel(Client, "Label6", QStringLiteral("PayOff:  $"), 13);
    Label6->move(257, 34);
    Label6->SetAutoSize(true);
    PayOffLabel = MakeWhiteLabel(Client, "PayOffLabel", QString(), 13);
    PayOffLabel->setGeometry(315, 34, 42, 16);
    PayOffLabel->setAccessibleName(QStringLiteral("PayOff"));
    CashLabel->setAccessibleName(QStringLiteral("Cash"));

    Card1 = MakeCard(Client, "Card1", 88, 8);
    Card2 = MakeCard(Client, "Card2", 176, 8);
    Card3 = MakeCard(Client, "Card3", 48, 264);
    Card4 = MakeCard(Client, "Card4", 128, 264);
    Card5 = MakeCard(Client, "Card5", 208, 264);

    // Along the bottom edge of the table, no panels, no size grip; nothing
    // ever writes to it.
    StatusBar1 = Named(new QStatusBar(Client), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 364, 359, 17);
    StatusBar1->setAutoFillBackground(true);
    QPalette bar = StatusBar1->palette();
    bar.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    StatusBar1->setPalette(bar);

    SpinButton = Named(new platform::TSpinButton(Client), "SpinButton");
    SpinButton->setGeometry(40, 155, 25, 41);
    SpinButton->UpButton()->setAccessibleName(QStringLiteral("Raise wager"));
    SpinButton->DownButton()->setAccessibleName(QStringLiteral("Lower wager"));

    Sleeper1 = Named(new TSleeper(this), "Sleeper1");
    Sleeper1->SetInterval(1000);

    BuildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Creates the items without connecting them; the members filled here are what BindHandlers looks
// up. Menus belong to the menu bar and actions to their menu, so nothing here is deleted by hand.
void TFormMain::BuildMenu()
{
    MainMenu1 = Named(menuBar(), "MainMenu1");
    platform::EndMenuModeOnClick(MainMenu1);
    auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    File1 = Named(MainMenu1->addMenu(QStringLiteral("&File")), "File1");
    mnuCashOut = item(File1, "mnuCashOut", "&Cash Out");
    N1 = File1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    mnuExit = item(File1, "mnuExit", "&Exit");

    Game1 = Named(MainMenu1->addMenu(QStringLiteral("&Game")), "Game1");
    Scores1 = item(Game1, "Scores1", "&High Scores");
    PayOffTable1 = item(Game1, "PayOffTable1", "&Pay-Off Table");
    // The one checkable item, and so the one whose mark BindHandlers has to restore after a click.
    mnuSounds = item(Game1, "mnuSounds", "&Sounds On");
    mnuSounds->setCheckable(true);
    mnuSounds->setChecked(true);

    // Despite the similar name, N2 is the whole Cards menu, while N1 is a separator in the File
    // menu.
    N2 = Named(MainMenu1->addMenu(QStringLiteral("&Cards")), "N2");
    mnuHand = item(N2, "mnuHand", "&Hand");
    mnuBeach = item(N2, "mnuBeach", "&Beach");
    mnuCastle = item(N2, "mnuCastle", "&Castle");
    mnuConch = item(N2, "mnuConch", "C&onch");
    mnuBlue = item(N2, "mnuBlue", "&Blue Fish");
    mnuCyan = item(N2, "mnuCyan", "C&yan Fish");
    mnuBLeaves = item(N2, "mnuBLeaves", "B&lue Leaves");
    mnuGLeaves = item(N2, "mnuGLeaves", "&Green Leaves");
    mnuRoses = item(N2, "mnuRoses", "&Roses");
    mnuRobot = item(N2, "mnuRobot", "Robo&t");

    Help1 = Named(MainMenu1->addMenu(QStringLiteral("&Help")), "Help1");
    Contents1 = item(Help1, "Contents1", "How To Play");
    About1 = item(Help1, "About1", "About");
}

void TFormMain::BindHandlers()
{
    // Input that arrives while the cards dance is ignored: every handler of
    // the hand runs to its end before the next one starts.
    const auto notDancing = [this] { return !dancing_; };
    platform::Bind(SpinButton, &platform::TSpinButton::UpClick, this, &TFormMain::SpinButtonUpClick, notDancing);
    platform::Bind(SpinButton, &platform::TSpinButton::DownClick, this, &TFormMain::SpinButtonDownClick, notDancing);
    platform::Bind(Deal, &QPushButton::clicked, this, &TFormMain::DealClick, notDancing);
    platform::Bind(Chip1, &platform::TShape::MouseUp, this, &TFormMain::Chip1MouseUp, notDancing);
    platform::Bind(Chip2, &platform::TShape::MouseUp, this, &TFormMain::Chip2MouseUp, notDancing);

    // The action pointers are copied as the table is built, so BuildMenu must have filled them by
    // then.
    const std::pair<QAction*, void (TFormMain::*)(QObject*)> commands[] = {
        {mnuCashOut, &TFormMain::mnuCashOutClick}, {mnuExit, &TFormMain::mnuExitClick},
        {Scores1, &TFormMain::Scores1Click},       {PayOffTable1, &TFormMain::PayOffTable1Click},
        {mnuSounds, &TFormMain::mnuSoundsClick},   {mnuHand, &TFormMain::mnuHandClick},
        {mnuBeach, &TFormMain::mnuBeachClick},     {mnuCastle, &TFormMain::mnuCastleClick},
        {mnuConch, &TFormMain::mnuConchClick},     {mnuBlue, &TFormMain::mnuBlueClick},
        {mnuCyan, &TFormMain::mnuCyanClick},       {mnuBLeaves, &TFormMain::mnuBLeavesClick},
        {mnuGLeaves, &TFormMain::mnuGLeavesClick}, {mnuRoses, &TFormMain::mnuRosesClick},
        {mnuRobot, &TFormMain::mnuRobotClick},     {Contents1, &TFormMain::Contents1Click},
        {About1, &TFormMain::About1Click},
    };
    for (const auto& command : commands) {
        // A local copy for the lambda below to capture by value; the table itself is gone once
        // this method returns.
        QAction* const action = command.first;
        const auto handler = command.second;
        if (action == mnuExit) {
            // "&Exit" is never ignored; during a dance the close waits for
            // the dance's end.
            platform::Bind(action, &QAction::triggered, this, handler);
            continue;
        }
        // Qt switches a checkable item's mark before it reports the trigger;
        // put it back, even during a dance: the handler decides the mark
        // itself. Connected first, so it runs before the handler's binding.
        QObject::connect(action, &QAction::triggered, this, [action](bool checked) {
            // With sounds on, a click clears the mark and reports false, and this sets it to true
            // again, so the handler sees the state before the click. setChecked does not emit
            // triggered, so this cannot call itself.
            if (action->isCheckable()) action->setChecked(!checked);
        });
        platform::Bind(action, &QAction::triggered, this, handler, notDancing);
    }
}
