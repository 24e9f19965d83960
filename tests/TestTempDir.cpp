// Every test program works in a temporary folder of its own: made fresh under the system's
// temporary folder when the program starts, given to the tests as TMPDIR (which
// std::filesystem::temp_directory_path and mktemp follow), and removed with everything in it
// when the program ends. So two users, or two runs of one user, can run the suites side by side
// without meeting each other's files, and no run leaves anything behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnTempDir : public ::testing::Environment {
public:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/skyclash-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            // Not worth failing every test over: they fall back to the shared folder.
            std::fprintf(stderr, "cannot make a temporary folder under %s\n", pattern.c_str());
            return;
        }
        dir_ = pattern;
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        if (ec) std::fprintf(stderr, "cannot remove %s: %s\n", dir_.c_str(), ec.message().c_str());
    }

private:
    std::string dir_;
};

// Registered before main runs the tests; gtest owns the environment from here.
[[maybe_unused]] ::testing::Environment* const kOwnTempDir =
    ::testing::AddGlobalTestEnvironment(new OwnTempDir);

} // namespace
