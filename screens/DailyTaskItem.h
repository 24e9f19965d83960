// One row of the daily-missions panel: what to do, how far along it is, the reward and its claim
// button.
#pragma once
#include "platform/UI.h"

class DailyTaskItem : public sky::Component {
public:
    sky::Node* OBJ_VESKE = nullptr;
    sky::Node* OBJ_DIAMOND = nullptr;
    sky::Text* LBL_TASK_DESCRIPTION = nullptr;
    sky::Text* LBL_TASK_PROGRESS = nullptr;
    sky::Text* LBL_REWARD = nullptr;
    sky::Text* LBL_CLAIM = nullptr;
    sky::Button* BTN_CLAIM = nullptr;

    void Reflect(sky::Fields& f) override;
};
