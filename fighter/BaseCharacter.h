// The common base of both fighters: live health and energy, the power levels, links to the
// companion components and to the other fighter, the coordination flags and the current state.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fighter/BasicState.h"
#include "foundation/CharacterInfo.h"
#include "foundation/HitData.h"
#include "foundation/SoundIndex.h"
#include "platform/Object.h"
#include "skills/SkillUser.h"

class FighterAnimator;
class FighterEffectSpawner;
class GhostEffect;
class AudioHandle;
class FighterMoveController2D;
class FighterGauge;

class BaseCharacter : public sky::Component, public SkillUser {
public:
    BaseCharacter* opponent = nullptr;
    sky::LayerMask opMask = 0;
    FighterAnimator* animator = nullptr;
    FighterEffectSpawner* effectSpawner = nullptr;
    GhostEffect* ghostEffect = nullptr;
    AudioHandle* audioHandle = nullptr;
    FighterMoveController2D* moveHandler = nullptr;
    std::vector<CharacterInfo> levelPowerInfo;
    int currentPowerLevel = 0;
    sky::Node* bodyTrans = nullptr;
    sky::Node* tmpTrans = nullptr;
    sky::Node* ownNode = nullptr;
    bool isFacingRight = false;
    bool canBeDashAtk = false;
    bool canCounterAtk = false;
    bool dead = false;
    BasicState* currentState = nullptr;
    bool trainingMode = false;
    // In the training room with its health read-outs: hits take health, but never the last point,
    // so nobody is knocked out and the room can refill the bar.
    bool trainingTakesDamage = false;
    FighterGauge* hub = nullptr; // the side's health and energy display, when shown
    int maxHP = 0;
    int hp = 0;
    float maxKI = 0;
    float ki = 0;
    HitDataIndexName currentHitDataIndex = HitDataIndexName::NONE;

    const CharacterInfo& currentPowerData() const { return levelPowerInfo.at(size_t(currentPowerLevel)); }
    const CharacterInfo& previousPowerData() const {
        return levelPowerInfo.at(size_t(currentPowerLevel - 1));
    }
    bool isMaxPowerLevel() const { return currentPowerLevel == int(levelPowerInfo.size()) - 1; }
    bool showPowerAura() const { return currentPowerLevel > 0; }
    bool isDead() const { return dead; }
    StateID stateID() const { return currentState ? currentState->ID() : StateID::NullStateID; }
    bool isTraining() const { return trainingMode; }
    int HP() const { return hp; }
    void SetHP(int value);
    float KI() const { return ki; }
    void SetKI(float value);

    virtual void Reborn();
    virtual void InitFighter(const std::vector<CharacterInfo>& levels) { (void)levels; }
    virtual void StartFight() {}
    virtual void PlayAnimation(const std::string& animName);
    virtual void PlaySound(SoundIndex sound);
    void OnGetHit(const HitData& hit, sky::Vec3 position) override { (void)hit, (void)position; }
    virtual void hitOpponent(sky::Vec3 position) { (void)position; }
    virtual void OnDead();
    virtual void OnWin() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void AlertAI(StateID stateID) { (void)stateID; }
    virtual void AlertUltimateMove() {}

    bool TakeHitOfAnimation(std::string_view animation) override;
    const HitData* GetHitData(HitDataIndexName index) const override;

    // What the fighter's skills and visuals ask of it.
    std::optional<sky::Color> KiColor() const override;
    sky::LayerMask OpponentMask() const override { return opMask; }
    FighterEffectSpawner* Effects() const override { return effectSpawner; }
    void OnUltimateBeamReport(bool end, bool struggle, bool lost) override;
    bool IsGone() const override { return IsDestroyed(); }
    double FightTime() const override;
};
