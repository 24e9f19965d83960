#include "visuals/FighterAnimator.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/NodeState.h"
#include "visuals/FighterBody.h"

namespace {
sky::Node* FindDeep(sky::Node* n, std::string_view name) {
    for (sky::Node* c : n->children()) {
        if (c->name() == name) return c;
        if (sky::Node* f = FindDeep(c, name)) return f;
    }
    return nullptr;
}
} // namespace

void FighterAnimator::Awake() {
    mCharacter = GetComponent<FighterBody>();
    skeleton = node()->GetComponentInChildren<sky::SkeletonAnimation>(true);
    mAttackCollider = FindDeep(node(), "ATK_COLLIDER");
}

void FighterAnimator::Start() {
    if (!skeleton) return;
    skeleton->onStart = [this](const sky::TrackEntry&) { HandleStartOrComplete(); };
    skeleton->onComplete = [this](const sky::TrackEntry&) { HandleStartOrComplete(); };
    skeleton->onEvent = [this](const sky::TrackEntry& e, const sky::AnimEvent& ev) {
        HandleEvent(e.animation, ev.name);
    };
}

void FighterAnimator::Play(std::string_view _name) {
    if (!skeleton) return;
    if (skeleton->AnimationName() == _name) return;
    skeleton->SetAnimation(0, _name, _name == "idle_3_1");
}

void FighterAnimator::ChangeSkin(const std::string& _name) {
    if (!skeleton) return;
    skeleton->SetSkin(_name);
    skeleton->SetSlotsToSetupPose();
}

std::string FighterAnimator::CurrentAnimation() const {
    return skeleton ? skeleton->AnimationName() : std::string();
}

void FighterAnimator::HandleStartOrComplete() {
    if (mAttackCollider) mAttackCollider->SetActive(false);
}

void FighterAnimator::HandleEvent(const std::string& animation, const std::string& eventName) {
    if (eventName != "Hit") return;
    if (mCharacter && !mCharacter->TakeHitOfAnimation(animation))
        sky::Log::Errorf("Hit event in an animation that deals no hit: {}", animation);
    if (mAttackCollider) mAttackCollider->SetActive(true);
}

void FighterAnimator::Persist(sky::StateArchive& ar) {
    if (skeleton) skeleton->Persist(ar);
    sky::PersistActive(ar, mAttackCollider);
}

SKY_REGISTER_COMPONENT(FighterAnimator);
