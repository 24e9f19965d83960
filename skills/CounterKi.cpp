/*
 * Registers the counter blast as a component; its flight and strike come from KiBlast, which asks
 * HitIndex for the record to deliver.
 */
#include "skills/CounterKi.h"

#include "platform/Assets.h"

SKY_REGISTER_COMPONENT(CounterKi);
