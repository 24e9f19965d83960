// A fighter's sound player: one Sound per record of its power level's sound list.
#pragma once
#include <vector>

#include "audio/Sound.h"
#include "platform/Object.h"

class AudioHandle : public sky::Component {
public:
    std::vector<Sound> sounds;
    bool isMute = false;

    // Sounds are heard from the fighter's place on screen (with stereo cues on).
    void InitAudio(const std::vector<SoundData>& soundList);
    // Which side the fighter fights on (0 left, 1 right), for its own timbre.
    void SetSide(int side);
    void LoadAudio(const std::vector<SoundData>& soundList);
    void PlaySound(SoundIndex index);
    void StopSound(SoundIndex index);
    void StopSoundSmooth(SoundIndex index);
    // The index selects nothing: every sound of the handle is paused / resumed.
    void PauseSound(SoundIndex index);
    void ResumeSound(SoundIndex index);

private:
    Sound* Find(SoundIndex index);
    int side_ = -1;
};
