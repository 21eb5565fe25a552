// The watch of the audio outputs against a real server: asked again, it
// tells what changed, and only that.
#include "platform/sound/output_watch.h"
#include "tests/sound/pulse_server.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace soundtest;

namespace {

PulseServer* server = nullptr;
QString serverProblem;

// Far above the few milliseconds the server takes, on a loaded machine.
constexpr int kToldWithinMs = 10000;

// Asks again and again until `told` holds `count` answers: the server may
// list the change a moment after pactl has returned.
bool AskUntilTold(platform::OutputWatch& watch, const std::vector<bool>& told, std::size_t count)
{
    return QTest::qWaitFor(
        [&] {
            watch.Ask();
            QTest::qWait(20);
            return told.size() >= count;
        },
        kToldWithinMs);
}

TEST(OutputWatchTest, tellsEachChangeOfTheServersOutputsAndNothingElse)
{
    if (!server) GTEST_SKIP() << "no PulseAudio server for the test: " << serverProblem.toStdString();
    QObject context;
    std::vector<bool> told;
    platform::OutputWatch watch(&context, [&](bool hasOutput) { told.push_back(hasOutput); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.Asking(); }, kToldWithinMs));
    watch.Ask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.Asking(); }, kToldWithinMs));
    EXPECT_TRUE(told.empty()) << "an output, as taken before the first answer, is no change";

    // The only sink goes, and comes back.
    ASSERT_TRUE(server->Pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));
    ASSERT_TRUE(AskUntilTold(watch, told, 1)) << "the sink's end was not heard";
    EXPECT_FALSE(told[0]);
    ASSERT_TRUE(server->Pactl(
        {QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=again")}));
    ASSERT_TRUE(AskUntilTold(watch, told, 2)) << "the new sink was not heard";
    EXPECT_TRUE(told[1]);
    watch.Ask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.Asking(); }, kToldWithinMs));
    EXPECT_EQ(told.size(), 2u) << "no change, nothing told";
    EXPECT_TRUE(watch.HasOutput());
}

} // namespace

int main(int argc, char** argv)
{
    return soundtest::RunAllTestsOnPrivateServer<QCoreApplication>(argc, argv, server, serverProblem);
}
