// Which window system the game opens, from the player's environment, and
// the line it gives when none can be opened.
#include "platform/display_platform.h"

#include <gtest/gtest.h>

using platform::DisplayEnvironment;

namespace {

struct ChoiceCase {
    const char* name;
    DisplayEnvironment environment;
    const char* platforms;
};

class PlatformChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, prefersXWhereverAnXDisplayIsSetAndLeavesThePlayersChoice)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChooseQtPlatform(c.environment), QByteArray(c.platforms));
}

INSTANTIATE_TEST_SUITE_P(Environments, PlatformChoiceTest,
                         ::testing::Values(ChoiceCase{"xOnly", {"", ":0", ""}, "xcb"},
                                           // A Wayland desktop with XWayland: X first, Wayland if X fails.
                                           ChoiceCase{"xWayland", {"", ":0", "wayland-0"}, "xcb;wayland"},
                                           ChoiceCase{"waylandOnly", {"", "", "wayland-0"}, "wayland"},
                                           ChoiceCase{"neither", {"", "", ""}, ""},
                                           ChoiceCase{"playerChoseWayland", {"wayland", ":0", "wayland-0"}, ""},
                                           ChoiceCase{"playerChoseOffscreen", {"offscreen", "", ""}, ""}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& param) {
                             return std::string(param.param.name);
                         });

struct MessageCase {
    const char* name;
    const char* platforms;
    DisplayEnvironment environment;
    bool waylandPluginMissing;
    const char* message;
};

class CannotOpenTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CannotOpenTest, namesWhatIsMissing)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(CannotOpenMessage(c.platforms, c.environment, c.waylandPluginMissing), QByteArray(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CannotOpenTest,
    ::testing::Values(
        MessageCase{"xServerGone", "xcb", {"", ":987", ""}, false, "pelloway: cannot open the display \":987\""},
        MessageCase{"bothFailed",
                    "xcb;wayland",
                    {"", ":987", "wayland-9"},
                    false,
                    "pelloway: cannot open the display \":987\", and cannot open the Wayland display \"wayland-9\""},
        MessageCase{"waylandWithoutX",
                    "wayland",
                    {"", "", "wayland-9"},
                    false,
                    "pelloway: no X display is set (DISPLAY is empty; XWayland gives one on a Wayland desktop), and "
                    "cannot open the Wayland display \"wayland-9\""},
        MessageCase{"waylandWithoutXNorPlugin",
                    "wayland",
                    {"", "", "wayland-0"},
                    true,
                    "pelloway: no X display is set (DISPLAY is empty; XWayland gives one on a Wayland desktop), and "
                    "the Wayland display needs Qt's Wayland plugin (Debian package qt6-wayland), which is not "
                    "installed"},
        MessageCase{"playersOwnPlatform",
                    "vnc",
                    {"vnc", ":0", ""},
                    false,
                    "pelloway: cannot open the display platform \"vnc\""}),
    [](const ::testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.name); });

} // namespace
