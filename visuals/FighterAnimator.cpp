/*
 * Turns the skeleton's notifications into the on and off state of the melee detector. Awake looks
 * up the parts, Start hooks the callbacks, and from then on a "Hit" event switches the detector on
 * while the start or completion of an animation switches it off. Without a skeleton, playback and
 * skin calls do nothing.
 */
#include "visuals/FighterAnimator.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/NodeState.h"
#include "visuals/FighterBody.h"

namespace {
// Depth first, in child order: a child's whole subtree is searched before its next sibling. The
// node passed in is not itself tested.
sky::Node* FindDeep(sky::Node* n, std::string_view name) {
    for (sky::Node* c : n->children()) {
        if (c->name() == name) return c;
        if (sky::Node* f = FindDeep(c, name)) return f;
    }
    return nullptr;
}
} // namespace

void FighterAnimator::Awake() {
    character = GetComponent<FighterBody>();
    skeleton = node()->GetComponentInChildren<sky::SkeletonAnimation>(true);
    attackCollider = FindDeep(node(), "ATK_COLLIDER");
}

void FighterAnimator::Start() {
    if (!skeleton) return;
    skeleton->onStart = [this](const sky::TrackEntry&) { HandleStartOrComplete(); };
    skeleton->onComplete = [this](const sky::TrackEntry&) { HandleStartOrComplete(); };
    skeleton->onEvent = [this](const sky::TrackEntry& e, const sky::AnimEvent& ev) {
        HandleEvent(e.animation, ev.name);
    };
}

void FighterAnimator::Play(std::string_view name) {
    if (!skeleton) return;
    if (skeleton->AnimationName() == name) return;
    skeleton->SetAnimation(0, name, name == "idle_3_1");
}

void FighterAnimator::ChangeSkin(const std::string& name) {
    if (!skeleton) return;
    skeleton->SetSkin(name);
    skeleton->SetSlotsToSetupPose();
}

std::string FighterAnimator::CurrentAnimation() const {
    return skeleton ? skeleton->AnimationName() : std::string();
}

// Switching off at a start as well as at a completion covers a blow cut short by another
// animation, which would otherwise leave the detector on.
void FighterAnimator::HandleStartOrComplete() {
    if (attackCollider) attackCollider->SetActive(false);
}

void FighterAnimator::HandleEvent(const std::string& animation, const std::string& eventName) {
    if (eventName != "Hit") return;
    // The blow is chosen before the detector goes on, so a contact finds this animation's hit
    // record.
    if (character && !character->TakeHitOfAnimation(animation))
        sky::Log::Errorf("Hit event in an animation that deals no hit: {}", animation);
    if (attackCollider) attackCollider->SetActive(true);
}

void FighterAnimator::Persist(sky::StateArchive& ar) {
    if (skeleton) skeleton->Persist(ar);
    sky::PersistActive(ar, attackCollider);
}

SKY_REGISTER_COMPONENT(FighterAnimator);
