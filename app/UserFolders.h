// Where a player's saves and settings live when --home does not say, by the XDG base directory
// rules: $XDG_DATA_HOME/skyclash and $XDG_CONFIG_HOME/skyclash when those are absolute paths (a
// relative one is ignored, as the rules require), else under $HOME (.local/share, .config), else
// under the home folder the system's user database gives. Each folder carries the setting it came
// from, so a message about it names what the player would change.
#pragma once
#include <string>

#include "platform/Json.h"

struct UserFolder {
    std::string path;
    std::string setting; // "--home", "XDG_DATA_HOME", "HOME", or the user database's entry
};

// Reads the environment (and, without HOME, the user database). A failure says what to set.
sky::Result<UserFolder> DataFolder();
sky::Result<UserFolder> ConfigFolder();
