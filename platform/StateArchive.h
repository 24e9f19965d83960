// A two-way byte image for saving and restoring simulation state: the same Persist(ar) code
// writes the fields when saving and reads them back when restoring, so the two can never list
// different fields. Only plain values (numbers, flags, enumerations, small structs of those) and
// strings go in; pointers never do: a link is saved as what it points at (a state id, a slot).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace sky {

class StateArchive {
public:
    // Saving: appends to `out` (cleared first by the caller when wanted).
    explicit StateArchive(std::vector<uint8_t>& out) : out_(&out) {}
    // Restoring: reads from [data, data + size).
    StateArchive(const uint8_t* data, size_t size) : start_(data), in_(data), end_(data + size) {}

    bool saving() const { return out_ != nullptr; }
    bool loading() const { return out_ == nullptr; }
    // A read ran past the end of the image (a state from another fight): the reader stops
    // changing anything and the caller treats the restore as failed.
    bool failed() const { return failed_; }
    size_t offset() const { return out_ ? out_->size() : size_t(in_ - start_); }

    template <class T> void operator()(T& v) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "only plain values go into a fight state");
        Bytes(&v, sizeof v);
    }
    void operator()(std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        (*this)(n);
        if (saving()) {
            Bytes(s.data(), n);
        } else if (!failed_ && size_t(end_ - in_) >= n) {
            s.assign(reinterpret_cast<const char*>(in_), n);
            in_ += n;
        } else {
            failed_ = true;
        }
    }
    template <class T> void operator()(std::vector<T>& v) {
        uint32_t n = static_cast<uint32_t>(v.size());
        (*this)(n);
        if (loading()) {
            if (failed_ || n > size_t(end_ - in_)) {
                failed_ = true;
                return;
            }
            v.resize(n);
        }
        for (T& e : v)
            (*this)(e);
    }
    // Several values at once: ar(a, b, c).
    template <class A, class B, class... R> void operator()(A& a, B& b, R&... r) {
        (*this)(a);
        (*this)(b, r...);
    }

private:
    void Bytes(void* p, size_t n) {
        if (out_) {
            const auto* b = static_cast<const uint8_t*>(p);
            out_->insert(out_->end(), b, b + n);
        } else if (!failed_ && size_t(end_ - in_) >= n) {
            std::memcpy(p, in_, n);
            in_ += n;
        } else {
            failed_ = true;
        }
    }
    void Bytes(const void* p, size_t n) { Bytes(const_cast<void*>(p), n); }

    std::vector<uint8_t>* out_ = nullptr;
    const uint8_t* start_ = nullptr;
    const uint8_t* in_ = nullptr;
    const uint8_t* end_ = nullptr;
    bool failed_ = false;
};

} // namespace sky
