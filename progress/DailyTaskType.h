// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The daily missions; each value is the id of the mission row it counts for.
#pragma once
#include <cstdint>

enum class DailyTaskType : int32_t {
    VERSUS = 1,       // a versus fight reached the result view, won or lost
    ARCADE = 2,       // an arcade fight reached the result view
    SURVIVAL = 3,     // a survival run reached the result view
    VIDEO_ADS = 4,    // a revive by advert, or a casino spin started
    COMPLETE_ALL = 5, // a mission reward was claimed (this one too)
};
