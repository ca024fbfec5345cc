// Little-endian byte building for the formats written by hand.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace fw::imaging {

struct Bytes {
    std::vector<uint8_t> data;

    void u8(unsigned v) { data.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void zeros(size_t n) { data.insert(data.end(), n, 0); }
    void append(const uint8_t* p, size_t n) { data.insert(data.end(), p, p + n); }
    void text(std::string_view s) { data.insert(data.end(), s.begin(), s.end()); }
    size_t size() const { return data.size(); }
    // Overwrites a 32-bit value written earlier (sizes known only at the end).
    void put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
};

}  // namespace fw::imaging
