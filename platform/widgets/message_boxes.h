#pragma once

#include <QString>

class QMessageBox;

namespace platform {

// Gives a message box its text as plain text, never read as markup: the
// text may carry what the player typed or the store held.
void SetPlainText(QMessageBox& box, const QString& text);

// A modal question with an information icon and the buttons "&Yes" (the
// default) and "&No" (pressed by Esc). Returns mrYes or mrNo.
int AskYesNo(const QString& caption, const QString& text);

// A modal one-line prompt with OK (the default) and Cancel. Returns the text
// as typed on OK and the empty text on Cancel or close. Takes up to
// kInputMaxLength UTF-16 units, and only whole characters.
constexpr int kInputMaxLength = 255;
QString InputBox(const QString& caption, const QString& prompt, const QString& initial = QString());

} // namespace platform
