/*
 * Keeps a fighter's health and energy in step with its gauge and answers what skills and
 * animations ask. Health below 1 goes to OnDead, which marks the fighter dead and empties the
 * gauge. Attack animations choose the current hit index, and GetHitData finds a record by index in
 * the current power level.
 */
#include "fighter/BaseCharacter.h"

#include "fighter/AtkHitTable.h"

#include "audio/AudioHandle.h"
#include "fighter/FightHost.h"
#include "fighter/ReloadStateParam.h"
#include "visuals/FighterAnimator.h"

void BaseCharacter::SetHP(int value) {
    hp = value;
    // Each call with a value below 1 runs OnDead again, even for a fighter already dead, so
    // overrides must cope with repeats.
    if (value < 1) {
        OnDead();
        return;
    }
    if (hub) hub->SetHp(maxHP > 0 ? float(value) / float(maxHP) : 0.0f);
}

void BaseCharacter::SetKI(float value) {
    ki = value;
    if (hub) hub->SetKi(value, maxKI);
}

void BaseCharacter::Reborn() {
    SetHP(maxHP / 2);
    dead = false;
}

void BaseCharacter::PlayAnimation(const std::string& animName) {
    if (animator) animator->Play(animName);
}

void BaseCharacter::PlaySound(SoundIndex sound) {
    if (audioHandle) audioHandle->PlaySound(sound);
}

void BaseCharacter::OnDead() {
    dead = true;
    if (hub) hub->SetHp(0);
}

double BaseCharacter::FightTime() const {
    return FightHost::Current().FightTime();
}

const HitData* BaseCharacter::GetHitData(HitDataIndexName index) const {
    // currentPowerData uses at(), which throws on an empty list, so a fighter without levels gets
    // null here first.
    if (levelPowerInfo.empty()) return nullptr;
    for (const HitData& h : currentPowerData().hitDataList)
        if (h.index == index) return &h;
    return nullptr;
}

bool BaseCharacter::TakeHitOfAnimation(std::string_view animation) {
    HitDataIndexName index;
    // An animation without a melee hit leaves the previous index in place.
    if (!HitIndexForAnimation(animation, index)) return false;
    currentHitDataIndex = index;
    return true;
}

std::optional<sky::Color> BaseCharacter::KiColor() const {
    if (levelPowerInfo.empty()) return std::nullopt;
    return currentPowerData().kiColor;
}

void BaseCharacter::OnUltimateBeamReport(bool end, bool struggle, bool lost) {
    // Only the ultimate move listens to its beam; a fighter already knocked out of it ignores it.
    if (!currentState || stateID() != StateID::UltimateMoveStateID) return;
    SuperSkillReloadParam p(end, struggle, lost);
    currentState->ReloadState(&p);
}
