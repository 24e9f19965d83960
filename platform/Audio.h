// Audio clips and sources. The SDL backend mixes with SDL2_mixer; the headless backend records
// what was played (for tests and the "sound"/"music" events).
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
    std::vector<int> oneShots_; // voices of PlayOneShot, stopped with the source
};

} // namespace sky
