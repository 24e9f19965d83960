// Moves a fighter inside the stage rectangle: clamps every displacement, keeps per-frame flags of
// the edges the body is near (the ground flag is "grounded"), stops attack lunges short of the
// opponent's body and picks the landing offset of a teleport.
#pragma once
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/StateArchive.h"

class MapInfo;

class FighterMoveController2D : public sky::Component {
public:
    struct CharacterCollisionState2D {
        bool right = false;
        bool left = false;
        bool above = false;
        bool below = false;
        bool becameGroundedThisFrame = false;
        bool wasGroundedLastFrame = false;
        bool hasCollision() const { return below || right || left || above; }
        void reset() { right = left = above = below = becameGroundedThisFrame = false; }
    };

    static constexpr float checkMapValue = 2.0f;

    MapInfo* mapInfo = nullptr;
    sky::LayerMask EnemyMask = 0;
    sky::Vec2 colliderSize{0, 0};
    sky::BoxCollider2D* bodyBoxCollider = nullptr;
    sky::Node* shadowObj = nullptr;
    sky::Node* ownNode = nullptr;
    CharacterCollisionState2D collisionState;
    sky::Vec2 velocity{0, 0};

    bool isGrounded() const { return collisionState.below; }
    bool becameGroundedThisFrame() const { return collisionState.becameGroundedThisFrame; }
    bool wasGroundedLastFrame() const { return collisionState.wasGroundedLastFrame; }
    bool hitWall() const { return collisionState.left || collisionState.right; }
    bool hitSky() const { return collisionState.above; }

    void move(sky::Vec2 deltaMovement);
    void moveATK(sky::Vec2 deltaMovement);
    void moveHorizontally(sky::Vec2& deltaMovement);
    void moveVertically(sky::Vec2& deltaMovement);
    void moveEnemy(sky::Vec2& deltaMovement);
    void CheckMapCollider();
    sky::Vec2 CalDashPosition(sky::Vec2 opPos);
    // Recomputes the edge flags for this frame (the per-frame update; tests call it directly).
    void UpdateEdgeFlags();

    // The velocity and edge flags, for a saved fight (the position is the fighter's node).
    void Persist(sky::StateArchive& ar) { ar(velocity, collisionState); }

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void Update() override { UpdateEdgeFlags(); }

private:
    void Displace(sky::Vec2 d);
    sky::Vec2 BodyHalfSize() const;
};
