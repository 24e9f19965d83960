// Interface sounds, one clip each ("Audio/Menu/<name>").
#pragma once

enum class MenuSoundIndex : int { None = -1, BACK = 0, FIGHT = 1, READY = 2, KO = 3, CLICK = 4, CHOOSE = 5 };
