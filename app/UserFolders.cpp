/*
 * Works out the game's data and config folders from the environment, falling back to the login's
 * entry in the user database. DataFolder and ConfigFolder differ just in the variable and
 * subfolder they hand to Resolve, which takes the first source that gives an absolute path. Paths
 * are built as text; no folder is created here.
 */
#include "app/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string Env(const char* name) {
    // Unset and empty read the same, so both move Resolve on to its next source.
    const char* v = std::getenv(name);
    return v ? v : "";
}

sky::Result<UserFolder> Resolve(const char* xdgName, const char* underHome) {
    namespace fs = std::filesystem;
    std::string xdg = Env(xdgName);
    // The variable stands in for underHome too: /data gives /data/skyclash, while HOME=/home/p
    // gives /home/p/.local/share/skyclash for data.
    if (!xdg.empty() && fs::path(xdg).is_absolute())
        return UserFolder{(fs::path(xdg) / "skyclash").string(), xdgName};
    std::string home = Env("HOME");
    if (!home.empty() && fs::path(home).is_absolute())
        return UserFolder{(fs::path(home) / underHome / "skyclash").string(), "HOME"};
    // No usable HOME: the login's home folder, as the shell would have set it.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && fs::path(pw->pw_dir).is_absolute())
        return UserFolder{(fs::path(pw->pw_dir) / underHome / "skyclash").string(),
                          std::string("the home folder of user ") + (pw->pw_name ? pw->pw_name : "?")};
    return sky::Result<UserFolder>::Fail(std::string("no folder for the game's files: neither ") + xdgName +
                                         " nor HOME is an absolute path and the user has no home folder; "
                                         "give one with --home DIR");
}

} // namespace

sky::Result<UserFolder> DataFolder() {
    return Resolve("XDG_DATA_HOME", ".local/share");
}

sky::Result<UserFolder> ConfigFolder() {
    return Resolve("XDG_CONFIG_HOME", ".config");
}
