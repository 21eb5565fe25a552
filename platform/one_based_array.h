#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// A fixed number of 32-bit whole numbers indexed 1..N rather than from 0;
// an index out of range throws std::out_of_range.
template <int N> class OneBasedArray {
public:
    static constexpr int kSize = N;

    std::int32_t& operator[](int index) { return values_.at(std::size_t(index - 1)); }
    std::int32_t operator[](int index) const { return values_.at(std::size_t(index - 1)); }
    void Fill(std::int32_t value) { values_.fill(value); }

private:
    std::array<std::int32_t, N> values_{};
};

} // namespace platform
