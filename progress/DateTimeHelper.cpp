/*
 * Turns the clock's current UTC instant into a local or UTC DateTime.
 */
#include "progress/DateTimeHelper.h"

#include "platform/Clock.h"

DateTime DateTimeHelper::GetTimeNow() {
    return DateTime::LocalFromUtc(sky::Clock::NowUtc());
}
DateTime DateTimeHelper::GetUtcNow() {
    return DateTime::FromUtc(sky::Clock::NowUtc());
}
