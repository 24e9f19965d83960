#include "platform/Blocks.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKY_BLOCKS_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_BLOCKS_POISON 1
#endif
#endif

#ifdef SKY_BLOCKS_POISON
#include <sanitizer/asan_interface.h>
// A kept block is poisoned while it waits, past the link to the next kept block (the leak checker
// follows only links it can read), so the address sanitizer still reports a use of an object after
// it was freed, and the tests run the same reuse as the game.
#define SKY_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SKY_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SKY_POISON(p, n) ((void)(p), (void)(n))
#define SKY_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sky::blocks {

namespace {

constexpr size_t kGranule = 64;          // size classes of 64, 128, … bytes
constexpr size_t kClasses = 32;          // up to 2 KB; larger blocks are not kept
constexpr int kKeptPerClass = 64;        // a burst beyond this goes back to the heap…
constexpr size_t kKeptBytes = 32 * 1024; // …and so does what would keep more than this in a class

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so the lists outlive every destructor that may still free a block at exit (a
// thread's blocks go with the process).
struct Lists {
    FreeBlock* head[kClasses];
    int count[kClasses];
};

Lists& L() {
    thread_local Lists lists{};
    return lists;
}

size_t ClassOf(size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kGranule;
}

} // namespace

void* Take(size_t bytes) {
    size_t c = ClassOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    Lists& l = L();
    if (FreeBlock* b = l.head[c]) {
        SKY_UNPOISON(b + 1, (c + 1) * kGranule - sizeof(FreeBlock));
        l.head[c] = b->next;
        --l.count[c];
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void Give(void* p, size_t bytes) noexcept {
    if (!p) return;
    size_t c = ClassOf(bytes);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    Lists& l = L();
    if (l.count[c] >= kKeptPerClass ||
        static_cast<size_t>(l.count[c] + 1) * (c + 1) * kGranule > kKeptBytes) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count[c];
    SKY_POISON(b + 1, (c + 1) * kGranule - sizeof(FreeBlock));
}

} // namespace sky::blocks
