// The ordered list of scene asset paths handed to the engine (position = SceneIndex value).
#pragma once
#include <string>
#include <vector>

struct SceneList {
    static std::vector<std::string> Paths();
};
