#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// The bitmap resource of that name, compiled into the program as
// "FOLDER/NAME.dib" (a folder such as ":/pictures") as a device-independent
// bitmap without file header. A name with a "/" or "." in it, or one with no
// such resource, yields nothing.
std::optional<QImage> LoadBitmapByName(const QString& folder, const QString& name);

// The raw stored bytes of a bitmap resource, or nothing.
std::optional<QByteArray> BitmapResourceBytes(const QString& folder, const QString& name);

// Decodes a device-independent bitmap without file header (an information
// header, an optional colour table, the pixels) with Qt's BMP reader, which
// reads it once the 14-byte file header is put in front. A bitmap of 8 bits
// a pixel or fewer keeps its indexes and colour table. Nothing when the data
// is not such a bitmap.
std::optional<QImage> DecodeDib(const QByteArray& dib);

} // namespace platform
