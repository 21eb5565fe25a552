// Placeholder artwork: the common frame on white faces and blue backs.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <array>
#include <cstdio>

namespace {
constexpr int W = 71, H = 95;
using Pixels = std::array<std::array<int, W>, H>;

void Put32(QByteArray& b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); }
void Put16(QByteArray& b, quint16 v) { for (int i = 0; i < 2; ++i) b.append(char((v >> (8 * i)) & 0xFF)); }

const int kPalette[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

QByteArray Dib(const Pixels& p)
{
    QByteArray b;
    Put32(b, 40); Put32(b, W); Put32(b, H); Put16(b, 1); Put16(b, 4); Put32(b, 0); Put32(b, 3420);
    Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, 0);
    for (const auto& c : kPalette) { b.append(char(c[2])); b.append(char(c[1])); b.append(char(c[0])); b.append('\0'); }
    for (int y = H - 1; y >= 0; --y) {
        for (int x = 0; x < 72; x += 2) {
            const int hi = p[y][x];
            const int lo = x + 1 < W ? p[y][x + 1] : 0;
            b.append(char((hi << 4) | lo));
        }
    }
    return b;
}

Pixels Card(int fill)
{
    Pixels p;
    for (auto& row : p) row.fill(fill);
    for (int x = 0; x < W; ++x) { p[0][x] = 0; p[H - 1][x] = 0; }
    for (int y = 0; y < H; ++y) { p[y][0] = 0; p[y][W - 1] = 0; }
    for (int cx : {0, W - 1}) for (int cy : {0, H - 1}) {
        const int dx = cx == 0 ? 1 : -1, dy = cy == 0 ? 1 : -1;
        p[cy][cx] = 8; p[cy][cx + dx] = 8; p[cy + dy][cx] = 8; p[cy + dy][cx + dx] = 0;
    }
    return p;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) { std::fprintf(stderr, "usage: pelloway-make-cards OUTDIR\n"); return 2; }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const char* ranks = "A23456789TJQK";
    const char* suits = "CDHS";
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r)
            if (!Write(out + QStringLiteral("/%1%2.dib").arg(QChar::fromLatin1(ranks[r])).arg(QChar::fromLatin1(suits[s])),
                       Dib(Card(15))))
                return 1;
    for (int d = 1; d <= 10; ++d)
        if (!Write(out + QStringLiteral("/BACK%1.dib").arg(d), Dib(Card(4)))) return 1;
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(qRgb(255, 0, 0));
    return icon.save(out + QStringLiteral("/icon.png")) ? 0 : 1;
}
