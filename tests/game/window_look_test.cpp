// What the player sees of texts in the real windows: stored pays shown whole
// in their edits, and captions that keep to their boxes.
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "platform/widgets/error_box.h"
#include "store/score_store.h"
#include "tests/game/table_fixture.h"

#include <QImage>

namespace {

class WindowLookTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ShowTable();
    }
};

// The pixels of an edit's text: every pixel of its inside that is not the
// edit's background, as a mask cropped to their bounding box.
QImage TextInk(platform::TEdit* edit)
{
    const QImage image = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb base = edit->palette().color(QPalette::Base).rgb();
    // Two pixels of frame on each side.
    QRect ink;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixel(x, y) != base) ink |= QRect(x, y, 1, 1);
    return ink.isNull() ? QImage() : image.copy(ink);
}

bool Contains(const QImage& image, const QImage& part)
{
    for (int y = 0; y + part.height() <= image.height(); ++y)
        for (int x = 0; x + part.width() <= image.width(); ++x)
            if (image.copy(x, y, part.width(), part.height()) == part) return true;
    return false;
}

// A stored pay longer than three characters: the edit shows its start, and
// the first four characters exactly as an edit with room to spare draws them.
TEST_F(WindowLookTest, aLongStoredPayShowsItsFirstFourCharactersWhole)
{
    const std::int32_t pays[] = {1000, 2147483647, -2147483647, 999};
    store::ScoreStore scores(*table->Registry);
    for (std::int32_t pay : pays) {
        const QString text = QString::number(pay);
        SCOPED_TRACE(text.toStdString());
        scores.WritePay(4, pay);
        platform::TEdit* edit = formPayOffTable->Pay(4);
        // The second load puts back the same text, as each activation does.
        for (int load = 1; load <= 2; ++load) {
            table->RetrieveValues();
            ASSERT_EQ(edit->text(), text);
            EXPECT_EQ(edit->cursorPosition(), 0) << "load " << load;
        }

        platform::TEdit wide;
        wide.setFont(edit->font());
        wide.setText(text.left(4));
        wide.resize(200, edit->height());
        const QImage expected = TextInk(&wide);
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(Contains(edit->grab().toImage().convertToFormat(QImage::Format_RGB32), expected))
            << "the edit does not show " << text.left(4).toStdString() << " whole";
    }
}

// Names and dollars texts from the store are shown as stored, never read as
// markup, in the High Scores rows and in the error box a bad one brings.
TEST_F(WindowLookTest, storedScoreTextsAreShownAsPlainText)
{
    store::ScoreStore scores(*table->Registry);
    scores.WriteScore(1, QStringLiteral("<b>Bold</b> {{100}}"));
    scores.WriteScore(2, QStringLiteral("Amy {{<u>}}"));
    platform::Guarded([this] { table->RetrieveValues(); });
    for (QLabel* label : {formScores->Name(1), formScores->Dollars(1)})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("<b>Bold</b> "));
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts[0], QStringLiteral("'<u>' is not a valid integer value."));
}

// A stored name far longer than its label (the store may hold any length)
// holds the whole name and shows exactly what a label shows of the name cut
// where the label ends: the same pixels in the label and in the dialog.
TEST_F(WindowLookTest, aNameFarLongerThanItsLabelShowsAsTheNameCutAtItsEnd)
{
    struct Case {
        const char* label;
        QString repeated;
    };
    // A right-to-left name is drawn from the label's right edge: its start
    // shows there.
    const Case cases[] = {
        {"latin", QStringLiteral("Zo\u00eb Smith-Jones ")},
        {"combiningMarks", QStringLiteral("e\u0301a\u0308\u0323 ")},
        {"rightToLeft", QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ")},
    };
    store::ScoreStore scores(*table->Registry);
    const auto dialogWith = [&](const QString& name) {
        scores.WriteScore(1, name + QStringLiteral(" {{100}}"));
        table->RetrieveValues();
        formScores->show();
        // The rows, above the buttons: the load handles events while the
        // store answers, and the dialog's activation among them may bring
        // the OK button's focus frame or not.
        const QImage image = formScores->grab(QRect(0, 0, formScores->width(), formScores->BitBtn1->y())).toImage();
        formScores->hide();
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString huge = c.repeated.repeated(1000000 / c.repeated.size());
        // 200 characters are far wider than the label.
        const QString cut = huge.left(200);
        const QImage shortDialog = dialogWith(cut);
        const QImage hugeDialog = dialogWith(huge);
        EXPECT_EQ(formScores->Name(1)->text(), huge + QLatin1Char(' '));
        EXPECT_TRUE(hugeDialog == shortDialog);

        // As a plain label draws the cut name.
        platform::TLabel plain(cut + QLatin1Char(' '), nullptr);
        plain.setFont(formScores->Name(1)->font());
        plain.setAlignment(formScores->Name(1)->alignment());
        plain.resize(formScores->Name(1)->size());
        EXPECT_TRUE(plain.grab().toImage() == formScores->Name(1)->grab().toImage());
    }
}

// Captions sized to their text take the size the layout gives them, and the
// text fits inside, clear of the next control.
struct CaptionCase {
    const char* label;
    QSize size;
    const char* neighbour;
};

void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.label;
}

class CaptionSizeTest : public WindowLookTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionSizeTest, anAutoSizedCaptionHasItsStatedSizeAndItsTextFits)
{
    const CaptionCase& c = GetParam();
    auto* label = table->findChild<platform::TLabel*>(QString::fromLatin1(c.label));
    auto* neighbour = table->findChild<QWidget*>(QString::fromLatin1(c.neighbour));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(neighbour, nullptr);
    EXPECT_EQ(label->size(), c.size);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_LE(label->fontMetrics().height(), label->height());
    EXPECT_LT(label->geometry().right(), neighbour->geometry().left());
}

INSTANTIATE_TEST_SUITE_P(Table, CaptionSizeTest,
                         ::testing::Values(CaptionCase{"Label4", {35, 13}, "Holder3"},
                                           CaptionCase{"Label5", {47, 16}, "CashLabel"},
                                           CaptionCase{"Label6", {56, 16}, "PayOffLabel"}),
                         [](const ::testing::TestParamInfo<CaptionCase>& param) {
                             return std::string(param.param.label);
                         });

} // namespace
