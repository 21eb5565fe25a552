#pragma once

#include "cards/ombrel_cards.h"
#include "dialogs/main_window_link.h"
#include "platform/widgets/controls.h"
#include "rules/hand_evaluation.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QStatusBar;
namespace platform {
class ActivationRetry;
class WorkerThread;
} // namespace platform
namespace store {
class TRegistry;
}
class TSleeper;

// The game table: five card images, three bets with their chips and wager
// labels, the wager selector, the Deal button whose caption is the state of
// the hand, the cash and pay-off read-outs, a status line and the menu.
class TFormMain : public QMainWindow, public MainWindowLink {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 359;
    static constexpr int kClientHeight = 381;
    static constexpr int kChipOnHolderTop = 160;
    static constexpr int kChipPulledBackTop = 216;

    // Builds the layout, then runs FormCreate. `registryPath` selects the
    // store file (the player's own when empty).
    explicit TFormMain(const QString& registryPath = QString());
    ~TFormMain() override;

    // ---- components, named as in the layout ----
    QWidget* Client = nullptr; // the client area below the menu bar
    platform::TShape* Holder3 = nullptr;
    platform::TShape* Holder2 = nullptr;
    platform::TShape* Holder1 = nullptr;
    platform::TShape* Chip3 = nullptr;
    platform::TShape* Chip2 = nullptr;
    platform::TShape* Chip1 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TSpeedButton* Deal = nullptr;
    platform::TLabel* GameStatus = nullptr;
    platform::TLabel* Label5 = nullptr;
    platform::TLabel* CashLabel = nullptr;
    platform::TLabel* Label6 = nullptr;
    platform::TLabel* PayOffLabel = nullptr;
    TOmbrelCards* Card1 = nullptr;
    TOmbrelCards* Card2 = nullptr;
    TOmbrelCards* Card3 = nullptr;
    TOmbrelCards* Card4 = nullptr;
    TOmbrelCards* Card5 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    platform::TSpinButton* SpinButton = nullptr;
    TSleeper* Sleeper1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* mnuCashOut = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* Game1 = nullptr;
    QAction* Scores1 = nullptr;
    QAction* PayOffTable1 = nullptr;
    QAction* mnuSounds = nullptr;
    QMenu* N2 = nullptr;
    QAction* mnuHand = nullptr;
    QAction* mnuBeach = nullptr;
    QAction* mnuCastle = nullptr;
    QAction* mnuConch = nullptr;
    QAction* mnuBlue = nullptr;
    QAction* mnuCyan = nullptr;
    QAction* mnuBLeaves = nullptr;
    QAction* mnuGLeaves = nullptr;
    QAction* mnuRoses = nullptr;
    QAction* mnuRobot = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;

    // Created by FormCreate with the root key HKEY_USERS, freed by FormDestroy.
    std::unique_ptr<store::TRegistry> Registry;

    // ---- form events ----
    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // ---- the hand ----
    void SpinButtonUpClick(QObject* Sender);
    void SpinButtonDownClick(QObject* Sender);
    void DealClick(QObject* Sender);
    void Chip1MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Chip2MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ShuffleDeck();
    void WinCheck();
    void Dance();

    bool WinCheckPair();
    bool WinCheckTwoPair();
    bool WinCheckThreeOfAKind();
    bool WinCheckStraight();
    bool WinCheckFlush();
    bool WinCheckFullHouse();
    bool WinCheckFourOfAKind();
    bool WinCheckStraightFlush();
    bool WinCheckRoyalFlush();

    // ---- the store ----
    void RetrieveValues() override;
    // An activation ended on another program's lock and is to be tried
    // again.
    bool StoreActivationPending() const;
    void UseRegistry(const std::function<void(store::TRegistry&)>& job) override;
    // The moves of a cash-out, each one entry down; they run inside its
    // change, on the store's thread.
    void Score9To10();
    void Score8To9();
    void Score7To8();
    void Score6To7();
    void Score5To6();
    void Score4To5();
    void Score3To4();
    void Score2To3();
    void Score1To2();

    // ---- menu commands ----
    void mnuCashOutClick(QObject* Sender);
    void mnuExitClick(QObject* Sender);
    void Scores1Click(QObject* Sender);
    void PayOffTable1Click(QObject* Sender);
    void mnuSoundsClick(QObject* Sender);
    void mnuHandClick(QObject* Sender);
    void mnuBeachClick(QObject* Sender);
    void mnuCastleClick(QObject* Sender);
    void mnuConchClick(QObject* Sender);
    void mnuBlueClick(QObject* Sender);
    void mnuCyanClick(QObject* Sender);
    void mnuBLeavesClick(QObject* Sender);
    void mnuGLeavesClick(QObject* Sender);
    void mnuRosesClick(QObject* Sender);
    void mnuRobotClick(QObject* Sender);
    void Contents1Click(QObject* Sender);
    void About1Click(QObject* Sender);

    // True while the win display runs; input to the table is ignored then.
    bool IsDancing() const { return dancing_; }
    std::array<TOmbrelCards*, 5> Cards() const { return {Card1, Card2, Card3, Card4, Card5}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildMenu();
    void BindHandlers();
    rules::Hand HandOnTable() const;
    int WagerFromLabel() const;
    void SetWagerCaptions(const QString& caption);
    void SetHighlight(platform::TShape* holder, bool on);
    void SetDesign(int design);
    void PlaySound(const QString& fileName);
    // Starts the watch of the audio outputs, once; "&Sounds On" follows it.
    void WatchAudioOutput();
    void FollowAudioOutput(bool hasOutput);
    void ResetTable();
    // The steps of the activation: opens the key, writes the defaults when
    // it is missing, and loads.
    void OpenAndLoadStore();
    // FormActivate, once no call to the store is out.
    void ActivateWhenStoreIdle();
    // The steps that keeping and pulling back a bet share.
    void TurnFourthCard();
    void TurnFifthCard();
    void Settle();

    QString registryPath_;
    // Every operation on Registry runs on this thread (UseRegistry), made
    // and ended with it.
    std::unique_ptr<platform::WorkerThread> storeThread_;
    bool storeProblemShown_ = false;
    std::unique_ptr<platform::ActivationRetry> activationRetry_;
    bool audioWatched_ = false;
    bool dancing_ = false;
    bool closePending_ = false;
};

extern TFormMain* FormMain;
