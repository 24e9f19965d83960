// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// Stage descriptor on the stage's root node (tagged "MAP"): the rectangle fighters stay in.
#pragma once
#include "platform/Object.h"

class MapInfo : public sky::Component {
public:
    float left = -300;
    float right = 300;
    float sky = 300;
    float ground = 0;
    sky::Node* p2SpawmPoint = nullptr;
    sky::Node* p1SpawmPoint = nullptr;
    void Reflect(sky::Fields& f) override;
};
