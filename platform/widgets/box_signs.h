#pragma once

#include <QImage>

namespace platform {

// The message boxes' signs, 32 x 32 pixels of the era's sixteen colours on a
// transparent ground, the same whatever icon theme the desktop has: the
// information sign (a white speech balloon with a blue "i") and the error
// sign (a red disc with a white cross), each with a grey shadow.
QImage InformationSign();
QImage ErrorSign();

} // namespace platform
