/*
 * Exposes the row's widgets by name and registers the component; DailyTaskPanel fills them in and
 * wires the claim button.
 */
#include "screens/DailyTaskItem.h"

#include "platform/Assets.h"
#include "platform/Fields.h"

void DailyTaskItem::Reflect(sky::Fields& f) {
    f("OBJ_VESKE", OBJ_VESKE);
    f("OBJ_DIAMOND", OBJ_DIAMOND);
    f("LBL_TASK_DESCRIPTION", LBL_TASK_DESCRIPTION);
    f("LBL_TASK_PROGRESS", LBL_TASK_PROGRESS);
    f("LBL_REWARD", LBL_REWARD);
    f("LBL_CLAIM", LBL_CLAIM);
    f("BTN_CLAIM", BTN_CLAIM);
}

SKY_REGISTER_COMPONENT(DailyTaskItem);
