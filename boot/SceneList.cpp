// The scene files behind each build index.
#include "boot/SceneList.h"

#include "boot/SceneIndex.h"

std::vector<std::string> SceneList::Paths() {
    // Order matters: position in this list is the build index.
    return {"Scenes/BootScene", "Scenes/EmptyScene", "Scenes/MainScene", "Scenes/Battle"};
}
