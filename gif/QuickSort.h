// The one quicksort every colour ordering of the engine uses. It is not
// stable, so the tables it gives depend on doing it exactly this way.
#pragma once

#include <utility>

namespace fw::gif {

// Sorts items[lo..hi]; before(a, b) tells whether a belongs ahead of b.
template <class T, class Before>
void QuickSort(T* items, int lo, int hi, Before before)
{
    if (lo >= hi)
        return;
    int i, j;
    do {
        i = lo;
        j = hi;
        const T pivot = items[(lo + hi) >> 1];
        do {
            while (before(items[i], pivot))
                ++i;
            while (before(pivot, items[j]))
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            QuickSort(items, lo, j, before);
        lo = i;
    } while (i < hi);
}

}  // namespace fw::gif
