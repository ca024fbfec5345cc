#include "gif/LZWEncoder.h"

#include "gif/GIFStream.h"
#include "gif/GIFTypes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace fw::gif {

namespace {

// The string table maps (prefix code, pixel) to the code of that string. A
// slot holds (key << 12) | code, key = (prefix << 8) | pixel, and is empty
// while its upper 20 bits are all ones; prefix never exceeds 4094, so no key
// looks empty. Which strings are in the table, and their codes, is all the
// output depends on; the table is a power of two with a multiplicative hash
// and linear probing because at under a quarter full its lookups rarely
// collide, and collisions are the mispredicted branches that bound the speed.
constexpr int TableBits = 14;
constexpr uint32_t TableMask = (1u << TableBits) - 1;
constexpr uint32_t EmptyKey = 0xFFFFF;
constexpr int MaxBits = 12;
constexpr int LastFreeEntry = 4095;  // reaching it resets instead of assigning

inline uint32_t startSlot(uint32_t key)
{
    return (key * 2654435761u) >> (32 - TableBits);
}

// For each colour index, the other indices close enough to stand in for it,
// nearest first.
class NearColors {
public:
    explicit NearColors(const TLossyColors& lossy)
    {
        const int n = std::clamp(lossy.ColorCount, 0, 256);
        const double bound = LossyColorBound(lossy.Strength);
        const double bound2 = bound * bound;
        std::vector<std::pair<int, int>> near;
        for (int a = 0; a < 256; ++a) {
            begin_[size_t(a)] = uint32_t(list_.size());
            near.clear();
            for (int b = 0; a < n && a != lossy.TransparentIndex && b < n; ++b) {
                if (b == a || b == lossy.TransparentIndex)
                    continue;
                const Rgb x = lossy.Colors[a], y = lossy.Colors[b];
                const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
                const int d2 = dr * dr + dg * dg + db * db;
                if (d2 <= bound2)
                    near.emplace_back(d2, b);
            }
            std::stable_sort(near.begin(), near.end());
            for (const auto& [d2, b] : near)
                list_.push_back(uint8_t(b));
        }
        begin_[256] = uint32_t(list_.size());
    }

    const uint8_t* begin(unsigned index) const { return list_.data() + begin_[index]; }
    const uint8_t* end(unsigned index) const { return list_.data() + begin_[index + 1]; }

private:
    std::array<uint32_t, 257> begin_{};
    std::vector<uint8_t> list_;
};

// The encoder keeps its whole state in locals while it runs, so the hot loop
// stays in registers; codes are packed into one buffer and cut into
// 255-byte sub-blocks afterwards, which gives the stream the same bytes as
// packing block by block.
class TLZWEncoder {
public:
    explicit TLZWEncoder(int bitsPerPixel)
    {
        bitsPerPixel_ = bitsPerPixel < 2 ? 2 : bitsPerPixel;
        initialCodeBits_ = bitsPerPixel_ + 1;
        clearCode_ = 1u << bitsPerPixel_;
        endCode_ = clearCode_ + 1;
    }

    int MinimumCodeSize() const { return bitsPerPixel_; }

    // The packed code stream of the pixels (just the end code for none).
    // With `near`, a string the table lacks is looked for again with each
    // stand-in for its last pixel before the run ends.
    template <bool Lossy>
    std::vector<uint8_t> Compress(const uint8_t* pixels, size_t count, const NearColors* near)
    {
        // At most one code of 12 bits per pixel, plus clears, end and slack
        // for the 4-byte stores.
        std::vector<uint8_t> out(count + count / 2 + count / 1024 + 64);
        uint8_t* dst = out.data();
        uint64_t bucket = 0;
        int bits = 0;
        int codeBits = initialCodeBits_;
        int maxCode = (1 << codeBits) - 1;
        int freeEntry = int(clearCode_) + 2;

        // Adds a code of `width` bits (code and width 0 add nothing) and
        // stores whole 32-bit words, without branching on either.
        auto put = [&](unsigned code, int width) {
            bucket |= uint64_t(code) << bits;
            bits += width;
            const int full = bits >= 32;
            const auto word = uint32_t(bucket);
            const uint8_t le[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
            std::memcpy(dst, le, 4);
            dst += 4 * full;
            bucket >>= 32 * full;
            bits -= 32 * full;
        };
        // After a code is written the width grows once the next code to
        // assign no longer fits (4096 marks the 12-bit ceiling).
        auto grow = [&] {
            if (freeEntry > maxCode) {
                ++codeBits;
                maxCode = codeBits == MaxBits ? 1 << MaxBits : (1 << codeBits) - 1;
            }
        };
        // The clear code, written at the current width; then back to the
        // initial width with an empty table.
        auto reset = [&] {
            put(clearCode_, codeBits);
            codeBits = initialCodeBits_;
            maxCode = (1 << codeBits) - 1;
            std::memset(table_.get(), 0xFF, sizeof(uint32_t) << TableBits);
            freeEntry = int(clearCode_) + 2;
        };

        if (count > 0) {
            uint32_t* const table = table_.get();
            reset();
            unsigned prefix = pixels[0];
            for (size_t i = 1; i < count; ++i) {
                const unsigned p = pixels[i];
                const uint32_t key = (prefix << 8) | p;
                uint32_t h = startSlot(key);
                uint32_t slot = table[h];
                while ((slot >> 12) != key && (slot >> 12) != EmptyKey) {
                    h = (h + 1) & TableMask;
                    slot = table[h];
                }
                // Found or not is as good as random on real pictures, so both
                // outcomes run without a branch: a miss writes the prefix
                // code and takes the empty slot the lookup stopped at; a hit
                // writes nothing and stores its slot back unchanged.
                bool miss = (slot >> 12) != key;
                if constexpr (Lossy) {
                    for (const uint8_t* c = near->begin(p); miss && c != near->end(p); ++c) {
                        const uint32_t nearKey = (prefix << 8) | *c;
                        uint32_t nh = startSlot(nearKey);
                        while ((table[nh] >> 12) != nearKey && (table[nh] >> 12) != EmptyKey)
                            nh = (nh + 1) & TableMask;
                        if ((table[nh] >> 12) == nearKey) {
                            miss = false;
                            h = nh;
                            slot = table[nh];
                        }
                    }
                }
                put(miss ? prefix : 0, miss ? codeBits : 0);
                prefix = miss ? p : slot & 0xFFF;
                if (miss && (freeEntry > maxCode || freeEntry >= LastFreeEntry)) {
                    grow();
                    if (freeEntry >= LastFreeEntry) {
                        reset();
                        continue;
                    }
                }
                table[h] = miss ? (key << 12) | unsigned(freeEntry) : slot;
                freeEntry += miss;
            }
            put(prefix, codeBits);
            grow();
        }
        put(endCode_, codeBits);
        // The last bits, with zero high bits, as whole bytes.
        for (; bits > 0; bits -= 8, bucket >>= 8)
            *dst++ = uint8_t(bucket);
        out.resize(size_t(dst - out.data()));
        return out;
    }

private:
    int bitsPerPixel_, initialCodeBits_;
    unsigned clearCode_, endCode_;
    std::unique_ptr<uint32_t[]> table_ = std::make_unique<uint32_t[]>(size_t(1) << TableBits);
};

void writeSubBlocks(TStream& stream, const std::vector<uint8_t>& data)
{
    uint8_t block[256];
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        block[0] = uint8_t(n);
        std::memcpy(block + 1, data.data() + at, n);
        stream.Write(block, n + 1);
    }
}

}  // namespace

double LossyColorBound(int strength)
{
    // 200 lets a colour stand in for one about a quarter of the grey scale away.
    return std::clamp(strength, 0, MaxLossyStrength) * 0.3;
}

void EncodeImageData(TStream& stream, int bitsPerPixel, int colorLimit, const uint8_t* pixels, int width,
                     int height, const TLossyColors& lossy)
{
    const size_t count = pixels && width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    TLZWEncoder encoder(bitsPerPixel);
    stream.WriteByte(uint8_t(encoder.MinimumCodeSize()));
    // Every pixel is checked before any code is written.
    if (count > 0 && *std::max_element(pixels, pixels + count) >= std::max(colorLimit, 0))
        throw GIFException(msg::ColorNotInTable);
    if (lossy.Strength > 0 && lossy.Colors) {
        const NearColors near(lossy);
        writeSubBlocks(stream, encoder.Compress<true>(pixels, count, &near));
    } else {
        writeSubBlocks(stream, encoder.Compress<false>(pixels, count, nullptr));
    }
    stream.WriteByte(0);
}

}  // namespace fw::gif
