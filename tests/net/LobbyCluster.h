/*
 * Starts one Redis server and two lobby processes for each test, so that rooms can be made through
 * one lobby and found through the other. SetUp works in order: the temporary folder, Redis on a
 * socket inside it, then the lobbies, whose addresses are read from their output into urls_.
 * TearDown goes the opposite way. Tests are skipped where Redis is not installed.
 */
#pragma once
// A private Redis on a unix socket and two lobby processes sharing it, started by the test and
// ended with it.
#include "Processes.h"
#include "tests/TempHome.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace nettest {

namespace fs = std::filesystem;

inline const std::string kServerDir = std::string(SKYCLASH_BINARY_DIR) + "/server/";

class LobbyCluster : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/redis-server"))
            GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh --test)";
        temp_.emplace("lobby");
        dir_ = temp_->path();
        socket_ = (dir_ / "redis.sock").string();
        // A private Redis on a unix socket: no TCP port, nothing saved.
        redis_ = std::make_unique<Process>(std::vector<std::string>{"/usr/bin/redis-server", "--port", "0",
                                                                    "--unixsocket", socket_, "--save", "",
                                                                    "--appendonly", "no"},
                                           (dir_ / "redis.log").string());
        // The socket file is the sign that Redis is up; 200 tries of 10 ms wait about two seconds.
        for (int i = 0; i < 200 && !fs::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(socket_)) << redis_->Output();
        for (int i = 0; i < 2; ++i) {
            // Port 0 lets the system pick a free port, so runs side by side do not collide.
            lobbies_.push_back(std::make_unique<Process>(
                std::vector<std::string>{kServerDir + "skyclash-lobby", "--listen", "127.0.0.1:0", "--redis",
                                         "unix:" + socket_},
                (dir_ / ("lobby" + std::to_string(i) + ".log")).string()));
            ASSERT_TRUE(lobbies_.back()->WaitForOutput("listening on", 5000)) << lobbies_.back()->Output();
            std::string out = lobbies_.back()->Output();
            auto at = out.find("127.0.0.1:");
            urls_.push_back("udp://" + out.substr(at, out.find(' ', at) - at));
        }
    }
    void TearDown() override {
        // The lobbies end before the Redis they use, and the folder with the socket and logs goes
        // last.
        lobbies_.clear();
        redis_.reset();
        temp_.reset();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

public:
    std::string PathOf(const std::string& name) const { return Path(name); }

protected:
    fs::path dir_;
    std::optional<TempDir> temp_;
    std::string socket_;
    std::unique_ptr<Process> redis_;
    std::vector<std::unique_ptr<Process>> lobbies_;
    std::vector<std::string> urls_;
};

} // namespace nettest
