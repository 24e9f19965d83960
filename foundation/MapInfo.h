// The descriptor on a stage's root node (tagged "MAP"): the rectangle fighters stay inside and
// the two spawn markers.
#pragma once
#include "platform/Object.h"

class MapInfo : public sky::Component {
public:
    float left = -600;                 // smallest x a fighter's body may reach
    float right = 600;                 // largest x
    float sky = 500;                   // largest y
    float ground = -300;               // the floor
    sky::Node* p2SpawnPoint = nullptr; // where the opponent is placed
    sky::Node* p1SpawnPoint = nullptr; // where the player is placed

    void Reflect(sky::Fields& f) override;
};
