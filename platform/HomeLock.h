// One game per home folder. Two copies on one folder would each write back the whole record they
// hold, and the one that closes last would undo what the other earned. The lock is an flock() on
// "<home>/lock": the kernel drops it when the process ends in any way, so a crash never leaves
// the folder locked, and a file left behind by a killed game means nothing.
#pragma once
#include <string>

namespace sky::HomeLock {

enum class Outcome {
    Taken,  // this process holds the folder until it ends (or Release)
    Busy,   // another running process holds it
    NoLock, // the lock file cannot be made or opened (a read-only folder): the game runs without
};

// Takes the lock of `home` (already created). `error` says why for Busy and NoLock.
Outcome Take(const std::string& home, std::string* error);
// Lets the folder go (tests; the game keeps it until it exits).
void Release();

} // namespace sky::HomeLock
