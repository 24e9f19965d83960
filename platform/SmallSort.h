// A stable sort for the short lists sorted every frame (ray hits, canvases): an insertion sort in
// place, since std::stable_sort asks the heap for a buffer each time. Long lists still go to
// std::stable_sort. The order is the same either way.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace sky {

template <class T, class Less> void StableSortSmall(std::vector<T>& v, Less less) {
    constexpr size_t kShort = 32;
    if (v.size() > kShort) {
        std::stable_sort(v.begin(), v.end(), less);
        return;
    }
    for (size_t i = 1; i < v.size(); ++i) {
        T x = std::move(v[i]);
        size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j)
            v[j] = std::move(v[j - 1]);
        v[j] = std::move(x);
    }
}

} // namespace sky
