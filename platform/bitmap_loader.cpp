#include "platform/bitmap_loader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QResource>
#include <QtEndian>

#include <limits>

namespace platform {

namespace {

// "BM", the file's size, two reserved words and where the pixels start.
constexpr qsizetype kFileHeaderSize = 14;

// The resource path of a bitmap name; empty for a name that carries a path
// (a "/" or ".." could reach other resources).
QString BitmapPath(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'.')) return {};
    return folder + u'/' + name + QStringLiteral(".dib");
}

} // namespace

std::optional<QByteArray> BitmapResourceBytes(const QString& folder, const QString& name)
{
    const QString path = BitmapPath(folder, name);
    if (path.isEmpty()) return std::nullopt;
    // A picture stored uncompressed is used where it lies in the program,
    // without the copy a read makes; anything else (a folder has no data)
    // is left to the file.
    const QResource resource(path);
    if (resource.isValid() && resource.data() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

std::optional<QImage> LoadBitmapByName(const QString& folder, const QString& name)
{
    const std::optional<QByteArray> bytes = BitmapResourceBytes(folder, name);
    if (!bytes) return std::nullopt;
    return DecodeDib(*bytes);
}

std::optional<QImage> DecodeDib(const QByteArray& dib)
{
    if (dib.size() < 40) return std::nullopt;
    // The file header says where the pixels start: after the information
    // header, the three colour masks that a 40-byte header with bit-field
    // compression has, and the colour table (as many colours as the header
    // says it uses, or all that its depth can index).
    const auto* d = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    const quint16 bits = qFromLittleEndian<quint16>(d + 14);
    const quint32 compression = qFromLittleEndian<quint32>(d + 16);
    const quint32 used = qFromLittleEndian<quint32>(d + 32);
    constexpr quint32 kBitFields = 3;
    const qint64 masks = compression == kBitFields && headerSize == 40 ? 12 : 0;
    const qint64 colours = used ? qint64(used) : bits <= 8 ? qint64(1) << bits : 0;
    const qint64 fileSize = kFileHeaderSize + dib.size();
    const qint64 pixelsAt = kFileHeaderSize + qint64(headerSize) + masks + 4 * colours;
    if (pixelsAt > fileSize || fileSize > qint64(std::numeric_limits<quint32>::max())) return std::nullopt;

    QByteArray file(kFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileSize), file.data() + 2);
    qToLittleEndian<quint32>(quint32(pixelsAt), file.data() + 10);
    file.append(dib);
    QBuffer buffer(&file);
    // Told the format and not to guess, the reader asks none of the image
    // format plugins first (which loads them all).
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) return std::nullopt;
    return image;
}

} // namespace platform
