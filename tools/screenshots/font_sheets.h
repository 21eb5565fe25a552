#pragma once

#include <QImage>
#include <QList>

// A contact sheet of each of the game's faces: its name, every character
// it draws in a grid of sixteen a row, and a sample line, black on white,
// at the screen's scale.
struct FontSheet {
    QString name; // "font-sans-11-regular.png"
    QImage picture;
};
QList<FontSheet> DrawFontSheets(qreal scale);
