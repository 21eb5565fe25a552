// The error box shows its message as plain text, and a long message whole
// without laying it out as one wrapped paragraph.
#include "platform/widgets/error_box.h"
#include "platform/widgets/message_boxes.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace platform;
using testing_support::AnswerNextModal;

namespace {

struct ShownText {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// What a message box showed, read while it is up; then it is answered.
ShownText ReadMessageBox(const std::function<void()>& open)
{
    ShownText shown;
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = {box->text(), box->textFormat()};
        box->buttons().constFirst()->click();
    });
    open();
    return shown;
}

// Texts a player types into a pay edit or the store can hold.
const char* const kMarkup[] = {"<u>", "<b>bold</b>", "a &amp; b", "<img src=x>", "<!-- -->"};

TEST(ErrorBoxTextTest, markupInAMessageIsShownAsTyped)
{
    for (const char* typed : kMarkup) {
        SCOPED_TRACE(typed);
        const QString message = QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(typed));
        const ShownText shown = ReadMessageBox([&] { ShowErrorBox(message); });
        EXPECT_EQ(shown.format, Qt::PlainText);
        EXPECT_EQ(shown.text, message + u'.');
    }
}

TEST(ErrorBoxTextTest, theConfirmationBoxIsPlainTextToo)
{
    const ShownText shown = ReadMessageBox([] { AskYesNo(QStringLiteral("Information"), QStringLiteral("<u>x</u>")); });
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text, QStringLiteral("<u>x</u>"));
}

// A stored dollars text of a megabyte: the box shows all of it, in short
// lines of a view that scrolls, and no label holds it.
TEST(ErrorBoxTextTest, aHugeMessageIsShownWholeInShortLines)
{
    const QString message =
        QStringLiteral("'x {{") + QString(1'000'000, u'W') + QStringLiteral("}}' is not a valid integer value");
    QString shown;
    int longestLine = 0;
    qsizetype longestLabel = 0;
    AnswerNextModal([&](QWidget* modal) {
        auto* view = modal->findChild<QPlainTextEdit*>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::NoWrap);
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            longestLine = std::max(longestLine, int(block.length() - 1));
            shown += block.text();
        }
        for (const QLabel* label : modal->findChildren<QLabel*>())
            longestLabel = std::max(longestLabel, label->text().size());
        EXPECT_EQ(modal->windowTitle(), ApplicationTitle());
        modal->findChild<QPushButton*>()->click();
    });
    ShowErrorBox(message);
    EXPECT_EQ(shown, message + u'.');
    EXPECT_LE(longestLine, kErrorBoxLineLength);
    EXPECT_LT(longestLabel, 100);
}

// A message just below the length that takes the scrolling view, with a
// word of it all but the whole message long: the box keeps a readable width
// and shows every character, in words that fit its label.
TEST(ErrorBoxTextTest, aLongWordBelowTheLongMessageLengthBreaksToo)
{
    const char kinds[] = {'9', 'W', 'i'};
    for (const char kind : kinds) {
        for (const int length : {1980, kErrorBoxLongMessage - 1}) {
            SCOPED_TRACE(std::string(1, kind) + " " + std::to_string(length));
            const QString tail = QStringLiteral("' is not a valid integer value");
            const QString message = u'\'' + QString(length - 2 - tail.size(), QLatin1Char(kind)) + tail;
            ASSERT_EQ(message.size() + 1, length);
            QString shown;
            int widest = 0;
            int labelWidth = 0;
            int boxWidth = 0;
            AnswerNextModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                shown = label->text();
                // The label wraps between words itself; no word may be
                // wider than the label.
                for (const QString& line : shown.split(u'\n'))
                    for (const QString& word : line.split(u' '))
                        widest = std::max(widest, label->fontMetrics().horizontalAdvance(word));
                labelWidth = label->width();
                boxWidth = box->width();
                box->buttons().constFirst()->click();
            });
            ShowErrorBox(message);
            EXPECT_EQ(QString(shown).remove(u'\n'), message + u'.');
            EXPECT_LE(widest, labelWidth);
            EXPECT_LE(boxWidth, 2 * kErrorBoxWordWidth);
        }
    }
}

struct BreakCase {
    const char* name;
    QString text;
    int length;
    QString broken;
};

void PrintTo(const BreakCase& c, std::ostream* out)
{
    *out << c.name;
}

class BreakLongLinesTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakLongLinesTest, breaksOnlyWhereALineIsTooLong)
{
    EXPECT_EQ(BreakLongLines(GetParam().text, GetParam().length), GetParam().broken);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BreakLongLinesTest,
    ::testing::Values(BreakCase{"short", QStringLiteral("a b"), 5, QStringLiteral("a b")},
                      BreakCase{"exact", QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
                      BreakCase{"atBlank", QStringLiteral("ab cd ef"), 5, QStringLiteral("ab \ncd ef")},
                      BreakCase{"longWord", QStringLiteral("abcdefghij"), 4, QStringLiteral("abcd\nefgh\nij")},
                      BreakCase{"keepsBreaks", QStringLiteral("ab\ncdefg"), 3, QStringLiteral("ab\ncde\nfg")},
                      BreakCase{"empty", QString(), 3, QString()}),
    [](const ::testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.name); });

} // namespace
