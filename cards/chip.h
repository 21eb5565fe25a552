#pragma once

class QString;
class QWidget;

namespace platform {
class TShape;
}

// A chip as the table and the dialogs show it: a red circle with a maroon
// rim two pixels wide, in a 25 x 33 box at (left, top).
platform::TShape* MakeChip(QWidget* parent, const QString& name, int left, int top);
