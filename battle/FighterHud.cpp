#include "battle/FighterHud.h"

#include "platform/Bindings.h"

#include <cmath>

#include <fmt/format.h>

#include <vector>

#include "battle/BarPattern.h"
#include "foundation/AccessOptions.h"
#include "foundation/ColourPalette.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT_AS(FighterHud, "Hub");

void FighterHud::Reflect(sky::Fields& f) {
    f("IMG_AVATAR", IMG_AVATAR)("IMG_HP", IMG_HP)("IMG_DELAYHP", IMG_DELAYHP)("TXT_KI", TXT_KI);
    f("TXT_NAME", TXT_NAME)("TXT_INITIAL", TXT_INITIAL);
}

void FighterHud::SetAvatar(const std::string& image) {
    image_ = image;
    form_ = 0;
    std::string path = "UI/MenuAvatar/" + image;
    if (!IMG_AVATAR) return;
    if (sky::Assets::Exists(path, ".png")) {
        IMG_AVATAR->SetSprite(path);
        IMG_AVATAR->color = sky::Color::white();
        if (TXT_INITIAL) TXT_INITIAL->node()->SetActive(false);
    }
}

void FighterHud::SetForm(int level) {
    if (level == form_ || image_.empty()) return;
    form_ = level;
    std::string path = "UI/MenuAvatar/" + image_ + (level > 0 ? "_" + std::to_string(level) : "");
    // A form without a portrait of its own keeps the one before.
    if (IMG_AVATAR && IMG_AVATAR->shape == sky::Image::Shape::Sprite && sky::Assets::Exists(path, ".png"))
        IMG_AVATAR->SetSprite(path);
}

void FighterHud::SetAvatarFallback(const std::string& name, sky::Color color) {
    if (!IMG_AVATAR || IMG_AVATAR->shape == sky::Image::Shape::Sprite) return;
    IMG_AVATAR->color = color.WithAlpha(1);
    if (TXT_INITIAL) {
        TXT_INITIAL->node()->SetActive(true);
        TXT_INITIAL->text = name.empty() ? "?" : name.substr(0, 1);
    }
}

void FighterHud::SetName(const std::string& name) {
    if (TXT_NAME) TXT_NAME->text = name;
}

namespace {
// Keys shown short: "WASD" for single letters, "ARROWS", "NUM 12345" for the number pad.
std::string ShortKeys(const std::vector<std::string>& keys) {
    bool letters = true, keypad = true;
    for (const std::string& k : keys) {
        letters = letters && k.size() == 1;
        keypad = keypad && k.rfind("Keypad ", 0) == 0 && k.size() == 8;
    }
    std::string out;
    if (keys == std::vector<std::string>{"Up", "Left", "Down", "Right"}) return "ARROWS";
    if (keypad) {
        for (const std::string& k : keys)
            out += k.back();
        return "NUM " + out;
    }
    for (const std::string& k : keys)
        out += (letters || out.empty() ? "" : " ") + (letters ? k : sky::Bindings::KeyLabel(k));
    return out;
}
} // namespace

std::string FighterHud::KeysOf(int player) {
    const std::string pre = player == 0 ? "" : "P2_";
    std::vector<std::string> move, act;
    for (const char* a : {"UP", "LEFT", "DOWN", "RIGHT"})
        move.push_back(sky::Bindings::Key(pre + a));
    for (const char* a : {"ATK", "KI", "TELEPORT", "BLOCK", "CHARGE"})
        act.push_back(sky::Bindings::Key(pre + a));
    return ShortKeys(move) + " " + ShortKeys(act);
}

void FighterHud::SetPlayer(int player, const std::string& fighterName) {
    SetName("P" + std::to_string(player + 1) + " " + fighterName + " · " + KeysOf(player));
    if (TXT_NAME && TXT_NAME->minFontSize <= 0) TXT_NAME->minFontSize = 12;
}

void FighterHud::SetHp(float hp) {
    // A new loss while the damage bar lags below the health (after a heal), or after the hold
    // has run out, starts the trail from the health shown before this update.
    if (hpRatio > delayRatio || lastTime < 0) delayRatio = hpRatio;
    lastTime = DelayTime;
    hpRatio = std::clamp(hp, 0.0f, 1.0f);
    if (IMG_HP) IMG_HP->fillAmount = hpRatio;
    if (IMG_DELAYHP) IMG_DELAYHP->fillAmount = delayRatio;
}

void FighterHud::SetKi(float ki, float maxKi) {
    const float ratio = maxKi > 0 && std::isfinite(ki) ? std::clamp(ki / maxKi, 0.0f, 1.0f) : 0.0f;
    // Whole percent, rounded down, with a hair of slack so 29 of 100 does not read 28. Charging
    // sets the ki every frame: the text is made again only when the percent changes.
    const int percent = static_cast<int>(ratio * 100 + 1e-3f);
    if (percent == kiPercent_) return;
    kiPercent_ = percent;
    kiText = fmt::format("{}%", percent);
    if (TXT_KI) TXT_KI->text = kiText;
}

void FighterHud::ApplyColourMode() {
    const ColourMode mode = ColourPalette::Current();
    if (mode == ColourMode::Normal) return;
    const bool left = side == 0;
    const sky::Color sideColour = ColourPalette::Of(left ? ColourRole::Player1 : ColourRole::Player2, mode);
    if (sky::Node* ring = node()->Find("AvatarRing"))
        if (auto* img = ring->GetComponent<sky::Image>()) img->color = sideColour;
    if (sky::Node* label = node()->Find("KiLabel"))
        if (auto* text = label->GetComponent<sky::Text>()) text->color = sideColour;
    if (TXT_KI)
        TXT_KI->color = ColourPalette::Of(left ? ColourRole::Player1Energy : ColourRole::Player2Energy, mode);
    if (IMG_HP) IMG_HP->color = ColourPalette::Of(ColourRole::Health, mode);
    if (IMG_DELAYHP) IMG_DELAYHP->color = ColourPalette::Of(ColourRole::DamageTrail, mode);
}

void FighterHud::ApplyContrast() {
    if (!AccessOptions::Current().highContrast || !IMG_HP) return;
    // Bright health on a dark ground, the damage trail white, and notches over both.
    IMG_HP->color = {1, 0.86f, 0.1f, 1};
    if (!IMG_HP->node()->GetComponent<BarPattern>()) IMG_HP->node()->AddComponent<BarPattern>();
    if (IMG_DELAYHP) IMG_DELAYHP->color = {1, 1, 1, 0.9f};
    if (TXT_KI) TXT_KI->shadow = {0, 0, 0, 1};
}

void FighterHud::Update() {
    if (!lookApplied_) {
        lookApplied_ = true;
        ApplyColourMode();
        ApplyContrast();
    }
    float dt = sky::Time().deltaTime;
    if (dt <= 0) return; // a paused game freezes the trail too
    lastTime -= dt;
    if (lastTime < 0) {
        delayRatio = std::max(hpRatio, delayRatio - DrainPerFrame);
        if (IMG_DELAYHP) IMG_DELAYHP->fillAmount = delayRatio;
    }
}
