/*
 * Drives the edit, spin button and shape widgets with simulated keys and clicks, then checks what
 * they hold, emit and draw. Signal spies count emissions, while the drawing tests read pixels: one
 * pins down the glyph image, and the next uses that same image as the mask for judging a grabbed
 * disabled button. Each test builds its own widgets, so no state passes between them.
 */
#include "platform/widgets/controls.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(TEditTest, takesThreeTypedCharactersButShowsALongerTextWhole)
{
    TEdit edit;
    edit.SetMaxTypedLength(3);
    // The limit holds for typed keys, so a four-character text set by code stays whole under a
    // limit of three.
    edit.setText(QStringLiteral("1000"));
    EXPECT_EQ(edit.text(), QStringLiteral("1000"));

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("12345"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));

    // Deleting from a longer text is allowed; lengthening it is not.
    edit.setText(QStringLiteral("1000"));
    // The cursor goes to the end with nothing selected. With a selection, the 5 would replace text
    // instead of lengthening it, and Backspace would delete more than the last 0.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(edit.text(), QStringLiteral("1000"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("100"));
    QTest::keyClicks(&edit, QStringLiteral("-x"));
    EXPECT_EQ(edit.text(), QStringLiteral("100"));
}

TEST(TEditTest, anyKindOfCharacterCounts)
{
    TEdit edit;
    edit.SetMaxTypedLength(3);
    QTest::keyClicks(&edit, QStringLiteral("-9a!"));
    EXPECT_EQ(edit.text(), QStringLiteral("-9a"));
}

TEST(TSpinButtonTest, arrowsRepeatAfter400msThenEvery100ms)
{
    TSpinButton spin;
    // The odd height shows which arrow gets the spare pixel: 41 / 2 = 20 rows for the upper one,
    // and the remaining 21, from y = 20, for the lower.
    spin.setGeometry(40, 155, 25, 41);
    spin.show();
    for (QToolButton* arrow : {spin.UpButton(), spin.DownButton()}) {
        EXPECT_TRUE(arrow->autoRepeat());
        EXPECT_EQ(arrow->autoRepeatDelay(), 400);
        EXPECT_EQ(arrow->autoRepeatInterval(), 100);
    }
    EXPECT_EQ(spin.UpButton()->geometry(), QRect(0, 0, 25, 20));
    EXPECT_EQ(spin.DownButton()->geometry(), QRect(0, 20, 25, 21));

    QSignalSpy up(&spin, &TSpinButton::UpClick);
    QSignalSpy down(&spin, &TSpinButton::DownClick);
    // Unequal click counts, one up and two down, would expose signals wired to the wrong arrow.
    spin.UpButton()->click();
    spin.DownButton()->click();
    spin.DownButton()->click();
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);
}

TEST(TSpinButtonTest, glyphsAreBlackTrianglesOnOlive)
{
    const QColor olive(127, 127, 0);
    for (const bool up : {true, false}) {
        const QImage glyph = TSpinButton::ArrowGlyph(up);
        ASSERT_EQ(glyph.size(), QSize(9, 6));
        QList<int> widths;
        for (int y = 0; y < 6; ++y) {
            int black = 0;
            for (int x = 0; x < 9; ++x) {
                const QColor c = glyph.pixelColor(x, y);
                EXPECT_TRUE(c == Qt::black || c == olive);
                if (c == Qt::black) {
                    ++black;
                    // Column x mirrors to 8 - x around the middle column 4, so black at 3 needs
                    // black at 5.
                    EXPECT_EQ(glyph.pixelColor(8 - x, y), Qt::black) << "centred";
                }
            }
            if (black) widths.append(black);
        }
        EXPECT_EQ(widths, up ? QList<int>({1, 3, 5, 7}) : QList<int>({7, 5, 3, 1}));
    }
}

// A disabled arrow, as drawn on screen: the triangle in grey, with a white
// copy one pixel down and to the right showing where the grey does not
// cover it.
TEST(TSpinButtonTest, aDisabledArrowIsDrawnEmbossed)
{
    TSpinButton spin;
    spin.setGeometry(0, 0, 25, 41);
    spin.setEnabled(false);
    const QColor grey(128, 128, 128);
    for (QToolButton* arrow : {spin.UpButton(), spin.DownButton()}) {
        SCOPED_TRACE(arrow->objectName().toStdString());
        const QImage shown = arrow->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage glyph = TSpinButton::ArrowGlyph(arrow == spin.UpButton());
        // Where the glyph lies: the top-left of the grey pixels inside the
        // bevel, less the glyph's own margin.
        QRect greys;
        // Two pixels are skipped on each side so that grey in the bevel cannot stretch the
        // rectangle and shift the origin.
        for (int y = 2; y < shown.height() - 2; ++y)
            for (int x = 2; x < shown.width() - 2; ++x)
                if (shown.pixelColor(x, y) == grey) greys |= QRect(x, y, 1, 1);
        ASSERT_FALSE(greys.isNull()) << "no grey glyph";
        // The widest black row is 7 of 9 pixels, so black starts at column 1: grey first met at
        // (8, 9) puts the glyph's corner at (7, 8).
        const QPoint origin = greys.topLeft() - QPoint(1, 1);
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const bool drawn = glyph.pixelColor(x, y) == Qt::black;
                // The white copy of pixel (x - 1, y - 1) lands on (x, y). The first row and column
                // have no such neighbour, and the check keeps the lookup inside the image.
                const bool underDrawn = x > 0 && y > 0 && glyph.pixelColor(x - 1, y - 1) == Qt::black;
                const QColor at = shown.pixelColor(origin + QPoint(x, y));
                if (drawn)
                    EXPECT_EQ(at, grey) << x << "," << y;
                else if (underDrawn)
                    EXPECT_EQ(at, QColor(Qt::white)) << x << "," << y;
                else
                    EXPECT_TRUE(at != grey && at != QColor(Qt::white)) << x << "," << y;
            }
        }
    }
}

TEST(TShapeTest, reportsAReleaseOnlyAfterAPressOnIt)
{
    TShape chip;
    chip.setGeometry(0, 0, 25, 33);
    chip.show();
    QSignalSpy released(&chip, &TShape::MouseUp);
    QTest::mouseRelease(&chip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 16));
    EXPECT_EQ(released.count(), 0);
    // This sends a press and then a release, so the release counts, here with the right button and
    // Shift held.
    QTest::mouseClick(&chip, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 4));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released[0][0].value<Qt::MouseButton>(), Qt::RightButton);
}

TEST(TShapeTest, aDisabledShapeGetsNoMouseEvents)
{
    QWidget table;
    auto* chip = new TShape(&table);
    chip->setGeometry(0, 0, 25, 33);
    chip->setEnabled(false);
    table.show();
    QSignalSpy released(chip, &TShape::MouseUp);
    QTest::mouseClick(chip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 16));
    EXPECT_EQ(released.count(), 0);
}

} // namespace
