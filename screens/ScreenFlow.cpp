/*
 * Small helpers shared by the screens for fades, sound and widget state. Those that take a widget
 * accept null and do nothing, so a layout may leave parts out.
 */
#include "screens/ScreenFlow.h"

#include "boot/GlobalGUI.h"
#include "foundation/ConfigFighter.h"
#include "foundation/FighterPortrait.h"
#include "platform/Skeleton.h"
#include "platform/UI.h"

namespace ScreenFlow {

// Without a loader the action runs at once, inside this call, so callers cannot count on a delay.
void FadeThen(Action then) {
    GlobalGUI* gui = GlobalGUI::I();
    if (gui->loadUIView) {
        gui->loadUIView->StartoadView(std::move(then));
    } else if (then) {
        then();
    }
}

void FadeOut() {
    GlobalGUI* gui = GlobalGUI::I();
    if (gui->loadUIView) gui->loadUIView->EndLoadView(nullptr);
}

void Sound(MenuSoundIndex s) {
    AudioManager::I()->PlaySound(s);
}
void StartMusic(MusicIndex m) {
    AudioManager::I()->PlayMusic(m);
}
void StopMusic() {
    AudioManager::I()->StopMusic();
}

// The state shows in the circle and the word as well as in the colour, so it can be read without
// telling the colours apart.
void ShowSwitch(sky::Text* label, bool on, const std::string& prefix) {
    if (!label) return;
    label->text = prefix + (on ? "\u25CF ON" : "\u25CB OFF");
    label->color = on ? sky::Color(0.45f, 0.95f, 0.55f, 1) : sky::Color(0.66f, 0.7f, 0.78f, 1);
}

void SetGray(sky::Image* img, bool gray) {
    if (!img) return;
    if (gray)
        GlobalGUI::I()->GrayscaleMaterial.ApplyTo(img);
    else
        img->grayscale = false;
}

void SetActive(sky::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void SetText(sky::Text* label, const std::string& s) {
    if (label) label->text = s;
}

void ShowPuppet(sky::UIPuppet* puppet, const ConfigFighterRecord& fighter) {
    if (!puppet) return;
    auto* anim = puppet->GetComponent<sky::SkeletonAnimation>();
    if (!anim) return;
    anim->drawInWorld = false;
    anim->SetSkin(fighter.skin_name);
    anim->SetSlotsToSetupPose();
    // Started only when another animation is set, so showing the puppet again does not restart its
    // idle loop.
    if (anim->AnimationName() != "idle_1_1") anim->SetAnimation(0, "idle_1_1", true);
    puppet->aura = FighterPortrait::TintFor(fighter.name).WithAlpha(0.55f);
}

} // namespace ScreenFlow
