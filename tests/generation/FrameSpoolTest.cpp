/*
 * Pushes six small pictures into a spool with a budget of two, then takes them back and compares
 * each with its original.
 */
#include "app/core/FrameSpool.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(FrameSpool, PicturesPastTheBudgetComeBackFromTheTemporaryFileUnchanged)
{
    std::vector<FrameBitmap> pictures;
    for (int n = 0; n < 6; ++n) {
        FrameBitmap p(37 + n % 2, 11, 24);  // odd widths: rows carry padding
        // The colours depend on n, so pictures of equal size still differ and a mixed-up index
        // shows.
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y, makeColor(uint8_t(x * 7 + n), uint8_t(y * 13), uint8_t(n * 40)));
        pictures.push_back(p);
    }
    FrameSpool spool(2 * pictures[0].byteSize());  // two in memory, the rest in the file
    for (const FrameBitmap& p : pictures)
        spool.push(p);
    ASSERT_EQ(spool.size(), pictures.size());
    FrameBitmap back;
    // Not the push order: 5 is followed by 2, and the reused bitmap has to change between widths
    // 37 and 38.
    for (size_t n : {0u, 4u, 1u, 5u, 2u, 3u}) {
        spool.take(n, back);
        EXPECT_EQ(back, pictures[n]) << n;
    }
}
