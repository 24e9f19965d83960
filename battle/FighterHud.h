// One fighter's HUD panel: avatar, health bar with the trailing damage bar, energy as a percentage
// of the fighter's maximum.
#pragma once
#include <algorithm>
#include <string>

#include "fighter/FightHost.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"

class FighterHud : public sky::Component, public FighterGauge {
public:
    // How long the damage bar holds at the health before a run of hits, before it drains.
    static constexpr float DelayTime = 0.8f;
    // How much of the bar the damage bar drains each frame once the hold is over.
    static constexpr float DrainPerFrame = 0.001f;

    sky::Image* IMG_AVATAR = nullptr;
    sky::Image* IMG_HP = nullptr;
    sky::Image* IMG_DELAYHP = nullptr;
    sky::Text* TXT_KI = nullptr;
    sky::Text* TXT_NAME = nullptr;    // fighter name under the bar
    sky::Text* TXT_INITIAL = nullptr; // drawn over the avatar disc when there is no portrait
    float lastTime = -1;

    // Without a layout (tests, fighters outside a battle) the panel still keeps its figures.
    float hpRatio = 1;
    float delayRatio = 1;
    std::string kiText = "0%";

    // The fighter's portrait ("UI/MenuAvatar/<image>"); each further form has its own
    // ("<image>_<level>"), shown from the moment the fighter transforms.
    void SetAvatar(const std::string& image);
    void SetForm(int level) override;
    // A disc in the fighter's energy colour with its initial, for a roster without portraits.
    void SetAvatarFallback(const std::string& name, sky::Color color);
    void SetName(const std::string& name);
    // A person's panel in a fight of two: "PLAYER 1 · KAIREN" and, under it, the keys that player
    // fights with (as bound now).
    void SetPlayer(int player, const std::string& fighterName);
    // The keys of a player's fight actions, for the panel: "W A S D · J K L U I".
    static std::string KeysOf(int player);
    void SetHp(float hp) override;
    // Shows ki as a whole percentage of maxKi, 0 to 100 (a fighter without a maximum shows 0 %).
    void SetKi(float ki, float maxKi) override;

    // Which side the panel shows (0 left, 1 right; set by the battle's overlay), for its colours.
    int side = 0;
    // The colour-blind mode's colours for the side, the health and the damage trail (the normal
    // mode keeps the layout's), then the high-contrast look when the player's settings ask for
    // them. Done on the first update.
    void ApplyColourMode();
    void ApplyContrast();

    void Reflect(sky::Fields& f) override;
    void Update() override;

private:
    bool lookApplied_ = false;
    std::string image_;
    int form_ = 0;
    int kiPercent_ = -1; // the percent kiText shows; -1 before the first SetKi
};
