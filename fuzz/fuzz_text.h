#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Arbitrary bytes as a text, the way either kind of caller hands one over:
// a first byte with its low bit clear takes the rest as UTF-8 (invalid
// sequences become U+FFFD), set as UTF-16 code units, lone surrogates and
// all.
inline QString TextFromBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return {};
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t restSize = size - 1;
    if ((data[0] & 1u) == 0) return QString::fromUtf8(rest, qsizetype(restSize));
    QString text;
    for (std::size_t i = 0; i + 1 < restSize; i += 2)
        text.append(QChar(char16_t(std::uint8_t(rest[i]) | std::uint8_t(rest[i + 1]) << 8)));
    return text;
}

} // namespace fuzz
