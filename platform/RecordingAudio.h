// Audio that plays nothing and records everything: the headless backend's audio, and the window
// backend's fallback when no sound device opens. A voice "plays" for its clip's length (read from
// the WAV header, divided by the pitch) in unscaled game time; looping voices play until stopped.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Backend.h"

namespace sky {

// Duration of a PCM WAV file in seconds; nullopt when the file is missing or not a WAV.
std::optional<float> WavSeconds(const std::string& file);

class RecordingAudio : public AudioBackend {
public:
    std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& name) override;
    int Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
             float pan) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPan(int voice, float pan) override;
    void SetStereo(bool on) override { stereo_ = on; }
    bool IsPlaying(int voice) const override;
    const std::vector<Played>& history() const override { return history_; }
    size_t liveVoices() const;
    // A live voice's volume and pan as last set; nullopt once it has stopped.
    std::optional<float> VolumeOf(int voice) const;
    std::optional<float> PanOf(int voice) const;
    bool stereo() const { return stereo_; }

private:
    struct Voice {
        int id = -1; // -1: a free slot
        std::string_view clip;
        float duration = 0; // seconds of unscaled game time
        bool loop = false;
        bool paused = false;
        float played = 0;    // seconds played before the last resume
        float resumedAt = 0; // unscaled time of the last start or resume
        float volume = 1;
        float pan = 0;
    };
    float Elapsed(const Voice& v) const;
    void Prune();
    Voice* Find(int id);
    const Voice* Find(int id) const;
    std::vector<Voice> voices_; // slots, reused: a play does not allocate once a few have played
    std::vector<Played> history_;
    int next_ = 0;
    bool stereo_ = false;
};

} // namespace sky
