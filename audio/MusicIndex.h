// Music tracks, one loop each ("Audio/Music/<name>").
#pragma once

enum class MusicIndex : int { None = -1, MAIN = 0, ARCADE = 1, VERUS = 2, PREPARE = 3, BATTLE = 4 };
