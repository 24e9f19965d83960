/*
 * Works out from elapsed time whether a sound would still be playing, with no device behind it.
 * LoadClip measures a file's length, Play logs the request and fills a slot with the resulting
 * duration, and later calls reach that slot through the id Play returned. Nothing ticks here: a
 * voice that runs out keeps its slot until the next Play prunes it, so IsPlaying compares times
 * instead of just looking for the id.
 */
#include "platform/RecordingAudio.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SoundLength.h"

namespace sky {

namespace {
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
float Now() {
    return static_cast<float>(Time().unscaledTime);
}
} // namespace

// Walks the chunks until it meets data, skipping those it does not know; fmt has to come first,
// since it supplies the byte rate. 352800 data bytes at 176400 bytes a second give 2 seconds.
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
            // Chunks are padded to an even length that the size field leaves out, so an odd size
            // skips one byte more.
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
    auto secs = SoundSeconds(file);
    if (!secs) {
        std::ifstream probe(file);
        if (probe) Log::Warning("not a WAV or Ogg Vorbis file: " + file);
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
    // Looping voices are kept whatever their age, and a paused one does not age because Elapsed
    // stands still.
    for (Voice& v : voices_)
        if (v.id >= 0 && !v.loop && Elapsed(v) >= v.duration) v.id = -1;
}

// Find(-1) yields a free slot, which Play relies on, so the public calls turn negative ids away
// first.
RecordingAudio::Voice* RecordingAudio::Find(int id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const RecordingAudio::Voice* RecordingAudio::Find(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

size_t RecordingAudio::liveVoices() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id >= 0; }));
}

int RecordingAudio::Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
                         float pan) {
    if (!clip) return -1;
    Prune();
    int id = next_;
    // Wrapping to 0 avoids signed overflow and keeps ids clear of the -1 mark.
    next_ = next_ == INT_MAX ? 0 : next_ + 1;
    if (Voice* old = Find(id)) old->id = -1; // ids wrapped round onto a voice still looping
    Voice* v = Find(-1);
    // Growing the list can move the slots, so no Voice pointer may be held across a Play.
    if (!v) v = &voices_.emplace_back();
    Record(history_, clip->name, volume, loop, pan);
    *v = Voice{};
    v->id = id;
    v->clip = history_.back().clip;
    // Pitch 2 halves the duration; the floor keeps a zero or negative pitch from giving an
    // infinite or negative one.
    v->duration = clip->length / std::max(0.05f, pitch);
    v->loop = loop;
    v->resumedAt = Now();
    v->volume = volume;
    v->pan = pan;
    return id;
}

void RecordingAudio::Stop(int voice) {
    if (voice < 0) return;
    if (Voice* v = Find(voice)) v->id = -1;
}

void RecordingAudio::Pause(int voice) {
    Voice* v = voice < 0 ? nullptr : Find(voice);
    if (!v || v->paused) return;
    // Taken before the flag is set: once paused is true, Elapsed returns the old played and the
    // time since the last resume would be lost.
    v->played = Elapsed(*v);
    v->paused = true;
}

void RecordingAudio::Resume(int voice) {
    Voice* v = voice < 0 ? nullptr : Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    v->resumedAt = Now();
}

void RecordingAudio::SetVolume(int voice, float volume) {
    if (Voice* v = voice < 0 ? nullptr : Find(voice)) v->volume = volume;
}

void RecordingAudio::SetPan(int voice, float pan) {
    if (Voice* v = voice < 0 ? nullptr : Find(voice)) v->pan = pan;
}

std::optional<float> RecordingAudio::VolumeOf(int voice) const {
    if (!IsPlaying(voice)) return std::nullopt;
    // IsPlaying has just found this id, so Find cannot return null.
    return Find(voice)->volume;
}

std::optional<float> RecordingAudio::PanOf(int voice) const {
    if (!IsPlaying(voice)) return std::nullopt;
    return Find(voice)->pan;
}

bool RecordingAudio::IsPlaying(int voice) const {
    const Voice* v = voice < 0 ? nullptr : Find(voice);
    return v && (v->loop || Elapsed(*v) < v->duration);
}

} // namespace sky
