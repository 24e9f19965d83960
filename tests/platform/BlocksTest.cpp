// The reused memory blocks behind routine frames and tweens: a freed block comes back for the
// next object of its size class, large ones are not kept, and under the address sanitizer a kept
// block is poisoned until it is taken again (so a use after free is still reported).
#include "platform/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_TEST_ASAN 1
#endif
#endif
#ifdef SKY_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using sky::blocks::Give;
using sky::blocks::Take;

TEST(Blocks, AFreedBlockServesTheNextObjectOfItsSizeClassOnly) {
    void* a = Take(100); // the 65-128 byte class
    Give(a, 100);
#ifdef SKY_TEST_ASAN
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(a) + 8)); // all but its link
#endif
    void* other = Take(40); // another class: not the kept block
    EXPECT_NE(other, a);
    void* again = Take(128);
    EXPECT_EQ(again, a);
#ifdef SKY_TEST_ASAN
    EXPECT_FALSE(__asan_address_is_poisoned(static_cast<char*>(again) + 8));
#endif
    static_cast<char*>(again)[127] = 1; // the whole class size is usable
    Give(again, 128);
    Give(other, 40);

    // A burst of blocks: all usable at once, all returned, then reused.
    std::vector<void*> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(Take(64));
    for (void* p : many)
        Give(p, 64);
    void* reused = Take(64);
    EXPECT_NE(std::find(many.begin(), many.end(), reused), many.end());
    Give(reused, 64);

    // Blocks above the kept sizes go straight back to the heap.
    void* big = Take(64 * 1024);
    static_cast<char*>(big)[64 * 1024 - 1] = 1;
    Give(big, 64 * 1024);
    void* big2 = Take(64 * 1024);
    Give(big2, 64 * 1024);
}

} // namespace
