/*
 * Plays one fighter's sound on a source it points to but does not own. Data and source may be set
 * in either order, since both setters end in ApplyClip, which does nothing until there is a
 * source. Play, Stop and StopSmooth share one fade, and each ends the running one first.
 */
#include "audio/Sound.h"

#include <nlohmann/json.hpp>

#include "foundation/EnumName.h"
#include "foundation/SoundIndexJson.h"
#include "platform/Assets.h"
#include "platform/Events.h"

void Sound::ApplyClip() {
    if (!source) return;
    source->clip = sky::Assets::LoadClip(soundData.ClipPath());
    source->loop = soundData.isLoop;
}

void Sound::SetSoundData(const SoundData& data) {
    soundData = data;
    ApplyClip();
}

void Sound::SetSource(sky::AudioSource* src) {
    source = src;
    ApplyClip();
}

float Sound::SideTimbre(int side) {
    if (!sky::AudioSource::Stereo()) return 1;
    constexpr float kSemitone = 1.0594631f;
    // A sound of pitch 1 plays at about 1.059 on the left and 1 / 1.059, about 0.944, on the
    // right.
    return side == 0 ? kSemitone : side == 1 ? 1 / kSemitone : 1.0f;
}

void Sound::Play() {
    if (!source) return;
    // A fade left running would keep lowering the volume set below and then stop the new sound.
    fade_.Kill();
    source->volume = soundData.volume;
    source->pitch = soundData.pitch * SideTimbre(side);
    source->Stop();
    source->Play();
    if (sky::AudioSource::Stereo()) sky::AudioSource::Duck(kDuckSeconds);
    if (sky::Events::Enabled("sound")) {
        // Where the sound comes from: the pan heard and the place in the world it was taken from.
        nlohmann::json e = {{"name", EnumName(soundData.soundIndex)},
                            {"pan", source->PlayedPan()},
                            {"x", source->node()->position().x}};
        if (side >= 0) e["side"] = side;
        sky::Events::Emit("sound", e);
    }
}

void Sound::Stop() {
    fade_.Kill();
    if (source) source->Stop();
}

void Sound::StopSmooth() {
    if (!source) return;
    // The callbacks hold the source and not this Sound, which can move within its vector. The fade
    // leaves the volume at 0, and Play sets it again.
    sky::AudioSource* src = source;
    fade_.Kill();
    fade_ = sky::Tweens::Value(src->liveness(), src->volume, 0.0f, 0.4f, [src](float v) {
                src->volume = v;
            }).OnComplete([src] { src->Stop(); });
}

void Sound::Pause() {
    if (source) source->Pause();
}

void Sound::Resume() {
    if (source) source->UnPause();
}
