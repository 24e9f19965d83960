// Records handed to the running state through ReloadState: a melee blow landed or was blocked,
// or the ultimate beam reports back to its owner.
#pragma once

struct ReloadStateParam {
    virtual ~ReloadStateParam() = default;
};

struct AtkReloadParam : ReloadStateParam {
    bool isHitOP = false;
    bool isHitBlock = false;
    AtkReloadParam(bool isHitOP_, bool isHitBlock_) : isHitOP(isHitOP_), isHitBlock(isHitBlock_) {}
};

struct SuperSkillReloadParam : ReloadStateParam {
    bool isEndSkill = false;
    bool isHitSuperSkill = false;
    bool isLosehitFight = false;
    SuperSkillReloadParam(bool isEndSkill_, bool isHitSuperSkill_, bool isLosehitFight_)
        : isEndSkill(isEndSkill_), isHitSuperSkill(isHitSuperSkill_), isLosehitFight(isLosehitFight_) {}
};
