// Marks its node to survive scene loads, once before its first frame.
#pragma once
#include "platform/Object.h"

class PersistentObject : public sky::Component {
public:
    void Start() override;
};
