// A fighter's sound player: one Sound per record of its power level's sound list.
#pragma once
#include <vector>

#include "audio/Sound.h"
#include "platform/Object.h"

class AudioHandle : public sky::Component {
public:
    std::vector<Sound> sounds;
    bool isMute = false;

    void InitAudio(const std::vector<SoundData>& soundList);
    void LoadAudio(const std::vector<SoundData>& soundList);
    void PlaySound(SoundIndex index);
    void StopSound(SoundIndex index);
    void StopSoundSmooth(SoundIndex index);
    // The index selects nothing: every sound of the handle is paused / resumed.
    void PauseSound(SoundIndex index);
    void ResumeSound(SoundIndex index);

private:
    Sound* Find(SoundIndex index);
};
