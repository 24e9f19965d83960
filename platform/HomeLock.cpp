#include "platform/HomeLock.h"

#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__)
// A browser page has no other process to share its storage with through files.
namespace sky::HomeLock {
Outcome Take(const std::string&, std::string*) {
    return Outcome::Taken;
}
void Release() {}
} // namespace sky::HomeLock
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sky::HomeLock {
namespace {
int g_fd = -1;
} // namespace

Outcome Take(const std::string& home, std::string* error) {
    Release();
    const std::string path = home + "/lock";
    // Not inherited by programs the game starts (the browser for an address): they must not keep
    // the folder locked after the game has gone.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return Outcome::NoLock;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (error) *error = "another copy of the game is running on " + home;
            return Outcome::Busy;
        }
        if (error) *error = path + ": " + std::strerror(why);
        return Outcome::NoLock;
    }
    g_fd = fd;
    return Outcome::Taken;
}

void Release() {
    if (g_fd >= 0) ::close(g_fd);
    g_fd = -1;
}

} // namespace sky::HomeLock
#endif
