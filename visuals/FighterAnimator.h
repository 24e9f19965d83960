// Plays a fighter's skeletal animations, switches its skin, and arms the melee detector
// ("ATK_COLLIDER") at each "Hit" event of an attack animation after choosing the hit record.
#pragma once
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Skeleton.h"
#include "platform/StateArchive.h"

class FighterBody;

class FighterAnimator : public sky::Component {
public:
    sky::SkeletonAnimation* skeleton = nullptr;
    sky::Node* attackCollider = nullptr;
    FighterBody* character = nullptr;

    // Starts the animation on track 0 unless it is already the current one; only the idle loops.
    void Play(std::string_view name);
    void ChangeSkin(const std::string& name);
    std::string CurrentAnimation() const;

    void Awake() override;
    void Start() override;

    // The animation playing and the melee detector's switch, for a saved fight (the detector's
    // own flag is the fighter's).
    void Persist(sky::StateArchive& ar);

    // The animation notifications (public so tests can drive them without a skeleton).
    void HandleStartOrComplete();
    void HandleEvent(const std::string& animation, const std::string& eventName);
};
