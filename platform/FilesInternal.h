// The file operations of platform/Files without waiting for queued writes: what the background
// writer itself runs.
#pragma once
#include <functional>
#include <string>

namespace sky::Files::detail {

// `beforeSync`, when set, runs just before the fsync of the temporary file (a test hook).
bool WriteFileAtomicNow(const std::string& path, const std::string& bytes, std::string* error,
                        const std::function<void()>& beforeSync = {});
bool RenameFileNow(const std::string& from, const std::string& to, std::string* error);
bool FileExistsNow(const std::string& path);

} // namespace sky::Files::detail
