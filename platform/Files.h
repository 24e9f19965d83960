// The private data folder "<home>/data" and the file helpers the save store needs. Names are
// plain file names inside the folder; writes replace a file atomically (temporary file, fsync,
// rename, fsync of the folder), so readers only ever see the old content or the new.
#pragma once
#include <string>

namespace sky::Files {

// "<home>/data", created on first use.
std::string DataDir();
// Full path of a name in the data folder.
std::string PathOf(const std::string& name);

bool Exists(const std::string& name);
// False when the file is missing or unreadable (`error` says why).
bool Read(const std::string& name, std::string& bytes, std::string* error = nullptr);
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

} // namespace sky::Files
