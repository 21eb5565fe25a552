// Thousands of random player actions through the real widgets, with the
// table, the store and the error boxes checked after each one. The run is
// replayable: PELLOWAY_MONKEY_SEED picks the seed (printed at the start),
// PELLOWAY_MONKEY_STEPS the number of actions.
#include "tests/game/table_fixture.h"
#include "tests/hardening/monkey_inputs.h"
#include "tests/hardening/table_invariants.h"
#include "tests/support/qt_printers.h"

#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/table_state.h"
#include "platform/conversion.h"
#include "platform/exceptions.h"
#include "platform/random.h"
#include "store/score_entry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using hardening::Between;
using hardening::Chance;
using testing_support::ModalAnswerer;
using Step = ModalAnswerer::Step;

constexpr std::uint64_t kDefaultSeed = 0x5eed2024;
constexpr int kDefaultSteps = 3000;
// Longer than any one action can take, even under the sanitizers on a busy
// machine; a step that runs past it has hung.
constexpr int kHangSeconds = 120;

std::uint64_t SeedFromEnvironment()
{
    bool ok = false;
    // Base 0 lets the seed be given in decimal, in hexadecimal with 0x or in octal with a leading
    // 0. An unset or unreadable variable leaves ok false and selects the default.
    const qulonglong seed = qEnvironmentVariable("PELLOWAY_MONKEY_SEED").toULongLong(&ok, 0);
    return ok ? seed : kDefaultSeed;
}

int StepsFromEnvironment()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("PELLOWAY_MONKEY_STEPS", &ok);
    // Zero is accepted and runs no action at all; a negative or unreadable count falls back to the
    // default.
    return ok && steps >= 0 ? steps : kDefaultSteps;
}

// Aborts the run, with the seed and the action, when no action has finished
// for kHangSeconds: a dialog nobody answers or a loop that never ends.
class Watchdog {
public:
    explicit Watchdog(std::uint64_t seed) : seed_(seed), thread_([this] { Watch(); }) {}
    ~Watchdog()
    {
        {
            // stop_ changes under the mutex, so Watch cannot test it and then fall asleep just
            // past the notification. The join then keeps the members alive until the thread has
            // finished with them.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Starting(int step, const std::string& action)
    {
        // The three fields change together under the lock, so the hang message cannot pair one
        // step's number with another's name.
        std::lock_guard lock(mutex_);
        step_ = step;
        action_ = action;
        ++progress_;
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        long seen = -1;
        auto since = std::chrono::steady_clock::now();
        // The lock is released only while waiting. After each second without a stop, progress_ is
        // compared with the value last seen, and a change restarts the clock. Only Starting moves
        // progress_, so the checks that follow an action count towards its time too.
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
            if (progress_ != seen) {
                seen = progress_;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(kHangSeconds)) {
                std::fprintf(stderr, "monkey: step %d (%s) has not finished after %d s; seed %llu\n", step_,
                             action_.c_str(), kHangSeconds, static_cast<unsigned long long>(seed_));
                // This ends the whole process from the watching thread, whatever the test thread
                // is stuck in.
                std::abort();
            }
        }
    }

    const std::uint64_t seed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    long progress_ = 0;
    int step_ = 0;
    std::string action_;
    // Must stay the last member: the thread starts as soon as it is built, and Watch uses the
    // mutex, the condition variable and the counters declared above it.
    std::thread thread_;
};

// A click as the player makes it: through the window, at the widget's place.
void ClickOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* window = widget->window();
    // The click goes to the native window at this point, so Qt finds the receiver by position, and
    // a widget that is covered does not get it. The window must have been created already, since
    // windowHandle() is null before that.
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, at);
}

// Types text as key presses that carry it, one character at a time (QTest's
// keyClicks knows only Latin-1).
void TypeText(QWidget* widget, const QString& text)
{
    // toUcs4 joins surrogate pairs, so an emoji arrives as one key press carrying two UTF-16
    // units, not as two broken halves.
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// The offscreen platform says so on every dialog it shows; thousands of
// those lines would bury anything worth reading.
QtMessageHandler previousMessageHandler = nullptr;

void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only messages with these two beginnings are dropped; the rest go to the handler that SetUp
    // replaced, or to stderr if there was none.
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("OpenType support missing")))
        return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Plan and its helpers choose the answers when a modal window appears, and the steps they return
// run later, while the window is up. Those steps leave what they entered in typedName_ and
// payTexts_, which the checks after the action compare with the store and the error boxes. Trouble
// noticed while planning is gathered in unexpected_ and asserted by the test once the action is
// over.
class MonkeyTest : public TableTest {
protected:
    MonkeyTest() : TableTest(Start::Later) {}

    void SetUp() override
    {
        TableTest::SetUp();
        previousMessageHandler = qInstallMessageHandler(QuietOffscreenNotes);
        StartGame();
        // Seeding comes after StartGame, so draws made during the start do not shift either
        // sequence. A replay needs the game's own generator to begin at the same point as random_.
        random_.seed(seed_);
        platform::GameRandom().Seed(seed_);
    }

    // ---- answers to the modal windows ----

    std::deque<Step> PlanInputBox(QWidget* box)
    {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Edit"));
        const QString name = hardening::RandomName(random_, 300);
        std::deque<Step> steps;
        // The steps run after this function has returned, so they capture the pointer and the text
        // by value.
        steps.push_back([edit, name] { edit->setText(name); });
        if (Chance(random_, 10)) {
            const QString typed = hardening::RandomName(random_, 12);
            steps.push_back([edit, typed] { TypeText(edit, typed); });
        }
        // 60 in 100 click OK, 10 press Return, 15 click Cancel and 15 dismiss the box. The last
        // two groups clear typedName_, so CheckCashOut then expects a ranked entry with an empty
        // name.
        const int answer = Between(random_, 1, 100);
        if (answer <= 60) {
            steps.push_back([this, box, edit] {
                // Read from the edit and not from the plan, because extra typing may have changed
                // the text, and read before the click, while the box is still up.
                typedName_ = edit->text();
                ClickOn(box->findChild<QWidget*>(QStringLiteral("OK")));
            });
        } else if (answer <= 70) {
            steps.push_back([this, edit] {
                typedName_ = edit->text();
                QTest::keyClick(edit, Qt::Key_Return);
            });
        } else if (answer <= 85) {
            steps.push_back([this, box] {
                typedName_ = QString();
                ClickOn(box->findChild<QWidget*>(QStringLiteral("Cancel")));
            });
        } else {
            steps.push_back([this, box] {
                typedName_ = QString();
                // Unlike the other choices, this one is drawn when the step runs. The cast to void
                // gives both arms of the conditional the same type.
                Chance(random_, 50) ? QTest::keyClick(box, Qt::Key_Escape) : void(box->close());
            });
        }
        return steps;
    }

    std::deque<Step> PlanConfirmBox(QWidget* box)
    {
        // Drawn while planning, so the step only carries out a choice already made; the four
        // answers are equally likely.
        const int answer = Between(random_, 1, 4);
        return {[box, answer] {
            if (answer == 1) ClickOn(box->findChild<QWidget*>(QStringLiteral("Yes")));
            if (answer == 2) ClickOn(box->findChild<QWidget*>(QStringLiteral("No")));
            if (answer == 3) QTest::keyClick(box, Qt::Key_Escape);
            if (answer == 4) box->close();
        }};
    }

    std::deque<Step> PlanScores()
    {
        const int answer = Between(random_, 1, 4);
        return {[answer] {
            if (answer == 1) ClickOn(formScores->BitBtn1);
            if (answer == 2) ClickOn(formScores->BitBtn2);                // Clear, with its question
            if (answer == 3) QTest::keyClick(formScores, Qt::Key_Escape); // presses Clear too
            if (answer == 4) formScores->close();
        }};
    }

    std::deque<Step> PlanPayOffTable()
    {
        std::deque<Step> steps;
        for (int line = 1; line <= 9; ++line) {
            // Each line has one chance in four of being edited, so a visit changes about two of
            // the nine on average and sometimes none.
            if (!Chance(random_, 25)) continue;
            platform::TEdit* edit = formPayOffTable->Pay(line);
            if (Chance(random_, 25)) {
                const QString typed = hardening::RandomTyping(random_);
                steps.push_back([this, edit, typed] {
                    // The selection makes the first key replace the old text instead of adding to
                    // it.
                    edit->selectAll();
                    TypeText(edit, typed);
                    // Records what the edit holds after the typing, which need not be the keys
                    // that were sent.
                    payTexts_.insert(edit->text());
                });
            } else {
                const QString text = hardening::RandomPayText(random_);
                steps.push_back([this, edit, text] {
                    edit->setText(text);
                    payTexts_.insert(text);
                });
            }
        }
        // 80 in 100 click BitBtn1, 10 press Return, 5 press Escape and 5 close the window. After
        // an Escape the window is still open with its plan used up, so Plan is asked again and
        // PlanToEnd finishes it.
        const int answer = Between(random_, 1, 100);
        steps.push_back([answer] {
            if (answer <= 80)
                ClickOn(formPayOffTable->BitBtn1);
            else if (answer <= 90)
                QTest::keyClick(formPayOffTable, Qt::Key_Return);
            else if (answer <= 95)
                QTest::keyClick(formPayOffTable, Qt::Key_Escape); // does nothing
            else
                formPayOffTable->close();
        });
        return steps;
    }

    std::deque<Step> PlanHowTo()
    {
        std::deque<Step> steps;
        // Up to six page turns come before the closing answer. Each direction is drawn here and
        // not in its step, so the order of the draws does not depend on when the steps run.
        for (int n = Between(random_, 0, 6); n > 0; --n) {
            const bool next = Chance(random_, 60);
            steps.push_back([next] { ClickOn(next ? FormHowTo->NextButton : FormHowTo->PreviousButton); });
        }
        const int answer = Between(random_, 1, 10);
        steps.push_back([answer] {
            if (answer <= 8)
                ClickOn(FormHowTo->BitBtn1);
            else
                FormHowTo->close();
        });
        return steps;
    }

    // A modal that outlives its plan, or one whose plan ran out while it was
    // on its way down, gets a fixed answer that ends it: the timing of the
    // polling decides whether that happens, so it must not draw on the
    // random sequence, or a replay would go another way.
    std::deque<Step> PlanToEnd(QWidget* modal)
    {
        return {[this, modal] {
            // This box is about to be closed without OK, so a name noted by an earlier step must
            // not remain as the one CheckCashOut expects.
            if (modal->objectName() == QLatin1String("InputBox")) typedName_ = QString();
            if (auto* no = modal->findChild<QWidget*>(QStringLiteral("No")))
                ClickOn(no);
            else if (modal == formPayOffTable)
                ClickOn(formPayOffTable->BitBtn1);
            else
                modal->close();
        }};
    }

    std::deque<Step> Plan(QWidget* modal, int replans)
    {
        const QString name = modal->objectName();
        // Beyond 20 repeats the window is reported as stuck, yet it still gets a closing plan
        // below, so that the action can return and the test can fail with its step and seed.
        if (replans > 20) unexpected_.append(QStringLiteral("%1 would not close").arg(name));
        if (replans > 0) return PlanToEnd(modal);
        // The two boxes are recognised by object name, the forms by their global pointers.
        if (name == QLatin1String("InputBox")) return PlanInputBox(modal);
        if (name == QLatin1String("ConfirmBox")) return PlanConfirmBox(modal);
        if (modal == formScores) return PlanScores();
        if (modal == formPayOffTable) return PlanPayOffTable();
        if (modal == FormHowTo) return PlanHowTo();
        if (modal == formAbout) {
            const int answer = Between(random_, 1, 10);
            return {[answer] {
                if (answer <= 8)
                    ClickOn(formAbout->btnOk);
                else if (answer == 9)
                    QTest::keyClick(formAbout, Qt::Key_Return);
                else
                    formAbout->close();
            }};
        }
        unexpected_.append(QStringLiteral("an unexpected modal window \"%1\"").arg(name));
        // An unknown window is closed as well as recorded; left open, it would hold the action
        // until the watchdog aborts the run.
        return {[modal] { modal->close(); }};
    }

    // ---- checks after each action ----

    // Every error box must be one the actions can explain.
    QString CheckErrors(bool scoresWereShowing)
    {
        // The group is greedy and the pattern is anchored at both ends, so a text with quotes or
        // line breaks of its own is captured whole. "'1,5' is not a valid integer value." captures
        // 1,5, which is accepted only if a pay edit has held it.
        static const QRegularExpression notANumber(QStringLiteral("^'(.*)' is not a valid integer value\\.$"),
                                                   QRegularExpression::DotMatchesEverythingOption);
        // The current texts are added as well, which covers lines that no plan has touched.
        for (int line = 1; line <= 9; ++line)
            payTexts_.insert(formPayOffTable->Pay(line)->text());
        for (const QString& text : std::as_const(errors.texts)) {
            const QRegularExpressionMatch match = notANumber.match(text);
            if (match.hasMatch() && payTexts_.contains(match.captured(1))) continue;
            if (scoresWereShowing && text == QLatin1String("Cannot make a visible window modal.")) continue;
            return QStringLiteral("an unexpected error box: %1").arg(text);
        }
        // Reached only when every text has been explained, so the next step starts with an empty
        // list. Whatever needs the errors of this step must read them before this call.
        errors.texts.clear();
        return {};
    }

    // A cash-out ranks on the stored table: the entries from the place down
    // move one place, the new one is the name as typed and the cash.
    QString CheckCashOut(const hardening::StoredTable& before, const hardening::StoredTable& after, std::int32_t cash,
                         const QStringList& modalsSeen)
    {
        store::ScoreDollarsArray dollars;
        // The array for RankPlace counts places from 1 to 10, the stored table from 0 to 9.
        for (int place = 1; place <= 10; ++place)
            dollars[place] = before.dollars[std::size_t(place - 1)];
        const int place = store::RankPlace(cash, dollars);
        // Place 0 means that the cash does not rank. The name prompt must have come for every
        // other place and must not have come for 0.
        if ((place != 0) != modalsSeen.contains(QStringLiteral("InputBox")))
            return QStringLiteral("a cash-out of %1 ranks %2 but the name prompt %3")
                .arg(cash)
                .arg(place)
                .arg(place ? QStringLiteral("did not come") : QStringLiteral("came"));
        // With place 4, places 1 to 3 must be unchanged, 4 holds the new entry, and 5 to 10 hold
        // what was at 4 to 9, so the old tenth entry drops off. With place 0 all ten must be
        // unchanged.
        for (int p = 1; p <= 10; ++p) {
            const std::size_t i = std::size_t(p - 1);
            QString expected = before.entries[i];
            if (place != 0 && p > place) expected = before.entries[i - 1];
            if (place != 0 && p == place) {
                const store::ScoreEntryParts parts = store::ParseScoreEntry(after.entries[i]);
                // Tested ahead of the skip below, so the amount and the absence of "{{" are
                // checked even for a name that cannot be compared.
                if (after.dollars[i] != cash || parts.name.contains(QStringLiteral("{{")))
                    return QStringLiteral("the cash-out of %1 is stored as \"%2\"").arg(cash).arg(after.entries[i]);
                if (!typedName_.isValidUtf16()) continue; // a lone surrogate cannot be kept as typed
                expected = store::FormatScoreEntry(typedName_, cash);
            }
            if (after.entries[i] != expected)
                return QStringLiteral("after a cash-out of %1 at place %2, place %3 holds \"%4\", not \"%5\"")
                    .arg(cash)
                    .arg(place)
                    .arg(p)
                    .arg(after.entries[i], expected);
        }
        if (Cash != 100 || Stake != 5 || table->Deal->text() != hardening::kStateDeal)
            return QStringLiteral("the cash-out did not start a new game");
        if (place != 0 && !formScores->isVisible())
            return QStringLiteral("the ranking cash-out did not show the scores");
        return {};
    }

    void TearDown() override
    {
        // The base class goes first, so notes printed while the table is torn down are still
        // filtered.
        TableTest::TearDown();
        qInstallMessageHandler(previousMessageHandler);
    }

    // A settled hand either lost the bets in play, or paid the ratio of one
    // pay line times them, or (a pay ratio that is no number) changed nothing.
    QString CheckSettlement(std::int32_t cashBefore, bool failed)
    {
        // cashBefore was read before the action, while Cash, Stake, LastPayOff and the labels are
        // read now, after it.
        const QString status = table->GameStatus->text();
        if (failed) {
            if (Cash != cashBefore) return QStringLiteral("a failed settlement changed the cash");
            return {};
        }
        if (status == QLatin1String("Sorry, You Lose")) {
            // A loss must also leave the pay-off label empty, so that no earlier win stays on
            // display.
            if (Cash != platform::SaturatingSub(cashBefore, Stake) || !table->PayOffLabel->text().isEmpty())
                return QStringLiteral("a loss of %1 took the cash from %2 to %3").arg(Stake).arg(cashBefore).arg(Cash);
            return {};
        }
        if (!status.startsWith(QLatin1String("Win!")) && !status.startsWith(QLatin1String("WIN!")) &&
            !status.startsWith(QLatin1String("WOOHOO!")))
            return QStringLiteral("a settled hand says \"%1\"").arg(status);
        // The winning line is not known here, so any line that explains the amount will do: on a
        // stake of 5, a ratio of 3 needs a LastPayOff of 15. Ratios can reach 2147483647, where a
        // plain 32-bit product would overflow, hence the saturating helpers.
        bool someLinePays = false;
        for (int line = 1; line <= 9; ++line) {
            // A text that is no number throws and is passed over; it may stand in a line that did
            // not win.
            try {
                const std::int32_t ratio = platform::StrToInt(formPayOffTable->Pay(line)->text());
                someLinePays = someLinePays || platform::SaturatingMul(ratio, Stake) == LastPayOff;
            } catch (const platform::EConvertError&) {
            }
        }
        if (!someLinePays || Cash != platform::SaturatingAdd(cashBefore, LastPayOff) ||
            table->PayOffLabel->text() != platform::IntToStr(LastPayOff))
            return QStringLiteral("a win (%1) on a stake of %2 paid %3 and took the cash from %4 to %5")
                .arg(status)
                .arg(Stake)
                .arg(LastPayOff)
                .arg(cashBefore)
                .arg(Cash);
        return {};
    }

    // Holds the default seed until SetUp sets it, so nothing may draw from it earlier.
    hardening::Random random_;
    const std::uint64_t seed_ = SeedFromEnvironment();
    // Grows over the whole run and is not cleared between steps, so an error box may name a text
    // entered by an earlier action.
    QSet<QString> payTexts_;
    QString typedName_;
    QStringList unexpected_;
};

// Each step notes the state, runs one weighted action with its modal windows answered, and then
// checks the settlement, the error boxes, the table and the store. The store as read at the end of
// one step is the "before" of the next.
TEST_F(MonkeyTest, randomPlayThroughTheWidgetsKeepsTheTableAndTheStoreConsistent)
{
    const int steps = StepsFromEnvironment();
    std::printf("monkey: seed %llu, %d steps (set PELLOWAY_MONKEY_SEED and PELLOWAY_MONKEY_STEPS to change)\n",
                static_cast<unsigned long long>(seed_), steps);
    // Flushed at once because an abort need not write out buffered output, and the seed would be
    // lost with it.
    std::fflush(stdout);
    RecordProperty("seed", QString::number(seed_).toStdString());
    Watchdog watchdog(seed_);

    // Ten entries, to match the 0 to 9 drawn by the "card design" action.
    QAction* const designs[] = {table->mnuHand, table->mnuBeach,   table->mnuCastle,  table->mnuConch, table->mnuBlue,
                                table->mnuCyan, table->mnuBLeaves, table->mnuGLeaves, table->mnuRoses, table->mnuRobot};
    struct Action {
        const char* name;
        int weight;
        std::function<void()> run;
    };
    // The weights are relative: they add up to 81, so Deal comes up in about 37 of 100 steps.
    // Their values and order decide what a seed replays, so changing either turns an old seed into
    // another run. The loop below compares the names "Cash Out" and "Sounds", which must stay the
    // same in both places.
    const Action actions[] = {
        {"Deal", 30, [&] { ClickOn(table->Deal); }},
        {"Chip1", 8, [&] { ClickOn(table->Chip1, Chance(random_, 80) ? Qt::LeftButton : Qt::RightButton); }},
        {"Chip2", 8, [&] { ClickOn(table->Chip2, Chance(random_, 80) ? Qt::LeftButton : Qt::RightButton); }},
        {"Chip3", 2, [&] { ClickOn(table->Chip3); }},
        {"wager up", 4, [&] { ClickOn(table->SpinButton->UpButton()); }},
        {"wager down", 4, [&] { ClickOn(table->SpinButton->DownButton()); }},
        {"Cash Out", 5, [&] { table->mnuCashOut->trigger(); }},
        {"High Scores", 3, [&] { table->Scores1->trigger(); }},
        {"Pay-Off Table", 4, [&] { table->PayOffTable1->trigger(); }},
        {"Sounds", 2, [&] { table->mnuSounds->trigger(); }},
        {"card design", 2, [&] { designs[Between(random_, 0, 9)]->trigger(); }},
        {"How To Play", 2, [&] { table->Contents1->trigger(); }},
        {"About", 2, [&] { table->About1->trigger(); }},
        {"shown scores OK", 2,
         [&] {
             // With the scores hidden the step does nothing but still counts as one.
             if (formScores->isVisible()) ClickOn(formScores->BitBtn1);
         }},
        {"shown scores Clear", 1,
         [&] {
             if (formScores->isVisible()) ClickOn(formScores->BitBtn2);
         }},
        {"table background", 2, [&] { ClickOn(table->Client); }},
    };
    int totalWeight = 0;
    for (const Action& action : actions)
        totalWeight += action.weight;
    auto pick = [&]() -> const Action& {
        // The roll is worn down by each weight in turn. A roll of 35 is 5 after Deal and -3 after
        // Chip1, which is taken; 1 to 30 give Deal. The roll never exceeds the total, so the loop
        // finds an action before the final return.
        int roll = Between(random_, 1, totalWeight);
        for (const Action& action : actions)
            if ((roll -= action.weight) <= 0) return action;
        return actions[0];
    };

    int cashOuts = 0, settled = 0, errorBoxes = 0;
    QMap<QString, int> modalCounts;
    // PELLOWAY_MONKEY_TRACE names a file that gets one line per action, to
    // compare two runs or find where a replay went another way.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(
        qEnvironmentVariableIsEmpty("PELLOWAY_MONKEY_TRACE")
            ? nullptr
            : std::fopen(qPrintable(qEnvironmentVariable("PELLOWAY_MONKEY_TRACE")), "w"),
        [](std::FILE* f) { return f ? std::fclose(f) : 0; });
    hardening::StoredTable stored = hardening::ReadStore(RegistryPath());
    // A store that is bad from the start fails here and is not blamed on the first action.
    ASSERT_EQ(hardening::CheckStore(stored), QString());
    for (int step = 1; step <= steps; ++step) {
        const Action& action = pick();
        watchdog.Starting(step, action.name);
        const QString context = QStringLiteral("step %1 (%2), seed %3").arg(step).arg(action.name).arg(seed_);
        // These are read before the action, since it may change them, and they decide which of the
        // checks below apply.
        const bool scoresWereShowing = formScores->isVisible();
        const bool soundsOn = table->mnuSounds->isChecked();
        const qsizetype soundsBefore = sound.played.size();
        const bool cashOutLive = table->mnuCashOut->isEnabled();
        const std::int32_t cash = Cash;
        const QString stateBefore = table->Deal->text();
        QStringList modalsSeen;
        {
            ModalAnswerer answerer([this](QWidget* modal, int replans) { return Plan(modal, replans); });
            action.run();
            // Events are settled while the answerer still exists, so a modal window opened by a
            // queued event gets its answer too.
            SettleEvents();
            modalsSeen = answerer.Seen();
        }
        for (const QString& name : std::as_const(modalsSeen))
            ++modalCounts[name];
        // Written before the assertions, so the step that fails is in the trace, and before
        // CheckErrors clears the error texts.
        if (trace)
            std::fprintf(trace.get(), "%d %s | %s | cash %d stake %d | %s | %s\n", step, action.name,
                         qPrintable(table->Deal->text()), Cash, Stake, qPrintable(modalsSeen.join(u' ')),
                         qPrintable(errors.texts.join(u'|')));
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << context.toStdString();
        ASSERT_EQ(unexpected_.join(u'|'), QString()) << context.toStdString();
        errorBoxes += int(errors.texts.size());
        // A hand was settled if this one action took the Deal button's text from kStateBet2 to
        // kStateNewHand. An error box in such a step means that the settlement failed. This has to
        // come before CheckErrors, which empties the list.
        if (stateBefore == hardening::kStateBet2 && table->Deal->text() == hardening::kStateNewHand) {
            ++settled;
            ASSERT_EQ(CheckSettlement(cash, !errors.texts.isEmpty()), QString()) << context.toStdString();
        }
        ASSERT_EQ(CheckErrors(scoresWereShowing), QString()) << context.toStdString();
        ASSERT_EQ(hardening::CheckTable(), QString()) << context.toStdString();
        const hardening::StoredTable now = hardening::ReadStore(RegistryPath());
        ASSERT_EQ(hardening::CheckStore(now), QString()) << context.toStdString();
        // Triggering a disabled action does nothing, so only a cash-out that was enabled
        // beforehand is compared. stored still holds the table from before this step.
        if (std::string(action.name) == "Cash Out" && cashOutLive) {
            ++cashOuts;
            ASSERT_EQ(CheckCashOut(stored, now, cash, modalsSeen), QString()) << context.toStdString();
        }
        // The "Sounds" action is left out because it can switch the sound on itself.
        if (!soundsOn && std::string(action.name) != "Sounds") {
            ASSERT_EQ(sound.played.size(), soundsBefore) << "a sound with sounds off; " << context.toStdString();
        }
        stored = now;
    }
    QStringList answered;
    for (auto it = modalCounts.cbegin(); it != modalCounts.cend(); ++it)
        answered.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    std::printf("monkey: %d hands settled, %d cash-outs, %d error boxes; modals answered: %s\n", settled, cashOuts,
                errorBoxes, qPrintable(answered.join(QStringLiteral(", "))));

    // The one "&Exit" of the run closes the table.
    table->mnuExit->trigger();
    SettleEvents();
    EXPECT_FALSE(table->isVisible());
    // The store must still be consistent once the table has closed.
    EXPECT_EQ(hardening::CheckStore(hardening::ReadStore(RegistryPath())), QString());
}

} // namespace
