// One run of the game from the parsed command line: the window or a headless run, with the
// automation driver around it. Returns the exit status (0 done, 1 no window, 2 bad input).
#pragma once
#include "app/Options.h"

int RunGame(const AppOptions& options);
