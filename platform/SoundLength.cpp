#include "platform/SoundLength.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/RecordingAudio.h"

namespace sky {

namespace {
constexpr int64_t kTailBytes = 65536; // an Ogg page is at most 65307 bytes

uint64_t LittleEndian(const char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}
} // namespace

std::optional<float> OggVorbisSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The first page carries the identification packet alone: "\x01vorbis", the version (4 bytes),
    // the channels (1) and the sample rate (4, little-endian).
    char head[27];
    if (!in.read(head, 27) || std::memcmp(head, "OggS", 4) != 0) return std::nullopt;
    in.seekg(static_cast<unsigned char>(head[26]), std::ios::cur); // the segment table
    char id[16];
    if (!in.read(id, 16) || std::memcmp(id, "\x01vorbis", 7) != 0) return std::nullopt;
    uint64_t rate = LittleEndian(id + 12, 4);
    if (rate == 0) return std::nullopt;
    // The granule position of the last page that finishes a packet counts the stream's samples.
    in.seekg(0, std::ios::end);
    int64_t size = in.tellg();
    int64_t from = std::max<int64_t>(0, size - kTailBytes);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.seekg(from);
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
    for (size_t at = tail.rfind("OggS"); at != std::string::npos;
         at = at ? tail.rfind("OggS", at - 1) : std::string::npos) {
        if (at + 14 > tail.size()) continue;
        uint64_t samples = LittleEndian(tail.data() + at + 6, 8);
        if (samples == ~uint64_t{0}) continue; // a page where no packet ends
        return static_cast<float>(static_cast<double>(samples) / rate);
    }
    return std::nullopt;
}

std::optional<float> SoundSeconds(const std::string& file) {
    char magic[4] = {};
    if (!std::ifstream(file, std::ios::binary).read(magic, 4)) return std::nullopt;
    return std::memcmp(magic, "OggS", 4) == 0 ? OggVorbisSeconds(file) : WavSeconds(file);
}

} // namespace sky
