// Memory blocks kept for reuse once freed, by size class, for objects made and dropped every few
// frames (routine frames and slots, tweens): once a few have been made, making another does not
// ask the heap. Each thread keeps its own blocks. Large blocks go straight to the heap. Under the
// address sanitizer a kept block is poisoned until it is taken again, so a use after free is still
// reported.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>

namespace sky::blocks {

void* Take(size_t bytes);
void Give(void* p, size_t bytes) noexcept;

// An allocator over the blocks, for std::allocate_shared and containers of such objects.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

template <class T, class... A> std::shared_ptr<T> MakeShared(A&&... args) {
    return std::allocate_shared<T>(Allocator<T>{}, std::forward<A>(args)...);
}

} // namespace sky::blocks
