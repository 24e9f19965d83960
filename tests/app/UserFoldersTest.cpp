// The default folders for saves and settings follow the XDG base directory rules, and each one
// says which setting chose it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/UserFolders.h"

namespace {

// Sets (or, with nullopt, unsets) a variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv runs below. If the variable was not set, old_ stays empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        // An empty old_ means the variable did not exist, so it is removed again; one that held an
        // empty string is put back as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the test passes string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, XdgValuesAreUsedOnlyWhenAbsoluteAndHomeComesNext) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // Copied at once, since getpwuid returns storage that a later call may overwrite.
    const std::string login = pw->pw_dir;
    struct Case {
        std::optional<std::string> xdgData, xdgConfig, home;
        std::string data, dataSetting, config, configSetting;
    } cases[] = {
        {"/x/data", "/x/conf", "/h", "/x/data/skyclash", "XDG_DATA_HOME", "/x/conf/skyclash",
         "XDG_CONFIG_HOME"},
        {"", std::nullopt, "/h", "/h/.local/share/skyclash", "HOME", "/h/.config/skyclash", "HOME"},
        // Relative values are ignored, never taken against the working folder.
        {"data", "./conf", "/h", "/h/.local/share/skyclash", "HOME", "/h/.config/skyclash", "HOME"},
        {std::nullopt, std::nullopt, std::nullopt, login + "/.local/share/skyclash",
         "the home folder of user", login + "/.config/skyclash", "the home folder of user"},
        {std::nullopt, std::nullopt, "relative/home", login + "/.local/share/skyclash",
         "the home folder of user", login + "/.config/skyclash", "the home folder of user"},
    };
    for (const Case& c : cases) {
        // All three variables are set on each pass, so nothing from the real environment reaches a
        // case. They are restored when the pass ends, even when an ASSERT returns early.
        EnvVar d("XDG_DATA_HOME", c.xdgData), f("XDG_CONFIG_HOME", c.xdgConfig), h("HOME", c.home);
        auto data = DataFolder();
        auto config = ConfigFolder();
        ASSERT_TRUE(data.ok()) << data.error();
        ASSERT_TRUE(config.ok()) << config.error();
        EXPECT_EQ(data.value().path, c.data);
        // rfind with position 0 can match only at the start, so this is a prefix test: the setting
        // may go on after the expected words.
        EXPECT_EQ(data.value().setting.rfind(c.dataSetting, 0), 0u) << data.value().setting;
        EXPECT_EQ(config.value().path, c.config);
        EXPECT_EQ(config.value().setting.rfind(c.configSetting, 0), 0u) << config.value().setting;
    }
}

} // namespace
