// The Motif hints that name a window's title-bar buttons: both the functions
// and the decorations, so that a manager reading either draws only the
// buttons the window has.
#include "platform/x11/window_hints.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::mwm;

namespace {

constexpr Qt::WindowFlags kTitleOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint;

struct HintsCase {
    const char* name;
    Qt::WindowFlags flags;
    bool resizable;
    MotifHints expected;
};

class MotifHintsTest : public ::testing::TestWithParam<HintsCase> {};

TEST_P(MotifHintsTest, namesTheFunctionsAndDecorationsOfTheFlags)
{
    const HintsCase& c = GetParam();
    const MotifHints hints = MotifHintsFor(c.flags, c.resizable);
    EXPECT_EQ(hints.flags, c.expected.flags);
    EXPECT_EQ(hints.functions, c.expected.functions);
    EXPECT_EQ(hints.decorations, c.expected.decorations);
}

constexpr std::uint32_t kBoth = kHintsFunctions | kHintsDecorations;

INSTANTIATE_TEST_SUITE_P(
    Windows, MotifHintsTest,
    ::testing::Values(
        // The four dialogs, modal and not: a title, a border, nothing to press.
        HintsCase{"dialog", Qt::Dialog | kTitleOnly, false, {kBoth, kFuncMove, kDecorBorder | kDecorTitle}},
        HintsCase{"nonModalDialog", Qt::Window | kTitleOnly, false, {kBoth, kFuncMove, kDecorBorder | kDecorTitle}},
        // The table: system menu, minimise and close, no maximise, no resizing.
        HintsCase{
            "table",
            Qt::Window | kTitleOnly | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                Qt::WindowCloseButtonHint,
            false,
            {kBoth, kFuncMove | kFuncMinimize | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize}},
        // The message boxes: a close button and nothing else.
        HintsCase{"box",
                  Qt::Dialog | kTitleOnly | Qt::WindowCloseButtonHint,
                  false,
                  {kBoth, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle}},
        HintsCase{"resizableWithMaximise",
                  Qt::Window | kTitleOnly | Qt::WindowMaximizeButtonHint,
                  true,
                  {kBoth, kFuncMove | kFuncResize | kFuncMaximize,
                   kDecorBorder | kDecorTitle | kDecorResizeH | kDecorMaximize}},
        HintsCase{"frameless",
                  Qt::Window | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint,
                  false,
                  {kBoth, kFuncMove, 0}}),
    [](const ::testing::TestParamInfo<HintsCase>& param) { return std::string(param.param.name); });

} // namespace
