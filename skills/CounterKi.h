// The counter blast: an energy blast that delivers the owner's COUNTER_ATK record.
#pragma once
#include "skills/KiBlast.h"

class CounterKi : public KiBlast {
protected:
    HitDataIndexName HitIndex() const override { return HitDataIndexName::COUNTER_ATK; }
};
