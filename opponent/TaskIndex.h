// The AI's current intention: what the opponent is working towards across several states.
#pragma once
#include <cstdint>

enum class TaskIndex : int32_t {
    None = 0,
    WantToAtk = 1,
    WantToStrongAtk = 2,
    WantToCounter = 3,
    WantToUltimateMove = 4,
    WantToTransform = 5,
    WantToChargeEnergy = 6,
    WantToNormalMove = 7,
};

const char* TaskIndexName(TaskIndex t);
