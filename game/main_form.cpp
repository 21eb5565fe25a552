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
#include "platform/widgets/worker_thread.h"
#include "platform/x11/centring.h"
#include "platform/x11/window_hints.h"
#include "rules/pay_lines.h"
#include "store/registry.h"
#include "store/score_store.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include <exception>
#include <vector>

TFormMain* FormMain = nullptr;

TFormMain::TFormMain(const QString& registryPath)
    : registryPath_(registryPath), activationRetry_(std::make_unique<platform::ActivationRetry>(
                                       this, [this] { return IsDancing(); }, [this] { ActivateWhenStoreIdle(); }))
{
    setObjectName(QStringLiteral("FormMain"));
    BuildLayout();
    BindHandlers();
    // A child of the form, which deletes it.
    new platform::ActivationTracker(this, [this] {
        // Queued behind the activation's start, which hands the store its
        // first call: the question loads the sound module.
        if (!audioWatched_) QTimer::singleShot(0, this, &TFormMain::WatchAudioOutput);
        ActivateWhenStoreIdle();
    });
    platform::KeepCentredOnScreen(this);
    platform::KeepWindowManagerHints(this);
    // The menu shows the latest answer at once; a newer one updates it.
    QObject::connect(Game1, &QMenu::aboutToShow, this,
                     [] { platform::Guarded([] { platform::Sound().RecheckAudioOutput(); }); });
    platform::Guarded([this] { FormCreate(this); });
}

TFormMain::~TFormMain()
{
    platform::Guarded([this] { FormDestroy(this); });
    if (FormMain == this) FormMain = nullptr;
}

void TFormMain::FormCreate(QObject*)
{
    storeThread_ = std::make_unique<platform::WorkerThread>();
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
    // The audio outputs are asked for once the first activation has begun,
    // after the first frame: the question loads the sound module, and the
    // answer comes from the audio thread (WatchAudioOutput).
}

void TFormMain::FormDestroy(QObject*)
{
    // No call is out while the form goes: the thread ends at once, and the
    // registry, no longer shared, closes here.
    storeThread_.reset();
    if (Registry) Registry->CloseKey();
    Registry.reset();
}

void TFormMain::UseRegistry(const std::function<void(store::TRegistry&)>& job)
{
    storeThread_->Call([&] { job(*Registry); });
}

void TFormMain::ActivateWhenStoreIdle()
{
    // An activation that comes while the store answers a call (a window
    // manager's focus change, a timer) runs after it, never inside it.
    platform::WhenNoWorkerCallOut(this, [this] { platform::Guarded([this] { FormActivate(this); }); });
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
    // Only a key that is really absent is a first run. A store that cannot
    // be read (another program's lock held past the wait, a damaged or
    // foreign file) ends the activation here with the reason, and nothing is
    // written over what it holds.
    //
    // A store that can be read but not written, or no home to keep one in,
    // is said once in plain words before the registry reports its own
    // failures. (A folder that cannot be made shows as the failure of the
    // first write.)
    struct Found {
        bool opened = false;
        QString problem;
    };
    const bool askProblem = !storeProblemShown_;
    Found found;
    UseRegistry([&](store::TRegistry& registry) {
        found.opened = store::ScoreStore(registry).OpenApplicationKey();
        const QString path = registry.DatabasePath();
        if (askProblem && (path.isEmpty() || QFile::exists(path))) found.problem = registry.StoreProblem();
    });
    if (!found.problem.isEmpty()) {
        storeProblemShown_ = true;
        platform::ShowErrorBox(found.problem);
    }
    if (!found.opened)
        UseRegistry([](store::TRegistry& registry) { store::ScoreStore(registry).CreateApplicationKeyWithDefaults(); });
    RetrieveValues();
}

bool TFormMain::StoreActivationPending() const
{
    return activationRetry_->Pending();
}

void TFormMain::RetrieveValues()
{
    // Read in one call, in the order shown; a failure ends the reads there.
    // Each item is shown as it was read: a failure leaves what was loaded
    // before it in place.
    std::vector<std::int32_t> pays;
    std::vector<store::ScoreEntryParts> entries;
    std::exception_ptr failure;
    UseRegistry([&](store::TRegistry& registry) {
        store::ScoreStore scores(registry);
        try {
            for (int line = 1; line <= rules::kPayLines; ++line)
                pays.push_back(scores.ReadPay(line));
            for (int place = 1; place <= store::kPlaces; ++place)
                entries.push_back(scores.ReadEntry(place));
        } catch (...) {
            failure = std::current_exception();
        }
    });
    for (std::size_t i = 0; i < pays.size(); ++i)
        formPayOffTable->SetPayText(int(i) + 1, platform::IntToStr(pays[i]));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int place = int(i) + 1;
        formScores->ShowEntry(place, entries[i].name, entries[i].dollarsText);
        store::ScoreDollars[place] = entries[i].Dollars();
    }
    if (failure) std::rethrow_exception(failure);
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

void TFormMain::WatchAudioOutput()
{
    if (audioWatched_) return;
    audioWatched_ = true;
    platform::Sound().WatchAudioOutput(this, [this](bool hasOutput) { FollowAudioOutput(hasOutput); });
}

void TFormMain::FollowAudioOutput(bool hasOutput)
{
    // Without an output the item is cleared and greyed; with one again it
    // is as at a start with an output.
    mnuSounds->setEnabled(hasOutput);
    mnuSounds->setChecked(hasOutput);
}

void TFormMain::mnuSoundsClick(QObject*)
{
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
    if (mnuSounds->isChecked()) platform::Sound().PlayAsync(fileName);
}
