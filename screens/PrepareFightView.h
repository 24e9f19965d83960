// The face-off before a fight: both fighters slide in, then the battle scene loads behind its cover.
// After its first second any press (a key, a pad button, a click or a tap) goes straight on.
#pragma once
#include "foundation/FighterPortrait.h"
#include "platform/Skeleton.h"
#include "platform/UI.h"
#include "screens/View.h"

class PrepareFightView : public View {
public:
    sky::SkeletonAnimation* p1Image = nullptr; // puppets, when the layout has them
    sky::SkeletonAnimation* p2Image = nullptr;
    sky::RectTransform* p1Rect = nullptr; // the sliding halves
    sky::RectTransform* p2Rect = nullptr;
    FighterPortrait* p1Portrait = nullptr;
    FighterPortrait* p2Portrait = nullptr;
    sky::Text* LBL_STAGE = nullptr;
    sky::Text* LBL_MODE = nullptr;

    void Setup(ViewParamsPtr viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;

    static constexpr float kSkippableAfter = 1.0f;

    void Update() override;
    bool OnBackKey() override;
    std::string SpokenSummary() const override;
    sky::Routine Effect();
    void EnterBattle();

    void Reflect(sky::Fields& f) override;

private:
    bool startKnown_ = false;
    bool entering_ = false;
    float shown_ = 0; // seconds since the face-off began
    float p1StartX_ = 0, p2StartX_ = 0;
};
