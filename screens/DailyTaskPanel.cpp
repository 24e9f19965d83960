// PROVISIONAL: owned by screens (daily missions panel); replaced when the owner's version lands.
#include "screens/DailyTaskPanel.h"

#include "platform/Assets.h"

SKY_REGISTER_COMPONENT(DailyTaskPanel);
