#include "platform/widgets/error_box.h"

#include "platform/widgets/dialog_window.h"
#include "platform/widgets/message_boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {
namespace {

// The object name of every error box.
const QString kErrorBoxName = QStringLiteral("ErrorBox");

QString& Title()
{
    static QString title;
    return title;
}

std::function<void(const QString&)>& Hook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// A long message in the box's word-wrapped label would be laid out whole
// before the box appears, which takes seconds for a megabyte of text.
void ShowLongErrorBox(const QString& text)
{
    QDialog box(BoxOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setObjectName(kErrorBoxName);
    KeepBoxWindow(&box);
    box.setWindowTitle(ApplicationTitle());
    auto* icon = new QLabel(&box);
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("ErrorText"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setPlainText(BreakLongLines(text, kErrorBoxLineLength));
    view->setFixedSize(view->fontMetrics().averageCharWidth() * (kErrorBoxLineLength + 4),
                       view->fontMetrics().lineSpacing() * 12);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(view);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    box.setFixedSize(box.sizeHint());
    ExecBox(&box);
}

} // namespace

void SetApplicationTitle(const QString& title)
{
    Title() = title;
}

QString ApplicationTitle()
{
    return Title();
}

void SetErrorBoxHook(std::function<void(const QString& text)> hook)
{
    Hook() = std::move(hook);
}

QString BreakLongLines(const QString& text, int lineLength)
{
    QString broken;
    broken.reserve(text.size() + text.size() / lineLength + 1);
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        // Look for the line's end no further than one line length ahead.
        const qsizetype newline = QStringView(text).mid(lineStart, lineLength + 1).indexOf(u'\n');
        const qsizetype end = newline >= 0 ? lineStart + newline : std::min(text.size(), lineStart + lineLength + 1);
        if (end - lineStart <= lineLength) {
            broken += QStringView(text).mid(lineStart, end - lineStart + (end < text.size() ? 1 : 0));
            lineStart = end + 1;
            continue;
        }
        // Break after the last blank within the line's length, or in the
        // middle of a word longer than a line.
        const qsizetype blank = QStringView(text).mid(lineStart, lineLength).lastIndexOf(u' ');
        const qsizetype cut = lineStart + (blank > 0 ? blank + 1 : lineLength);
        broken += QStringView(text).mid(lineStart, cut - lineStart);
        broken += u'\n';
        lineStart = cut;
    }
    return broken;
}

QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int width)
{
    QString broken;
    broken.reserve(text.size() + text.size() / 16);
    int word = 0; // the width of the word so far on its line
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1; end = characters.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        if (character.front().isSpace()) {
            word = 0;
        } else {
            const int advance = metrics.horizontalAdvance(character);
            if (word > 0 && word + advance > width) {
                broken += u'\n';
                word = 0;
            }
            word += advance;
        }
        broken += character;
    }
    return broken;
}

bool IsErrorBox(const QWidget* window)
{
    return window && window->objectName() == kErrorBoxName;
}

void ShowErrorBox(const QString& message)
{
    QString text = message;
    if (!text.endsWith(u'.')) text += u'.';
    if (Hook()) {
        Hook()(text);
        return;
    }
    if (text.size() > kErrorBoxLongMessage) {
        ShowLongErrorBox(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), QString(), QMessageBox::Ok, BoxOwner());
    box.setObjectName(kErrorBoxName);
    KeepBoxWindow(&box);
    // The box's label breaks lines only between words, and a word wider
    // than the screen would make the box as wide and be cut off.
    SetPlainText(box, BreakLongWords(text, QFontMetrics(box.font()), kErrorBoxWordWidth));
    ExecBox(&box);
}

} // namespace platform
