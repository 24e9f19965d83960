// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// Today's progress of one daily mission.
#pragma once
#include <cstdint>

struct DailyTaskData {
    int32_t number_ = 0;     // progress count
    bool isClaimed_ = false; // the reward was already claimed today
    bool operator==(const DailyTaskData&) const = default;
};
