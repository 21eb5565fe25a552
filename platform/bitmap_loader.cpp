#include "platform/bitmap_loader.h"

#include <QFile>
#include <QResource>
#include <QtEndian>

#include <array>

namespace platform {

namespace {

// The resource path of a bitmap name; empty for a name that carries a path
// (a "/" or ".." could reach other resources).
QString BitmapPath(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'.')) return {};
    return folder + u'/' + name + QStringLiteral(".dib");
}

// One row's stored indexes mapped through `map` into `out`: 8, 4 (high half
// first) or 1 (high bit first) bits a pixel.
template <class Pixel> void MapRow(const uchar* src, int bits, int width, const std::array<Pixel, 256>& map, Pixel* out)
{
    switch (bits) {
    case 8:
        for (int x = 0; x < width; ++x)
            out[x] = map[src[x]];
        break;
    case 4:
        for (int x = 0; x + 1 < width; x += 2, ++src) {
            out[x] = map[*src >> 4];
            out[x + 1] = map[*src & 0x0F];
        }
        if (width % 2 == 1) out[width - 1] = map[*src >> 4];
        break;
    default:
        for (int x = 0; x < width; ++x)
            out[x] = map[(src[x / 8] >> (7 - x % 8)) & 1];
        break;
    }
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

std::optional<QImage> DecodeDib(const QByteArray& dib, DibPixels pixels)
{
    const auto* d = reinterpret_cast<const uchar*>(dib.constData());
    const qsizetype size = dib.size();
    if (size < 40 || qFromLittleEndian<quint32>(d) != 40) return std::nullopt;
    const qint32 width = qFromLittleEndian<qint32>(d + 4);
    const qint32 height = qFromLittleEndian<qint32>(d + 8);
    const quint16 planes = qFromLittleEndian<quint16>(d + 12);
    const quint16 bits = qFromLittleEndian<quint16>(d + 14);
    const quint32 compression = qFromLittleEndian<quint32>(d + 16);
    const quint32 used = qFromLittleEndian<quint32>(d + 32);
    if (width <= 0 || width > 4096 || height == 0 || height > 4096 || height < -4096 || planes != 1 ||
        compression != 0 || (bits != 1 && bits != 4 && bits != 8))
        return std::nullopt;
    const int colours = used ? int(used) : (1 << bits);
    if (colours > (1 << bits)) return std::nullopt;
    const qsizetype tableEnd = 40 + qsizetype(colours) * 4;
    const int rows = height < 0 ? -height : height;
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    if (size < tableEnd + stride * rows) return std::nullopt;

    // What each stored index stands for; one past the table reads as the
    // first entry, as an index and as a colour.
    std::array<uchar, 256> indexOf{};
    std::array<QRgb, 256> colourOf{};
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i) {
        const uchar* entry = d + 40 + i * 4;
        table.append(qRgb(entry[2], entry[1], entry[0]));
    }
    for (int i = 0; i < 256; ++i) {
        indexOf[std::size_t(i)] = uchar(i < colours ? i : 0);
        colourOf[std::size_t(i)] = table.at(indexOf[std::size_t(i)]);
    }
    const bool asColours = pixels == DibPixels::Colours;
    QImage image(width, rows, asColours ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (!asColours) image.setColorTable(table);
    for (int row = 0; row < rows; ++row) {
        const uchar* src = d + tableEnd + stride * row;
        uchar* dst = image.scanLine(height > 0 ? rows - 1 - row : row);
        if (asColours)
            MapRow(src, bits, width, colourOf, reinterpret_cast<QRgb*>(dst));
        else
            MapRow(src, bits, width, indexOf, dst);
    }
    return image;
}

} // namespace platform
