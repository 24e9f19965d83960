// Small steps every screen repeats: the view-to-view fade cover, interface sounds and music,
// the grey-out look, player-facing messages and the fighter portraits.
#pragma once
#include <string>

#include "audio/AudioManager.h"
#include "screens/ViewParams.h"

struct ConfigFighterRecord;
namespace sky {
class UIPuppet;
class Image;
class Text;
class Node;
} // namespace sky

namespace ScreenFlow {
// Fades the view cover in, then runs `then` (at once when the scene has no cover).
void FadeThen(Action then);
// Fades the view cover out (the view that has just walked in calls it).
void FadeOut();
void Sound(MenuSoundIndex s);
void StartMusic(MusicIndex m);
void StopMusic();
// Draws an image with the shared grey-out material, or normally.
void SetGray(sky::Image* img, bool gray);
void SetActive(sky::Node* n, bool on);
void SetText(sky::Text* label, const std::string& s);
// A switch's state, told apart by more than the word: a filled mark and green when on, a hollow
// mark and grey when off. `prefix` goes before it ("ASK BEFORE EVERY FIGHT: ").
void ShowSwitch(sky::Text* label, bool on, const std::string& prefix = "");
// Puts a fighter on a canvas puppet: its skin, a looping idle animation and its aura colour.
void ShowPuppet(sky::UIPuppet* puppet, const ConfigFighterRecord& fighter);
// The player-facing "no advert" message.
inline constexpr const char* kAdsNotAvailable = "Ads not available! Please come back later!";
} // namespace ScreenFlow
