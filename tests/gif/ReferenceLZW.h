// The GIF LZW encoder written plainly, step for step as the format's choices
// are laid down: an 8009-slot table with the doubling probe sequence, a code
// at a time into a bit bucket, a byte at a time into a 255-byte block. The
// engine's encoder is built for speed; its bytes must equal these.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace fw::gif::test {

// One object encodes one image, since out_, fill_ and bucket_ get their starting values at
// construction and not in Encode(). Codes pass from Encode() to emit(), which packs their bits,
// and on to byte(), which cuts the stream into blocks.
class ReferenceLZW {
public:
    std::vector<uint8_t> Encode(int bitsPerPixel, const std::vector<uint8_t>& pixels)
    {
        bpp_ = bitsPerPixel < 2 ? 2 : bitsPerPixel;
        out_.push_back(uint8_t(bpp_));
        initialBits_ = bpp_ + 1;
        codeBits_ = initialBits_;
        maxCode_ = (1 << codeBits_) - 1;
        clear_ = 1 << bpp_;
        end_ = clear_ + 1;
        if (!pixels.empty()) {
            reset();
            int prefix = pixels[0];
            for (size_t i = 1; i < pixels.size(); ++i) {
                const int p = pixels[i];
                // A prefix fits in 12 bits, so the key fits in 20 and shares a 32-bit slot with
                // its 12-bit code.
                const uint32_t key = (uint32_t(prefix) << 8) | uint32_t(p);
                int h = int((key ^ (key >> 4)) % 8009);
                for (;;) {
                    // 0xFFFFF marks a free slot. No real key equals it: that would take prefix
                    // 4095, and stored codes stop at 4094.
                    if ((table_[h] >> 12) == key || (table_[h] >> 12) == 0xFFFFF)
                        break;
                    // h doubles modulo 8009, so 5000 goes to 1991. Doubling would leave 0 where it
                    // is, hence the jump to 8008.
                    h = h == 0 ? 8008 : (2 * h - 8009 >= 0 ? 2 * h - 8009 : 2 * h);
                }
                if ((table_[h] >> 12) == key) {
                    prefix = int(table_[h] & 0xFFF);
                    continue;
                }
                emit(prefix);
                prefix = p;
                if (freeEntry_ >= 4095) {
                    reset();
                } else {
                    table_[h] = (key << 12) | uint32_t(freeEntry_);
                    ++freeEntry_;
                }
            }
            emit(prefix);
        }
        emit(end_);
        if (fill_ > 1) {
            block_[0] = uint8_t(fill_ - 1);
            out_.insert(out_.end(), block_, block_ + fill_);
        }
        out_.push_back(0);
        return out_;
    }

private:
    void reset()
    {
        clearFlag_ = true;
        // The clear code still goes out at the old width; emit() returns to initialBits_ only
        // after packing it.
        emit(clear_);
        std::memset(table_, 0xFF, sizeof table_);
        freeEntry_ = clear_ + 2;
    }

    void emit(int code)
    {
        bucket_ |= uint32_t(code) << bucketBits_;
        bucketBits_ += codeBits_;
        while (bucketBits_ >= 8) {
            byte(uint8_t(bucket_));
            bucket_ >>= 8;
            bucketBits_ -= 8;
        }
        if (code == end_ && bucketBits_ > 0) {
            byte(uint8_t(bucket_));
            bucket_ = 0;
            bucketBits_ = 0;
        }
        if (clearFlag_) {
            codeBits_ = initialBits_;
            maxCode_ = (1 << codeBits_) - 1;
            clearFlag_ = false;
        } else if (freeEntry_ > maxCode_) {
            // Encode() stores its entry after emit() returns, so widening lags. With bpp_ 2, once
            // freeEntry_ reaches 8 one more code goes out at 3 bits before the 4-bit ones begin.
            ++codeBits_;
            // freeEntry_ stops at 4095, so a limit of 4096 keeps codes from growing past 12 bits.
            maxCode_ = codeBits_ == 12 ? 4096 : (1 << codeBits_) - 1;
        }
    }

    void byte(uint8_t b)
    {
        block_[fill_++] = b;
        if (fill_ == 256) {
            block_[0] = 255;
            out_.insert(out_.end(), block_, block_ + 256);
            fill_ = 1;
        }
    }

    int bpp_ = 0, initialBits_ = 0, codeBits_ = 0, maxCode_ = 0, clear_ = 0, end_ = 0, freeEntry_ = 0;
    bool clearFlag_ = false;
    uint32_t bucket_ = 0;
    int bucketBits_ = 0;
    uint8_t block_[256] = {};
    // Slot 0 of block_ is kept for the length, so the data count is fill_ - 1.
    int fill_ = 1;
    uint32_t table_[8009] = {};
    std::vector<uint8_t> out_;
};

}  // namespace fw::gif::test
