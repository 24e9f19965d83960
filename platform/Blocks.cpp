#include "platform/Blocks.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKY_BLOCKS_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_BLOCKS_PASS_THROUGH 1
#endif
#endif

namespace sky::blocks {

#ifdef SKY_BLOCKS_PASS_THROUGH

void* Take(size_t bytes) {
    return ::operator new(bytes);
}
void Give(void* p, size_t) noexcept {
    ::operator delete(p);
}

#else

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
}

#endif

} // namespace sky::blocks
