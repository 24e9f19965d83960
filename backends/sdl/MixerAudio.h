// Audio through SDL2_mixer: each voice is a chunk on one of a pool of mixer channels, with its own
// volume; pitch plays a resampled copy of the clip, made once per pitch and kept with the clip.
// Long clips (music) are decoded when they first play and let go, while silent, when another is.
// Voice ids carry a per-channel generation, so a stale id never touches a reused channel.
// The device plays one channel unless stereo cues are on: then two, and each voice is panned.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Backend.h"

namespace sky {

class MixerAudio : public AudioBackend {
public:
    // nullptr (with the reason logged) when no sound device opens.
    static std::unique_ptr<MixerAudio> Open();
    // The mixer, or, when no sound device opens, audio that plays nothing and records what would
    // have played (the game runs on silent).
    static std::unique_ptr<AudioBackend> OpenOrSilent();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& name) override;
    int Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
             float pan) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPan(int voice, float pan) override;
    // Opens the device again with one or two channels; clips decode again when next played.
    void SetStereo(bool on) override;
    bool IsPlaying(int voice) const override;
    const std::vector<Played>& history() const override { return history_; }

private:
    MixerAudio() = default;
    int ChannelOf(int voice) const; // -1 when stale
    static bool OpenDevice(int channels, std::string& error);
    void ApplyPan(int channel, float pan);
    struct ClipData;
    static constexpr long kDeferBytes = 1 << 20; // sounds this large decoded are decoded on first play
    bool Decode(ClipData& c);
    std::vector<std::weak_ptr<ClipData>> clips_;
    std::vector<int> generation_;
    std::vector<Played> history_;
    int freq_ = 44100, channels_ = 2;
    unsigned short format_ = 0;
};

} // namespace sky
