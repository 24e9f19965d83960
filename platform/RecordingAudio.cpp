#include "platform/RecordingAudio.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

namespace {
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
float Now() {
    return static_cast<float>(Time().unscaledTime);
}
} // namespace

std::optional<float> WavSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t byteRate = 0;
    for (;;) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return std::nullopt;
        uint32_t size = Le32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = Le32(fmt + 8);
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // A truncated file plays only what it holds.
            auto here = in.tellg();
            in.seekg(0, std::ios::end);
            auto left = static_cast<uint64_t>(in.tellg() - here);
            uint64_t bytes = std::min<uint64_t>(size, left);
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
}

std::shared_ptr<AudioClip> RecordingAudio::LoadClip(const std::string& file, const std::string& name) {
    auto secs = WavSeconds(file);
    if (!secs) {
        std::ifstream probe(file);
        if (probe) Log::Warning("not a WAV file: " + file);
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = *secs;
    return c;
}

float RecordingAudio::Elapsed(const Voice& v) const {
    return v.paused ? v.played : v.played + (Now() - v.resumedAt);
}

void RecordingAudio::Prune() {
    for (auto it = voices_.begin(); it != voices_.end();)
        it = (!it->second.loop && Elapsed(it->second) >= it->second.duration) ? voices_.erase(it)
                                                                              : std::next(it);
}

int RecordingAudio::Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) {
    if (!clip) return -1;
    Prune();
    Voice v;
    v.clip = clip->name;
    v.duration = clip->length / std::max(0.05f, pitch);
    v.loop = loop;
    v.resumedAt = Now();
    v.volume = volume;
    int id = next_;
    next_ = next_ == INT_MAX ? 0 : next_ + 1;
    voices_[id] = v;
    KeepRecent(history_, Played{Time().frameCount, clip->name, volume, loop});
    return id;
}

void RecordingAudio::Stop(int voice) {
    voices_.erase(voice);
}

void RecordingAudio::Pause(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused) return;
    it->second.played = Elapsed(it->second);
    it->second.paused = true;
}

void RecordingAudio::Resume(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.resumedAt = Now();
}

void RecordingAudio::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool RecordingAudio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.loop || Elapsed(it->second) < it->second.duration);
}

} // namespace sky
