// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The device clock as the progress sees it. Every time rule of the game (the daily reset, the
// login bonus, the casino's free spin, the seasonal gift) reads the time here and nowhere else, so
// a headless run started with --now decides the same way every time.
#pragma once
#include "progress/DateTime.h"

class DateTimeHelper {
public:
    // Local date and time of the machine's time zone, with its offset.
    static DateTime GetTimeNow();
    static DateTime GetUtcNow();
};
