/*
 * Turns a source's settings into backend voices and keeps the looping or long one up to date. Play
 * computes volume and pan, hands them to the device and remembers them; Update recomputes both and
 * calls the device only when they differ from what it was last told. Group volumes, the stereo
 * switch and the music dip are shared by all sources, so a change reaches a playing voice at its
 * source's next Update. One-shot voices are tracked apart from the main channel, and Stop ends
 * both kinds.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace sky {

void AudioBackend::Record(std::vector<Played>& history, const std::string& clip, float volume, bool loop,
                          float pan) {
    // Names are few (one per sound of the game) and live for the run.
    // Never destroyed: the records hold views of them.
    static auto& names = *new std::set<std::string, std::less<>>;
    // Set nodes do not move on insertion, so views already held by the records stay valid as names
    // are added.
    auto it = names.find(clip);
    if (it == names.end()) it = names.insert(clip).first;
    if (history.capacity() == 0) history.reserve(512); // a fight's worth without growing
    KeepRecent(history, Played{Time().frameCount, *it, volume, loop, pan});
}

namespace {
// Null without a current engine or backend; the methods below then skip their device calls.
AudioBackend* Device() {
    Engine* e = Engine::Current();
    return e && e->backend() ? &e->backend()->audio() : nullptr;
}
} // namespace

void AudioSource::Reflect(Fields& f) {
    std::string path;
    f("clip", path);
    if (!path.empty()) {
        clip = Assets::LoadClip(path);
        if (!clip) Log::Warning("[AudioSource] missing sound \"" + path + "\"");
    }
    f("volume", volume)("pitch", pitch)("loop", loop)("playOnAwake", playOnAwake)("mute", mute)("group",
                                                                                                group);
}

namespace {
float g_soundVolume = 1, g_musicVolume = 1;
constexpr float kDuck = 0.3f; // music level while the window is out of focus
bool g_stereo = false;
// The music's dip under cues, on the unscaled clock (a paused or slowed fight still hears it).
double g_duckFrom = -1, g_duckUntil = -1;
constexpr double kDuckAttack = 0.06, kDuckRelease = 0.35;
double Now() {
    return Time().unscaledTime;
}
} // namespace

void AudioSource::SetStereo(bool on) {
    if (on == g_stereo) return;
    g_stereo = on;
    if (AudioBackend* a = Device()) a->SetStereo(on);
}
bool AudioSource::Stereo() {
    return g_stereo;
}

void AudioSource::Duck(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    const double now = Now();
    // While a dip or its release still runs, g_duckFrom stays put, so the fade in does not start
    // over.
    if (now > g_duckUntil + kDuckRelease) g_duckFrom = now; // a new dip; an overlapping one extends
    g_duckUntil = std::max(g_duckUntil, now + seconds);
}

float AudioSource::DuckLevel() {
    const double now = Now();
    if (g_duckFrom < 0 || now < g_duckFrom || now > g_duckUntil + kDuckRelease) return 1;
    double depth = 1; // 1 = fully ducked
    if (now < g_duckFrom + kDuckAttack) depth = (now - g_duckFrom) / kDuckAttack;
    if (now > g_duckUntil) depth = std::min(depth, 1 - (now - g_duckUntil) / kDuckRelease);
    return static_cast<float>(1 - (1 - kDuckedMusic) * Clamp01(static_cast<float>(depth)));
}

void AudioSource::SetGroupVolume(const std::string& g, float v) {
    v = std::isfinite(v) ? Clamp01(v) : 1.0f;
    (g == "music" ? g_musicVolume : g_soundVolume) = v;
}
float AudioSource::GroupVolume(const std::string& g) {
    return g == "music" ? g_musicVolume : g_soundVolume;
}
float AudioSource::Gain() const {
    // The factors multiply: ducked music in an unfocused window plays at 0.3 * 0.4 = 0.12 of its
    // group volume.
    if (group == "music") return g_musicVolume * (Display::Focused() ? 1.0f : kDuck) * DuckLevel();
    return g_soundVolume;
}

void AudioSource::Play() {
    AudioBackend* a = Device();
    if (!a) return;
    // A source has one main voice, so playing again restarts it; running one-shots are left alone.
    if (channel >= 0) a->Stop(channel);
    channel = -1;
    paused_ = false;
    if (!clip) return;
    pushedVolume_ = mute ? 0 : Clamp01(volume) * Gain();
    pushedPan_ = HeardPan();
    channel = a->Play(clip, pushedVolume_, pitch, loop, pushedPan_);
}

// For a spatial source this overwrites pan: x at three quarters of the screen width gives 0.5.
// Without a camera, a node or a finite x, the last pan stays in use. Off-screen positions are
// clamped only in the result.
float AudioSource::HeardPan() {
    if (!g_stereo) return 0;
    if (spatial) {
        const Camera* cam = Camera::main();
        if (cam && node()) {
            const float half = Renderer::kWidth / 2.0f;
            const float x = cam->WorldToScreenPoint(node()->position()).x;
            if (std::isfinite(x)) pan = (x - half) / half;
        }
    }
    return std::isfinite(pan) ? Clamp(pan, -1.0f, 1.0f) : 0.0f;
}

void AudioSource::Stop() {
    AudioBackend* a = Device();
    if (a) {
        if (channel >= 0) a->Stop(channel);
        for (int v : oneShots_)
            a->Stop(v);
    }
    oneShots_.clear();
    channel = -1;
    paused_ = false;
}

void AudioSource::Pause() {
    AudioBackend* a = Device();
    if (!a || channel < 0 || paused_) return;
    a->Pause(channel);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioBackend* a = Device();
    if (!a || channel < 0 || !paused_) return;
    a->Resume(channel);
    paused_ = false;
}

// Volume and pan are fixed when the one-shot starts, because Update and Pause touch only the main
// channel.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    AudioBackend* a = Device();
    if (!a || !c) return;
    // Forget one-shots that have finished so the list stays short.
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [a](int v) { return !a->IsPlaying(v); }),
        oneShots_.end());
    int v = a->Play(c, mute ? 0 : Clamp01(volume * volumeScale) * Gain(), pitch, false, HeardPan());
    if (v >= 0) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
    AudioBackend* a = Device();
    // The backend also reports a paused voice as playing, hence the separate paused_ test.
    return a && channel >= 0 && !paused_ && a->IsPlaying(channel);
}

void AudioSource::Update() {
    AudioBackend* a = Device();
    if (!a || channel < 0) return;
    float want = mute ? 0 : Clamp01(volume) * Gain();
    if (want != pushedVolume_) {
        a->SetVolume(channel, want);
        pushedVolume_ = want;
    }
    // A moving source (a fighter's charge loop) follows its node; small steps are not worth a call.
    if (const float p = HeardPan(); std::fabs(p - pushedPan_) > 0.01f) {
        // The comparison is with the last pan sent, so slow drift adds up until it passes 0.01 and
        // is pushed.
        a->SetPan(channel, p);
        pushedPan_ = p;
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // After OnDisable this finds no voices left and does nothing.
    Stop();
}

SKY_REGISTER_COMPONENT(AudioSource);

} // namespace sky
