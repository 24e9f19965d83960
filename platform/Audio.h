// Audio clips and sources. The SDL backend mixes with SDL2_mixer; the headless backend records
// what was played (for tests and the "sound"/"music" events). With stereo cues on, a source is
// heard from its place: its pan, or, for a spatial source, where its node is on the main camera's
// screen. The music ducks while cues play so it never masks them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace sky {

struct AudioClip {
    std::string name; // asset path
    float length = 0; // seconds
    virtual ~AudioClip() = default;
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // "music" or "sound": which of the player's volume settings applies. Music also ducks while
    // the window is out of focus.
    std::string group = "sound";
    // The player's volume of a group, 0..1 (default 1).
    static void SetGroupVolume(const std::string& group, float volume);
    static float GroupVolume(const std::string& group);
    float Gain() const; // group volume times ducking
    // Where the source is heard, -1 (left) to 1 (right), 0 centred. A spatial source sets it from
    // its node's place on screen as it plays and moves. With stereo cues off every voice is centred.
    float pan = 0;
    bool spatial = false;
    // The player's stereo cues: the device plays in stereo and sources are placed by their pan.
    // Off (the default): one channel, every sound centred, as the game always sounded.
    static void SetStereo(bool on);
    static bool Stereo();
    // Lowers the music for `seconds` (a short fade in and out around it) so a cue or a spoken line
    // is not masked. Calls that overlap extend the dip.
    static void Duck(float seconds);
    static float DuckLevel(); // the music's factor now: 1 = not ducked
    static constexpr float kDuckedMusic = 0.4f;
    // The pan the device was told for this source's voice (0 with stereo cues off).
    float PlayedPan() const { return pushedPan_; }
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    bool isPlaying() const;
    void Reflect(Fields& f) override;
    void Update() override;   // pushes volume/mute changes to the backend (pitch applies from the next Play)
    void OnEnable() override; // playOnAwake sources start here
    void OnDisable() override;
    void OnDestroy() override;
    int channel = -1; // backend voice, -1 = none
private:
    bool paused_ = false;
    float pushedVolume_ = -1;
    float pushedPan_ = 0;
    float HeardPan();           // the pan to play at now (follows the node for a spatial source)
    std::vector<int> oneShots_; // voices of PlayOneShot, stopped with the source
};

} // namespace sky
