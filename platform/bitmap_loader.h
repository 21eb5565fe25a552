#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// The bitmap resource of that name ("AC", "BACK10" ...), compiled into the
// program under ":/cards/NAME.dib" as a device-independent bitmap without
// file header. Any other name yields nothing.
std::optional<QImage> LoadBitmapByName(const QString& name);

// Whether LoadBitmapByName finds a resource of that name (without decoding it).
bool HasBitmap(const QString& name);

// The raw stored bytes of a bitmap resource, or nothing.
std::optional<QByteArray> BitmapResourceBytes(const QString& name);

// Decodes a device-independent bitmap without file header (a 40-byte
// information header, an optional colour table, the pixels). Nothing when
// the data is not such a bitmap.
std::optional<QImage> DecodeDib(const QByteArray& dib);

} // namespace platform
