#include "backends/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "backends/sdl/SdlLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordingAudio.h"
#include "platform/SoundLength.h"

namespace sky {

namespace {

// SDL_mixer and its codec libraries (FluidSynth with GLib, modplug, mpg123, ...) are opened when a
// sound device is first asked for, not linked: runs that never open one (headless, the tools) carry
// ~2 MB less. Every call below goes through SKY_MIX; nothing is called before Open() succeeds.
#ifdef __EMSCRIPTEN__
bool LoadMixer(std::string&) {
    return true; // linked into the browser build
}
#define SKY_MIX(name) ::name
#else
#define SKY_MIX_FUNCTIONS(X)                                                                                 \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_QuerySpec)                                                                                         \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_Playing)                                                                                           \
    X(Mix_GetChunk)                                                                                          \
    X(Mix_LoadWAV)                                                                                           \
    X(Mix_QuickLoad_RAW)                                                                                     \
    X(Mix_Volume)                                                                                            \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_Pause)                                                                                             \
    X(Mix_SetPanning)                                                                                        \
    X(Mix_Resume)

struct MixerApi {
#define SKY_MIX_DECLARE(name) decltype(&::name) name = nullptr;
    SKY_MIX_FUNCTIONS(SKY_MIX_DECLARE)
#undef SKY_MIX_DECLARE
};
MixerApi mixer;

// Opens the library once; false and `error` when it or one of its functions is missing.
bool LoadMixer(std::string& error) {
#define SKY_MIX_SLOT(name) SKY_SDL_SLOT(mixer, name),
    static const std::optional<std::string> failure =
        OpenSdlLibrary("libSDL2_mixer-2.0.so.0", {SKY_MIX_FUNCTIONS(SKY_MIX_SLOT)});
#undef SKY_MIX_SLOT
    if (failure) error = "SDL_mixer is not available: " + *failure;
    return !failure;
}
#define SKY_MIX(name) mixer.name
#endif

constexpr int kChannels = 32, kMaxChannels = 128;
constexpr int kChannelBits = 8; // voice = generation << 8 | channel
} // namespace

struct MixerAudio::ClipData : AudioClip {
    Mix_Chunk* chunk = nullptr;
    std::string file; // long clips (music) are decoded on first play, from here
    bool deferred = false;
    struct Pitched {
        std::vector<Sint16> samples;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<int, Pitched> pitched; // by pitch in hundredths
    void Free() {
        for (auto& [k, p] : pitched)
            if (p.chunk) SKY_MIX(Mix_FreeChunk)(p.chunk); // halts channels still playing it
        pitched.clear();
        if (chunk) SKY_MIX(Mix_FreeChunk)(chunk);
        chunk = nullptr;
    }
    ~ClipData() override { Free(); }
};

namespace {
// The sound libraries below SDL (ALSA above all) print their own complaints on stderr when there
// is no device; the player gets our one warning line instead. Stderr is parked on /dev/null
// only while the device opens.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
} // namespace

std::unique_ptr<AudioBackend> MixerAudio::OpenOrSilent() {
    if (auto mixer = Open()) return mixer;
    return std::make_unique<RecordingAudio>();
}

bool MixerAudio::OpenDevice(int channels, std::string& error) {
    if (SKY_MIX(Mix_OpenAudio)(44100, AUDIO_S16SYS, channels, 1024) == 0) return true;
    error = Mix_GetError();
    return false;
}

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    std::string error;
    {
        // One channel unless the player placed sounds by position: every sound of the game is mono,
        // so a sound is then kept in memory as it is stored, not doubled into stereo (a music track:
        // 4 MB, not 8), and loading needs no conversion pass. SDL plays the one channel on every
        // speaker.
        QuietStderr quiet;
        if (!LoadMixer(error)) {
            // reported below
        } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else if (!OpenDevice(AudioSource::Stereo() ? 2 : 1, error)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!error.empty()) {
        Log::Warning("no sound device (" + error + "); playing without sound");
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    SKY_MIX(Mix_QuerySpec)(&a->freq_, &a->format_, &a->channels_);
    SKY_MIX(Mix_AllocateChannels)(kChannels);
    a->generation_.assign(kChannels, 0);
    return a;
}

void MixerAudio::SetStereo(bool on) {
    if ((on ? 2 : 1) == channels_) return;
    // Every voice stops and every decoded sound goes (it was made for the old channel count); each
    // decodes again when it next plays. The sources' stale voice ids find no channel any more.
    SKY_MIX(Mix_HaltChannel)(-1);
    for (auto& w : clips_)
        if (auto c = w.lock()) c->Free();
    for (int& g : generation_)
        g = (g + 1) & ((1 << 22) - 1);
    SKY_MIX(Mix_CloseAudio)();
    std::string error;
    QuietStderr quiet;
    if (!OpenDevice(on ? 2 : 1, error) && !OpenDevice(channels_, error)) {
        Log::Warning("the sound device did not open again (" + error + ")");
        return;
    }
    SKY_MIX(Mix_QuerySpec)(&freq_, &format_, &channels_);
    SKY_MIX(Mix_AllocateChannels)(static_cast<int>(generation_.size()));
}

MixerAudio::~MixerAudio() {
    SKY_MIX(Mix_HaltChannel)(-1);
    // Clips may outlive the device in asset caches: free their chunks while the mixer is open.
    for (auto& w : clips_)
        if (auto c = w.lock()) c->Free();
    SKY_MIX(Mix_CloseAudio)();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> MixerAudio::LoadClip(const std::string& file, const std::string& name) {
    auto c = std::make_shared<ClipData>();
    c->name = name;
    c->file = file;
    // Music tracks hold tens of megabytes once decoded: only their length is read now, and the
    // sound when they first play; the other long clips are let go then (see Decode). A WAV counts
    // by its file's size, a compressed sound by the size of the WAV it stands for.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    Sint64 bytes = rw ? SDL_RWsize(rw) : -1;
    if (rw) SDL_RWclose(rw);
    std::optional<float> length = SoundSeconds(file);
    if (length && !WavSeconds(file)) bytes = static_cast<Sint64>(*length * static_cast<float>(freq_) * 2);
    float seconds = bytes >= kDeferBytes ? length.value_or(-1.0f) : -1.0f;
    if (seconds >= 0) {
        c->deferred = true;
        c->length = seconds;
    } else if (!Decode(*c)) {
        return nullptr;
    }
    clips_.erase(std::remove_if(clips_.begin(), clips_.end(), [](auto& w) { return w.expired(); }),
                 clips_.end());
    clips_.push_back(c);
    return c;
}

bool MixerAudio::Decode(ClipData& c) {
    if (c.chunk) return true;
    if (c.deferred) // one long clip decoded at a time, besides those still playing
        for (auto& w : clips_)
            if (auto other = w.lock(); other && other.get() != &c && other->deferred && other->chunk) {
                bool playing = false;
                for (int ch = 0; ch < static_cast<int>(generation_.size()) && !playing; ++ch)
                    playing = SKY_MIX(Mix_Playing)(ch) && SKY_MIX(Mix_GetChunk)(ch) == other->chunk;
                if (!playing) other->Free();
            }
    Mix_Chunk* chunk = SKY_MIX(Mix_LoadWAV)(c.file.c_str());
    if (!chunk) {
        Log::Warning("cannot load sound " + c.file + ": " + Mix_GetError());
        return false;
    }
    c.chunk = chunk;
    int bytesPerFrame = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    c.length = static_cast<float>(chunk->alen) / static_cast<float>(std::max(1, bytesPerFrame * freq_));
    return true;
}

int MixerAudio::ChannelOf(int voice) const {
    if (voice < 0) return -1;
    int ch = voice & ((1 << kChannelBits) - 1);
    if (ch >= static_cast<int>(generation_.size()) || generation_[ch] != (voice >> kChannelBits)) return -1;
    return ch;
}

int MixerAudio::Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
                     float pan) {
    auto* c = dynamic_cast<ClipData*>(clip.get());
    if (!c || !Decode(*c)) return -1;
    Mix_Chunk* chunk = c->chunk;
    int key = static_cast<int>(std::lround(Clamp(pitch, 0.25f, 4.0f) * 100));
    if (key != 100 && format_ == AUDIO_S16SYS) {
        auto& p = c->pitched[key];
        if (!p.chunk) {
            // Linear resampling of the interleaved 16-bit frames: shorter and higher, or longer and lower.
            const auto* src = reinterpret_cast<const Sint16*>(chunk->abuf);
            size_t frames = chunk->alen / (2 * static_cast<size_t>(channels_));
            double step = key / 100.0;
            auto outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
            p.samples.resize(outFrames * static_cast<size_t>(channels_));
            for (size_t i = 0; i < outFrames; ++i) {
                double at = static_cast<double>(i) * step;
                auto i0 = std::min(static_cast<size_t>(at), frames - 1);
                size_t i1 = std::min(i0 + 1, frames - 1);
                double t = at - static_cast<double>(i0);
                for (int k = 0; k < channels_; ++k) {
                    double a = src[i0 * channels_ + k], b = src[i1 * channels_ + k];
                    p.samples[i * channels_ + k] = static_cast<Sint16>(std::lround(a + (b - a) * t));
                }
            }
            p.chunk = SKY_MIX(Mix_QuickLoad_RAW)(reinterpret_cast<Uint8*>(p.samples.data()),
                                                 static_cast<Uint32>(p.samples.size() * sizeof(Sint16)));
        }
        if (p.chunk) chunk = p.chunk;
    }
    // Choose the free channel ourselves so its volume is set before the first sample plays.
    int ch = -1;
    for (int i = 0; i < static_cast<int>(generation_.size()) && ch < 0; ++i)
        if (!SKY_MIX(Mix_Playing)(i)) ch = i;
    if (ch < 0 && static_cast<int>(generation_.size()) < kMaxChannels) {
        ch = static_cast<int>(generation_.size());
        int more = std::min(kMaxChannels, ch * 2);
        SKY_MIX(Mix_AllocateChannels)(more);
        generation_.resize(static_cast<size_t>(more), 0);
    }
    if (ch < 0) return -1;
    SKY_MIX(Mix_Volume)(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
    ApplyPan(ch, pan); // also clears the pan the channel's last voice had
    if (SKY_MIX(Mix_PlayChannel)(ch, chunk, loop ? -1 : 0) < 0) return -1;
    generation_[ch] = (generation_[ch] + 1) & ((1 << 22) - 1);
    Record(history_, clip->name, volume, loop, pan);
    return generation_[ch] << kChannelBits | ch;
}

void MixerAudio::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) SKY_MIX(Mix_HaltChannel)(ch);
}
void MixerAudio::Pause(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) SKY_MIX(Mix_Pause)(ch);
}
void MixerAudio::Resume(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) SKY_MIX(Mix_Resume)(ch);
}
void MixerAudio::SetVolume(int voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0)
        SKY_MIX(Mix_Volume)(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
}
// A balance: the near side stays at full level, the far side fades as the sound moves away from
// the middle, so a centred sound plays as it does in one channel (255/255 removes the effect).
void MixerAudio::ApplyPan(int channel, float pan) {
    if (channels_ != 2) return;
    const float p = std::isfinite(pan) ? Clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto level = [](float x) { return static_cast<Uint8>(std::lround(Clamp01(x) * 255)); };
    SKY_MIX(Mix_SetPanning)(channel, level(1 - p), level(1 + p));
}
void MixerAudio::SetPan(int voice, float pan) {
    if (int ch = ChannelOf(voice); ch >= 0) ApplyPan(ch, pan);
}
bool MixerAudio::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && SKY_MIX(Mix_Playing)(ch) != 0;
}

} // namespace sky
