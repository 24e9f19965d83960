/*
 * Reads, replaces, renames and removes files through POSIX calls. The path functions wait for
 * queued writes of the files they touch before going to the disk, while the detail versions skip
 * the wait, so the background writer can run them without waiting on itself. The name functions
 * map a name into the data folder and forward to the path functions. Changes to a folder's entries
 * are followed by an fsync of that folder.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/Device.h"
#include "platform/FilesInternal.h"
#include "platform/Log.h"

namespace sky::Files {
namespace {

// Callers build this before close or unlink, either of which may overwrite errno.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
void SetError(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}
// "/home/data/a" gives "/home/data", "/a" gives "/" and a bare "a" gives ".".
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
// Syncing a file does not cover its directory entry, so a rename or unlink can be lost in a power
// cut until the folder itself is synced.
bool SyncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool MakeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" makes "/a", then "/a/b" once find
        // returns npos, which also ends the loop.
        pos = path.find('/', pos + 1);
        cur = path.substr(0, pos);
        if (cur.empty()) continue;
        if (::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    // EEXIST is also reported when a plain file has the name, so only this check proves that a
    // folder is there.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DataDir() {
    std::string dir = Device::HomeDir() + "/data";
    MakeDirs(dir);
    return dir;
}

std::string PathOf(const std::string& name) {
    return DataDir() + "/" + name;
}

bool detail::FileExistsNow(const std::string& path) {
    struct stat st {};
    // A folder of that name does not count as a file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) {
    AwaitWrites(path);
    return detail::FileExistsNow(path);
}

bool ReadFile(const std::string& path, std::string& bytes, std::string* error) {
    AwaitWrites(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, Errno("cannot open", path));
        return false;
    }
    std::string out;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, Errno("cannot read", path));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    // Assigned only after a complete read, so a failure leaves the caller's string untouched.
    bytes = std::move(out);
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    AwaitWrites(path);
    return detail::WriteFileAtomicNow(path, bytes, error);
}

// The temporary file sits beside the target because rename works only within one filesystem. Its
// bytes are synced before the rename; otherwise a crash could leave the final name on incomplete
// content. A failure at any step up to the rename removes the temporary file and leaves the old
// one as it was.
bool detail::WriteFileAtomicNow(const std::string& path, const std::string& bytes, std::string* error,
                                const std::function<void()>& beforeSync) {
    // The temporary name carries the process id so two processes sharing a home never write into
    // each other's temporary file.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, Errno("cannot create", tmp));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, Errno("cannot write", tmp));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // One write may take only part of the buffer, so the loop goes on from where it stopped.
        done += size_t(n);
    }
    if (beforeSync) beforeSync();
    if (::fsync(fd) != 0) {
        SetError(error, Errno("cannot flush", tmp));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, Errno("cannot replace", path));
        ::unlink(tmp.c_str());
        return false;
    }
    // The result is not passed on: readers already see the new content by now.
    SyncDir(ParentOf(path));
    return true;
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error) {
    AwaitWrites(from);
    AwaitWrites(to);
    return detail::RenameFileNow(from, to, error);
}

bool detail::RenameFileNow(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, Errno("cannot rename", from));
        return false;
    }
    SyncDir(ParentOf(to));
    return true;
}

int RemoveLeftoverTemps(const std::string& dir) {
    // Lets this process's queued writes finish first, so their temporary files are not met
    // half-written.
    AwaitAllWrites();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    std::time_t now = std::time(nullptr);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        auto at = name.rfind(".tmp-");
        // "save.tmp-12" has the marker at 4 and its digits from 9. Names with nothing before the
        // marker or nothing after it are skipped.
        if (at == std::string::npos || at == 0 || at + 5 >= name.size()) continue;
        std::string digits = name.substr(at + 5);
        // Nine digits reach at most 999999999, which fits a 32-bit pid, so stol cannot throw.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        pid_t pid = pid_t(std::stol(digits));
        std::string path = dir + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a symbolic link is passed over.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Signal 0 only tests for existence, and EPERM means the process exists but belongs to
        // another user. The pid > 0 test matters because kill(0, ...) addresses the caller's whole
        // process group.
        bool writerAlive = pid > 0 && (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM);
        // The age limit covers a pid since reused by an unrelated process: at 599 seconds the file
        // stays, at 600 it goes.
        if (writerAlive && now - st.st_mtime < 600) continue; // another game may be saving right now
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            Log::Infof("removed {}, left by an interrupted save", path);
        }
    }
    ::closedir(d);
    if (removed) SyncDir(dir);
    return removed;
}

std::string AsideName(const std::string& path, const std::string& stamp) {
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    // With stamp "S", tries "<path>.corrupt-S", then "-1", "-2" and so on. The file is not
    // created, so a second call before it is used returns the same name.
    for (int n = 1; FileExists(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool Exists(const std::string& name) {
    return FileExists(PathOf(name));
}
bool Read(const std::string& name, std::string& bytes, std::string* error) {
    return ReadFile(PathOf(name), bytes, error);
}
bool Write(const std::string& name, const std::string& bytes, std::string* error) {
    return WriteFileAtomic(PathOf(name), bytes, error);
}
bool Rename(const std::string& from, const std::string& to, std::string* error) {
    return RenameFile(PathOf(from), PathOf(to), error);
}
bool Delete(const std::string& name) {
    std::string p = PathOf(name);
    AwaitWrites(p);
    // A missing file also gives false.
    if (::unlink(p.c_str()) != 0) return false;
    SyncDir(ParentOf(p));
    return true;
}

} // namespace sky::Files
