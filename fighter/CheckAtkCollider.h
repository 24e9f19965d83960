// The melee attack detector on "ATK_COLLIDER": while active it tests its box against the
// opponent's body and reports the first contact to its fighter, then stays spent until it is
// switched off and on again.
#pragma once
#include "platform/Object.h"
#include "platform/Physics.h"

class BaseCharacter;

class CheckAtkCollider : public sky::Component {
public:
    BaseCharacter* parent = nullptr;
    sky::BoxCollider2D* collider = nullptr;
    sky::LayerMask opMask = 0;
    sky::Node* ownNode = nullptr;
    bool isChecked = false;

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void OnEnable() override { isChecked = false; }
    void Update() override;
};
