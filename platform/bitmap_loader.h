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

// How a decoded bitmap holds its pixels: as indexes into its colour table,
// as the bitmap stores them, or as the colours themselves, which a painter
// copies as they are instead of converting every pixel at every paint.
enum class DibPixels { Indexes, Colours };

// Decodes a device-independent bitmap without file header (a 40-byte
// information header, an optional colour table, the pixels). Nothing when
// the data is not such a bitmap.
std::optional<QImage> DecodeDib(const QByteArray& dib, DibPixels pixels = DibPixels::Indexes);

} // namespace platform
