#include "platform/widgets/box_signs.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace platform {
namespace {

constexpr int kSize = 32;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kShadow = qRgb(128, 128, 128);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A picture drawn pixel by pixel: `inside` says whether a pixel belongs to
// the shape, and the shape gets a one-pixel black outline, its `fill`
// within, and a shadow two pixels down and to the right.
QImage Shape(const std::function<bool(int x, int y)>& inside, QRgb fill)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < kSize && y < kSize && inside(x, y); };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!in(x, y) && in(x - 2, y - 2)) image.setPixel(x, y, kShadow);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!in(x, y)) continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            image.setPixel(x, y, edge ? kBlack : fill);
        }
    return image;
}

bool InEllipse(int x, int y, double cx, double cy, double rx, double ry)
{
    const double dx = (x + 0.5 - cx) / rx;
    const double dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace

QImage InformationSign()
{
    // A balloon whose tail points down to the left.
    QImage sign = Shape(
        [](int x, int y) {
            if (InEllipse(x, y, 15.0, 12.0, 14.5, 11.5)) return true;
            // The tail: a wedge from the balloon's lower left down to (5, 29).
            return y >= 20 && y <= 29 && x >= 5 + (29 - y) / 3 && x <= 11 - (y - 20) * 6 / 9;
        },
        kWhite);
    // The "i": a dot and a stem with a foot.
    for (int y = 4; y <= 6; ++y)
        for (int x = 14; x <= 16; ++x)
            sign.setPixel(x, y, kBlue);
    for (int y = 9; y <= 18; ++y)
        for (int x = 14; x <= 16; ++x)
            sign.setPixel(x, y, kBlue);
    for (int x = 12; x <= 18; ++x)
        sign.setPixel(x, 19, kBlue);
    for (int x = 12; x <= 13; ++x)
        sign.setPixel(x, 9, kBlue);
    return sign;
}

QImage ErrorSign()
{
    QImage sign = Shape([](int x, int y) { return InEllipse(x, y, 15.0, 15.0, 14.5, 14.5); }, kRed);
    // The cross: two bars three pixels thick from corner to corner.
    for (int y = 8; y <= 21; ++y)
        for (int x = 8; x <= 21; ++x)
            if (std::abs(x - y) <= 1 || std::abs(x + y - 29) <= 1) sign.setPixel(x, y, kWhite);
    return sign;
}

} // namespace platform
