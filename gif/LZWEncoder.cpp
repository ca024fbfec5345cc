#include "gif/LZWEncoder.h"

#include "gif/GIFStream.h"
#include "gif/GIFTypes.h"

#include <cstring>

namespace fw::gif {

namespace {

// Open-addressing string table: a slot holds (key << 12) | code, and is empty
// while its upper 20 bits are all ones. Keys are (prefix << 8) | pixel with
// prefix <= 4094, so no key looks empty.
constexpr int HashSize = 8009;
constexpr uint32_t EmptyKey = 0xFFFFF;
constexpr int MaxBits = 12;
constexpr int LastFreeEntry = 4095;  // reaching it resets instead of assigning

inline int nextSlot(int h)
{
    if (h == 0)
        return HashSize - 1;
    const int d = 2 * h - HashSize;
    return d >= 0 ? d : 2 * h;
}

class TLZWEncoder {
public:
    TLZWEncoder(TStream& stream, int bitsPerPixel) : stream_(stream)
    {
        bitsPerPixel_ = bitsPerPixel < 2 ? 2 : bitsPerPixel;
        initialCodeBits_ = bitsPerPixel_ + 1;
        codeBits_ = initialCodeBits_;
        maxCode_ = (1 << codeBits_) - 1;
        clearCode_ = 1 << bitsPerPixel_;
        endCode_ = clearCode_ + 1;
    }

    void Encode(int colorLimit, const uint8_t* pixels, size_t count)
    {
        stream_.WriteByte(uint8_t(bitsPerPixel_));
        if (pixels && count > 0)
            compress(colorLimit, pixels, count);
        emit(endCode_);
        flushBlock();
        stream_.WriteByte(0);
    }

private:
    void reset()
    {
        clearFlag_ = true;
        emit(clearCode_);
        std::memset(table_, 0xFF, sizeof table_);
        freeEntry_ = clearCode_ + 2;
    }

    static void checkPixel(unsigned p, unsigned limit)
    {
        if (p >= limit)
            throw GIFException(msg::ColorNotInTable);
    }

    void compress(int colorLimit, const uint8_t* pixels, size_t count)
    {
        const unsigned limit = colorLimit < 0 ? 0 : unsigned(colorLimit);
        reset();
        unsigned prefix = pixels[0];
        checkPixel(prefix, limit);
        for (size_t i = 1; i < count; ++i) {
            const unsigned p = pixels[i];
            checkPixel(p, limit);
            const uint32_t key = (prefix << 8) | p;
            int h = int((key ^ (key >> 4)) % HashSize);
            for (;;) {
                const uint32_t slot = table_[h];
                if ((slot >> 12) == key) {
                    prefix = slot & 0xFFF;
                    goto found;
                }
                if ((slot >> 12) == EmptyKey)
                    break;
                h = nextSlot(h);
            }
            emit(prefix);
            prefix = p;
            if (freeEntry_ >= LastFreeEntry) {
                reset();
            } else {
                // The lookup stopped at the first empty slot of the key's
                // probe sequence, which is where insertion belongs.
                table_[h] = (key << 12) | unsigned(freeEntry_);
                ++freeEntry_;
            }
        found:;
        }
        emit(prefix);
    }

    void emit(unsigned code)
    {
        bucket_ |= uint64_t(code) << bucketBits_;
        bucketBits_ += codeBits_;
        while (bucketBits_ >= 8) {
            put(uint8_t(bucket_));
            bucket_ >>= 8;
            bucketBits_ -= 8;
        }
        if (int(code) == endCode_ && bucketBits_ > 0) {
            put(uint8_t(bucket_));
            bucket_ = 0;
            bucketBits_ = 0;
        }
        if (clearFlag_) {
            codeBits_ = initialCodeBits_;
            maxCode_ = (1 << codeBits_) - 1;
            clearFlag_ = false;
        } else if (freeEntry_ > maxCode_) {
            ++codeBits_;
            maxCode_ = codeBits_ == MaxBits ? 1 << MaxBits : (1 << codeBits_) - 1;
        }
    }

    void put(uint8_t b)
    {
        block_[fill_++] = b;
        if (fill_ == 256) {
            block_[0] = 255;
            stream_.Write(block_, 256);
            fill_ = 1;
        }
    }

    void flushBlock()
    {
        if (fill_ > 1) {
            block_[0] = uint8_t(fill_ - 1);
            stream_.Write(block_, size_t(fill_));
            fill_ = 1;
        }
    }

    TStream& stream_;
    int bitsPerPixel_, initialCodeBits_, codeBits_, maxCode_, clearCode_, endCode_;
    int freeEntry_ = 0;
    bool clearFlag_ = false;
    uint64_t bucket_ = 0;
    int bucketBits_ = 0;
    uint8_t block_[256];
    int fill_ = 1;
    uint32_t table_[HashSize];
};

}  // namespace

void EncodeImageData(TStream& stream, int bitsPerPixel, int colorLimit, const uint8_t* pixels, int width,
                     int height)
{
    const size_t count = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    TLZWEncoder(stream, bitsPerPixel).Encode(colorLimit, pixels, count);
}

}  // namespace fw::gif
