// Build indices of the game's scenes, the order of the scene list the engine is given at start.
#pragma once

struct SceneIndex {
    static inline int BootScene = 0;  // holds BootSequence and the managers of the whole run
    static inline int EmptyScene = 1; // kept in the build list; nothing loads it
    static inline int MainScene = 2;  // the menu: views and dialogs
    static inline int Battle = 3;     // the fight
};
