#pragma once
// Little-endian packing of the small fixed-layout messages the online code sends. The reader never
// reads past the end of a datagram: a short or malformed packet turns it to "failed" and every later
// read returns zero, so a handler checks Ok() once at the end instead of after every field.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace net {

class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void U64(uint64_t v) { Put(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void Put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> b) : bytes_(b) {}
    uint8_t U8() { return static_cast<uint8_t>(Get(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Get(4)); }
    uint64_t U64() { return Get(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A run of n bytes, or an empty span (and a failed reader) when fewer are left.
    std::span<const uint8_t> Bytes(size_t n) {
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return {};
        }
        auto out = bytes_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    size_t Left() const { return ok_ ? bytes_.size() - pos_ : 0; }
    bool Ok() const { return ok_; }
    // True when every byte was read: a message with trailing bytes is not one we sent.
    bool Done() const { return ok_ && pos_ == bytes_.size(); }
    void Fail() { ok_ = false; }

private:
    uint64_t Get(int n) {
        if (!ok_ || bytes_.size() - pos_ < static_cast<size_t>(n)) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace net
