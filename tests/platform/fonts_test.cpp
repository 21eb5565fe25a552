#include "platform/widgets/fonts.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct StandInCase {
    const char* named; // as a layout names it
    const char* drawn; // the installed family that draws it
};

} // namespace

// The layouts' fonts are drawn in the metric-compatible families the game
// depends on, found by their own name: no fallback picks something wider.
TEST(PixelFontTest, eachNamedFamilyIsDrawnInItsInstalledStandIn)
{
    const StandInCase cases[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Liberation Sans", "Liberation Sans"},
    };
    for (const StandInCase& c : cases) {
        SCOPED_TRACE(c.named);
        for (const bool bold : {false, true}) {
            const QFont font = PixelFont(13, bold, QString::fromLatin1(c.named));
            EXPECT_EQ(font.family(), QString::fromLatin1(c.drawn));
            EXPECT_EQ(font.pixelSize(), 13);
            EXPECT_EQ(font.bold(), bold);
            const QFontInfo drawn(font);
            EXPECT_EQ(drawn.family(), QString::fromLatin1(c.drawn));
            EXPECT_TRUE(drawn.exactMatch());
        }
    }
}

TEST(PixelFontTest, theDefaultIsTheWindowFontsFamily)
{
    EXPECT_EQ(PixelFont(11).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(StandInFamily(QStringLiteral("Courier New")), QStringLiteral("Courier New"));
}
