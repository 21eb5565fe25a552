// The centring of a window's frame, with the window manager's word on the
// frame given by the test: the window states that Qt reports come from the
// platform itself, as a manager's would.
#include "platform/x11/centring.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace platform;

namespace {

// Stands in for the manager: announces what the test says, when it says;
// its answer to the request made before the window is mapped is no frame
// yet.
struct FakeManager {
    std::optional<QMargins> announced = QMargins();
    std::function<void()> changed;

    FrameExtentsSourceMaker Maker()
    {
        return [this](QWindow*, std::function<void()> onChange) {
            changed = std::move(onChange);
            return std::make_unique<Source>(*this);
        };
    }
    void Announce(const QMargins& extents)
    {
        announced = extents;
        if (changed) changed();
    }

    class Source final : public FrameExtentsSource {
    public:
        explicit Source(FakeManager& manager) : manager_(manager) {}
        std::optional<QMargins> Announced() const override { return manager_.announced; }
        void Request() const override {}

    private:
        FakeManager& manager_;
    };
};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// How far the frame that `extents` describe around the window is from the
// centre of the screen's available area.
QPoint OffCentre(const QWidget& window, const QMargins& extents)
{
    const QRect frame = window.geometry().marginsAdded(extents);
    return frame.center() - window.screen()->availableGeometry().center();
}

// What the manager or the program does, in order.
enum class Step { AnnounceNone, Iconic, Normal, AnnounceTitleBar, ProgramHides, ProgramShows, AnnounceWider };

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    bool centredForTheLastExtents; // else the window keeps its place
};

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class CentringSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

const QMargins kTitleBar(0, 39, 0, 0);
const QMargins kWider(8, 39, 8, 8);

TEST_P(CentringSequenceTest, followsTheFrameUntilThePlayerTakesThePlaceOver)
{
    FakeManager manager;
    QWidget window;
    window.setFixedSize(359, 400);
    KeepCentredOnScreen(&window, manager.Maker());
    window.show();
    Settle();
    QMargins last;
    QPoint placeBefore;
    for (const Step step : GetParam().steps) {
        placeBefore = window.geometry().topLeft();
        switch (step) {
        case Step::AnnounceNone: // the answer to the request, before the frame is made
            manager.Announce(last = QMargins());
            break;
        case Step::Iconic: // WM_STATE set iconic, as Qt reports it
            window.windowHandle()->setWindowState(Qt::WindowMinimized);
            break;
        case Step::Normal:
            window.windowHandle()->setWindowState(Qt::WindowNoState);
            break;
        case Step::AnnounceTitleBar:
            manager.Announce(last = kTitleBar);
            break;
        case Step::AnnounceWider:
            manager.Announce(last = kWider);
            break;
        case Step::ProgramHides:
            window.hide();
            break;
        case Step::ProgramShows:
            window.show();
            break;
        }
        Settle();
    }
    if (GetParam().centredForTheLastExtents) {
        const QPoint off = OffCentre(window, last);
        EXPECT_LE(std::abs(off.x()), 1) << off.x();
        EXPECT_LE(std::abs(off.y()), 1) << off.y();
    } else {
        EXPECT_EQ(window.geometry().topLeft(), placeBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Managers, CentringSequenceTest,
    ::testing::Values(
        // mutter 48: zeros, then iconic and back while mapping, then the
        // frame: centred for the frame.
        SequenceCase{"iconicAndBackBeforeTheFrame",
                     {Step::AnnounceNone, Step::Iconic, Step::Normal, Step::AnnounceTitleBar},
                     true},
        SequenceCase{"framedThenWider", {Step::AnnounceTitleBar, Step::AnnounceWider}, true},
        // Once framed, a minimise is the player's: the place is kept.
        SequenceCase{
            "minimisedOnceFramed", {Step::AnnounceTitleBar, Step::Iconic, Step::Normal, Step::AnnounceWider}, false},
        // The program's own hiding ends the following, framed or not.
        SequenceCase{"hiddenByTheProgramBeforeTheFrame",
                     {Step::AnnounceNone, Step::ProgramHides, Step::ProgramShows, Step::AnnounceTitleBar},
                     false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
