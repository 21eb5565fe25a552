// Start-up and end of the table window, the loading of the stored values,
// and the menu commands that act on the table.
#include "game/main_form.h"

#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/sleeper.h"
#include "game/table_state.h"
#include "platform/conversion.h"
#include "platform/random.h"
#include "platform/sound/sound.h"
#include "platform/widgets/activation.h"
#include "platform/widgets/activation_retry.h"
#include "platform/widgets/error_box.h"
#include "platform/x11/centring.h"
#include "platform/x11/window_hints.h"
#include "rules/pay_lines.h"
#include "store/registry.h"
#include "store/score_store.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QTimer>

TFormMain* FormMain = nullptr;

// Checks the audio outputs when a screen reader starts listening, since it
// can read "&Sounds On" without the menu being opened.
class TFormMain::ScreenReaderWatch final : public QAccessible::ActivationObserver {
public:
    explicit ScreenReaderWatch(TFormMain& form) : form_(form) { QAccessible::installActivationObserver(this); }
    ~ScreenReaderWatch() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override
    {
        if (active) platform::Guarded([this] { form_.CheckAudioOutput(); });
    }

private:
    TFormMain& form_;
};

TFormMain::TFormMain(const QString& registryPath)
    : registryPath_(registryPath), activationRetry_(std::make_unique<platform::ActivationRetry>(
                                       this, [this] { return IsDancing(); }, [this] { FormActivate(this); }))
{
    setObjectName(QStringLiteral("FormMain"));
    BuildLayout();
    BindHandlers();
    // A child of the form, which deletes it.
    new platform::ActivationTracker(this, [this] { FormActivate(this); });
    platform::KeepCentredOnScreen(this);
    platform::KeepWindowManagerHints(this);
    QObject::connect(Game1, &QMenu::aboutToShow, this, [this] { platform::Guarded([this] { CheckAudioOutput(); }); });
    screenReaderWatch_ = std::make_unique<ScreenReaderWatch>(*this);
    platform::Guarded([this] { FormCreate(this); });
}

TFormMain::~TFormMain()
{
    platform::Guarded([this] { FormDestroy(this); });
    if (FormMain == this) FormMain = nullptr;
}

void TFormMain::FormCreate(QObject*)
{
    Registry = std::make_unique<store::TRegistry>(registryPath_.isEmpty() ? store::TRegistry::DefaultDatabasePath()
                                                                          : registryPath_);
    // Without a home the scores and pays live in memory for the run: the
    // player is told that nothing will be saved, and the game plays on.
    Registry->KeepInMemoryWithoutHome();
    Registry->SetRootKey(store::HKEY_USERS);
    platform::GameRandom().Randomize();
    Stake = kStartingWager;
    Cash = kStartingCash;
    LastPayOff = 0;
    for (int i = 1; i <= rules::DeckArray::kSize; ++i)
        Deck[i] = i;
    for (TOmbrelCards* card : Cards())
        card->SetCardSide(sBack);
    // The audio outputs are asked for once "&Sounds On" can be seen (the
    // Game menu opens, or a screen reader can read the menu) or a sound is
    // to play: the question loads the sound module and connects to the
    // audio server, which the first frame need not wait for.
    if (QAccessible::isActive()) CheckAudioOutput();
}

void TFormMain::FormDestroy(QObject*)
{
    if (Registry) Registry->CloseKey();
    Registry.reset();
}

void TFormMain::FormActivate(QObject*)
{
    // Another program's lock held past the wait leaves the activation to be
    // tried again (see platform::ActivationRetry); a store that could be read ends
    // that, whatever else failed.
    activationRetry_->SetPending(false);
    try {
        OpenAndLoadStore();
    } catch (const store::ERegistryInUse&) {
        activationRetry_->SetPending(true);
        throw;
    }
}

void TFormMain::OpenAndLoadStore()
{
    store::ScoreStore scores(*Registry);
    // Only a key that is really absent is a first run. A store that cannot
    // be read (another program's lock held past the wait, a damaged or
    // foreign file) ends the activation here with the reason, and nothing is
    // written over what it holds.
    const bool opened = scores.OpenApplicationKey();
    // A store that can be read but not written, or no home to keep one in,
    // is said once in plain words before the registry reports its own
    // failures. (A folder that cannot be made shows as the failure of the
    // first write.)
    const QString path = Registry->DatabasePath();
    if (!storeProblemShown_ && (path.isEmpty() || QFile::exists(path))) {
        if (const QString problem = Registry->StoreProblem(); !problem.isEmpty()) {
            storeProblemShown_ = true;
            platform::ShowErrorBox(problem);
        }
    }
    if (!opened) scores.CreateApplicationKeyWithDefaults();
    RetrieveValues();
}

bool TFormMain::StoreActivationPending() const
{
    return activationRetry_->Pending();
}

void TFormMain::RetrieveValues()
{
    store::ScoreStore scores(*Registry);
    // Each item is shown right after its own read: a failure leaves what was
    // loaded before it in place.
    for (int line = 1; line <= rules::kPayLines; ++line)
        formPayOffTable->SetPayText(line, platform::IntToStr(scores.ReadPay(line)));
    for (int place = 1; place <= store::kPlaces; ++place) {
        const store::ScoreEntryParts entry = scores.ReadEntry(place);
        formScores->ShowEntry(place, entry.name, entry.dollarsText);
        store::ScoreDollars[place] = entry.Dollars();
    }
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (dancing_) {
        // The dance is inside a handler; end the program once it is over.
        closePending_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// ---- menu commands ----

void TFormMain::mnuExitClick(QObject*)
{
    close();
}

void TFormMain::CheckAudioOutput()
{
    if (audioChecked_) return;
    audioChecked_ = true;
    if (!platform::Sound().HasAudioOutput()) {
        mnuSounds->setChecked(false);
        mnuSounds->setEnabled(false);
    }
}

void TFormMain::mnuSoundsClick(QObject*)
{
    // An item found greyed by this very check could not have been clicked.
    const bool checkedBefore = audioChecked_;
    CheckAudioOutput();
    if (!checkedBefore && !mnuSounds->isEnabled()) return;
    mnuSounds->setChecked(!mnuSounds->isChecked());
}

void TFormMain::SetDesign(int design)
{
    for (TOmbrelCards* card : Cards())
        card->SetCardDesign(FDesignsAvailableSet(design));
}

void TFormMain::mnuHandClick(QObject*)
{
    SetDesign(1);
}
void TFormMain::mnuBeachClick(QObject*)
{
    SetDesign(2);
}
void TFormMain::mnuCastleClick(QObject*)
{
    SetDesign(3);
}
void TFormMain::mnuConchClick(QObject*)
{
    SetDesign(4);
}
void TFormMain::mnuBlueClick(QObject*)
{
    SetDesign(5);
}
void TFormMain::mnuCyanClick(QObject*)
{
    SetDesign(6);
}
void TFormMain::mnuBLeavesClick(QObject*)
{
    SetDesign(7);
}
void TFormMain::mnuGLeavesClick(QObject*)
{
    SetDesign(8);
}
void TFormMain::mnuRosesClick(QObject*)
{
    SetDesign(9);
}
void TFormMain::mnuRobotClick(QObject*)
{
    SetDesign(10);
}

void TFormMain::Scores1Click(QObject*)
{
    formScores->ShowModal();
}

void TFormMain::PayOffTable1Click(QObject*)
{
    formPayOffTable->ShowModal();
}

void TFormMain::Contents1Click(QObject*)
{
    FormHowTo->ShowModal();
}

void TFormMain::About1Click(QObject*)
{
    formAbout->ShowModal();
}

void TFormMain::PlaySound(const QString& fileName)
{
    CheckAudioOutput();
    if (mnuSounds->isChecked()) platform::Sound().PlayAsync(fileName);
}
