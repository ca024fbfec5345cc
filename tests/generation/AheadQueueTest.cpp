/*
 * Checks that AheadQueue passes on what its producer callback makes, in order, and ends cleanly on
 * an exception, an early exit or an empty stream.
 */
#include "app/core/AheadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using fw::AheadQueue;

TEST(AheadQueue, HandsItemsOverInOrderThenTheProducersError)
{
    int made = 0;
    AheadQueue<int> queue(2, [&](int& item) {
        // Thrown on the sixth call, when earlier items may still be waiting; those must come out
        // first.
        if (made == 5)
            throw std::runtime_error("broken input");
        item = made++;
        return true;
    });
    std::vector<int> got;
    int item = -1;
    try {
        while (queue.next(item))
            got.push_back(item);
        ADD_FAILURE() << "the producer's error was not passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken input");
    }
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(AheadQueue, LeavingEarlyStopsAProducerThatNeverEnds)
{
    int made = 0;
    {
        AheadQueue<int> queue(3, [&](int& item) {
            item = made++;
            return true;
        });
        int item = -1;
        ASSERT_TRUE(queue.next(item));
        EXPECT_EQ(item, 0);
    }  // must not hang
    // One item taken, three waiting and one in the making: 1 + 3 + 1 = 5.
    EXPECT_LE(made, 5) << "the producer ran past its depth";
    int item = -1;
    AheadQueue<int> none(1, [](int&) { return false; });
    EXPECT_FALSE(none.next(item));
    EXPECT_EQ(none.front(), nullptr);
}
