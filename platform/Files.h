// The private data folder "<home>/data" and the file helpers the save store needs. Names are
// plain file names inside the folder; writes replace a file atomically (temporary file, fsync,
// rename, fsync of the folder), so readers only ever see the old content or the new.
//
// Saves are written in the background: the frame thread hands over the bytes and one worker
// thread does the slow part (write, fsync, rename, fsync of the folder), so a save never holds a
// frame up while the disk is busy. Every read, existence check, rename or delete here first waits
// for the queued writes of the files it touches, so nobody reads an older file than was written.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sky::Files {

// "<home>/data", created on first use.
std::string DataDir();
// Full path of a name in the data folder.
std::string PathOf(const std::string& name);

bool Exists(const std::string& name);
// False when the file is missing or unreadable (`error` says why).
bool Read(const std::string& name, std::string& bytes, std::string* error = nullptr);
// Writes at once, on the calling thread (after the queued writes of the file).
bool Write(const std::string& name, const std::string& bytes, std::string* error = nullptr);
// Replaces `to` when it exists.
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
bool Delete(const std::string& name);

// The same for any path (the preference file, the device identifier).
bool ReadFile(const std::string& path, std::string& bytes, std::string* error = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool RenameFile(const std::string& from, const std::string& to, std::string* error = nullptr);
bool FileExists(const std::string& path);
// Creates a folder and its parents.
bool MakeDirs(const std::string& path);
// Removes what an interrupted save left in `dir`: "<name>.tmp-<pid>" files of processes that are
// gone (or older than ten minutes). Returns how many were removed.
int RemoveLeftoverTemps(const std::string& dir);
// A free name next to `path` for keeping a damaged file aside: "<path>.corrupt-<stamp>[-n]".
std::string AsideName(const std::string& path, const std::string& stamp);

// What became of a background write.
struct WriteResult {
    bool ok = false;
    std::string error;       // why the file was not written
    std::string backupError; // why the current file was not moved to the backup (the write went on)
};
using WriteDone = std::function<void(const WriteResult&)>;

// Queues the atomic replacement of `path` by `bytes` and returns at once. With a `backupPath`, a
// file standing at `path` is first renamed to it, in the same job. A queued write of the same file
// that has not started yet takes the newest bytes instead of queuing another (its backup rotation
// then happens once); writes of one file land in the order they were queued. `done` runs on the
// frame thread (CollectFinishedWrites or Flush) once the write is over, also for a merged write.
// The browser build has no threads: there the write is done before this returns.
void WriteInBackground(const std::string& path, std::string bytes, WriteDone done = {},
                       const std::string& backupPath = {});
// Waits until no queued or running write touches `path` (as its file or its backup).
void AwaitWrites(const std::string& path);
// Waits until every queued write is over, without running callbacks or touching Flush's status.
void AwaitAllWrites();
// The newest finished write of `path` failed (a later one that succeeds clears it).
bool LastWriteFailed(const std::string& path);
// Waits until every queued write is over, then runs the callbacks of the finished ones. False when
// a write failed since the previous Flush. The game calls it before it quits.
bool Flush();
// Runs the callbacks of the writes that finished since the last call. The frame loop calls it at
// the start of every frame.
void CollectFinishedWrites();
// The files whose newest finished write failed, each with why (the game names them when it ends
// with progress not on disk).
std::vector<std::pair<std::string, std::string>> FailingFiles();
// Told on the frame thread when a file's writes start failing (`failing` true, with why) and when
// a write of a failing file succeeds again (false): the player hears of a save that did not
// happen, once, and not at every save that follows.
using WriteHealthListener =
    std::function<void(const std::string& path, bool failing, const std::string& why)>;
void SetWriteHealthListener(WriteHealthListener listener);
// For tests: runs on the worker just before each fsync of a background write.
void SetBeforeSyncHook(std::function<void()> hook);

} // namespace sky::Files
