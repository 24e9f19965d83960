/*
 * Hashes a saved fight's bytes and finds where two saves part ways. Neither part names nor the
 * frame field enter a hash, so equal hashes speak for the bytes alone. Each part's begin and end
 * must lie within bytes, since nothing here checks them.
 */
#include "battle/FightState.h"

#include <algorithm>

namespace {

constexpr uint64_t kBasis = 0xcbf29ce484222325ull; // FNV-1a
constexpr uint64_t kPrime = 0x100000001B3ull;

uint64_t Fnv(uint64_t h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= kPrime;
    }
    return h;
}

} // namespace

uint64_t FightState::PartHash(size_t part) const {
    if (part >= parts.size()) return kBasis;
    const Part& p = parts[part];
    return Fnv(kBasis, bytes.data() + p.begin, p.end - p.begin);
}

uint64_t FightState::Hash() const {
    return Fnv(kBasis, bytes.data(), bytes.size());
}

std::string FightState::FirstDifference(const FightState& a, const FightState& b, size_t* at) {
    if (a.parts.size() != b.parts.size()) return "layout";
    for (size_t i = 0; i < a.parts.size(); ++i) {
        const Part& pa = a.parts[i];
        const Part& pb = b.parts[i];
        if (pa.name != pb.name) return "layout";
        size_t na = pa.end - pa.begin, nb = pb.end - pb.begin;
        for (size_t k = 0; k < std::min(na, nb); ++k)
            if (a.bytes[pa.begin + k] != b.bytes[pb.begin + k]) {
                if (at) *at = k;
                return pa.name;
            }
        // Reached when the shared bytes match: lengths 8 and 12 report offset 8, the first byte
        // only one side has.
        if (na != nb) {
            if (at) *at = std::min(na, nb);
            return pa.name;
        }
    }
    return a.bytes.size() == b.bytes.size() ? std::string() : "layout";
}
