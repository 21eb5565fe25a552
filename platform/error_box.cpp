/*
 * Reports an error text to the player in a modal box, or to a hook when one is set. The title and
 * the hook live in function-local statics, made at first use, so they can be set before any box is
 * shown.
 */
#include "error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {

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

void ShowErrorBox(const QString& message)
{
    QString text = message;
    if (!text.endsWith(u'.')) text += u'.';
    // The hook gets the text with its full stop already added; an empty hook brings the box back.
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

} // namespace platform
