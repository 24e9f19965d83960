// The progress side of every main-menu setup, in the order the menu needs it: the gift-code and
// seasonal-gift services register with the save store, the store loads, the seasonal gift saves
// its cooldown, and the once-a-day reset runs.
#pragma once

class MenuSetup {
public:
    // Returns whether the seasonal-gift button is shown (the gift fighter is not owned yet).
    static bool Run();
};
