#pragma once
// Starting helper programs (redis-server, lobby processes, network check games) from a test, with
// every wait bounded and every process ended when the test ends.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nettest {

class Process {
public:
    // Runs argv with stdout and stderr into outPath.
    Process(const std::vector<std::string>& argv, const std::string& outPath) : out_(outPath) {
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Process() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            Wait(3000);
            if (!exited_) {
                kill(pid_, SIGKILL);
                Wait(3000);
            }
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid_ > 0; }
    // The exit code, or -1 if it is still running after ms.
    int Wait(int ms) {
        for (int waited = 0; !exited_ && waited <= ms; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return exited_ ? code_ : -1;
    }
    std::string Output() const {
        std::ifstream in(out_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits up to ms for the output to contain text.
    bool WaitForOutput(const std::string& text, int ms) {
        for (int waited = 0; waited <= ms; waited += 20) {
            if (Output().find(text) != std::string::npos) return true;
            if (Wait(0) >= 0) return Output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::string out_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

// The value of "key":VALUE (a number or a "string") in the first line of the output that contains `line`.
inline std::string JsonField(const std::string& text, const std::string& line, const std::string& key) {
    auto at = text.find(line);
    if (at == std::string::npos) return "";
    auto begin = text.rfind('\n', at);
    at = begin == std::string::npos ? 0 : begin + 1;
    auto end = text.find('\n', at);
    std::string l = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    auto k = l.find("\"" + key + "\":");
    if (k == std::string::npos) return "";
    k += key.size() + 3;
    if (l[k] == '"') return l.substr(k + 1, l.find('"', k + 1) - k - 1);
    return l.substr(k, l.find_first_of(",}", k) - k);
}

} // namespace nettest
