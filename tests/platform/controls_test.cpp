#include "controls.h"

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
    edit.setText(QStringLiteral("1000"));
    EXPECT_EQ(edit.text(), QStringLiteral("1000"));

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("12345"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));

    // Deleting from a longer text is allowed; lengthening it is not.
    edit.setText(QStringLiteral("1000"));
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
                    EXPECT_EQ(glyph.pixelColor(8 - x, y), Qt::black) << "centred";
                }
            }
            if (black) widths.append(black);
        }
        EXPECT_EQ(widths, up ? QList<int>({1, 3, 5, 7}) : QList<int>({7, 5, 3, 1}));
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
