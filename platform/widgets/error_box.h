#pragma once

#include "platform/exceptions.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QFontMetrics;
class QWidget;

namespace platform {

// The application's title, shown on the error box and on the task bar.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Shows the application error box: caption the title, the message with a
// full stop added, an error icon and one OK button. Modal; returns when the
// player has closed it.
// The text is plain, never markup. A word wider than kErrorBoxWordWidth
// pixels is broken into lines no wider, so that no message makes the box
// wider than that. A message longer than kErrorBoxLongMessage characters is
// shown whole in a scrollable, selectable view, in lines of at most
// kErrorBoxLineLength characters.
void ShowErrorBox(const QString& message);
// Whether `window` is an error box (they are modal, like the dialogs).
bool IsErrorBox(const QWidget* window);
constexpr int kErrorBoxLongMessage = 2000;
constexpr int kErrorBoxLineLength = 80;
constexpr int kErrorBoxWordWidth = 400;

// Breaks every word (a run of characters without white space) of `text`
// that `metrics` draws wider than `width` pixels into lines no wider, never
// inside a character. It only inserts line breaks.
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int width);

// Breaks every line of `text` longer than `lineLength` characters after its
// last blank within that length, or within a longer word. It only inserts
// line breaks: every character of `text` stays, in order.
QString BreakLongLines(const QString& text, int lineLength);

// Lets a test see every error box instead of a real one. Empty restores
// the real box.
void SetErrorBoxHook(std::function<void(const QString& text)> hook);

// Runs one event handler. An exception that escapes it ends the handler and
// is shown in the error box; the program goes on. Every event binding goes
// through here so that no exception ever unwinds through Qt's frames.
template <class F> void Guarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (const Exception& e) {
        ShowErrorBox(e.Message());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

// Binds a signal of `sender` to a handler `method(Sender, args...)` of
// `receiver`, called through Guarded. The handler receives the sender as
// its first argument, like every event handler of the program. `admit` is
// asked first, on every signal: when it returns false the signal is dropped
// and the handler does not run.
template <class Sender, class Signal, class Receiver, class Admit, class... Args>
QMetaObject::Connection Bind(Sender* sender, Signal signal, Receiver* receiver,
                             void (Receiver::*method)(QObject*, Args...), Admit admit)
{
    return QObject::connect(sender, signal, receiver, [sender, receiver, method, admit](Args... args) {
        if (!admit()) return;
        Guarded([&] { (receiver->*method)(sender, args...); });
    });
}

// Binds as above; every signal reaches the handler.
template <class Sender, class Signal, class Receiver, class... Args>
QMetaObject::Connection Bind(Sender* sender, Signal signal, Receiver* receiver,
                             void (Receiver::*method)(QObject*, Args...))
{
    return Bind(sender, signal, receiver, method, [] { return true; });
}

} // namespace platform
