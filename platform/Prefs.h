// The key-value preference store: int, float and string values under text keys, kept in memory
// and written to "<home>/prefs.json" on Save(). Save replaces the file atomically (in the
// background), so a crash at any moment leaves either the previous file or the new one. A file that does not
// parse (or nests too deep, or is too large) is moved aside (renamed with a timestamp) with an error line,
// and the store starts empty. A file that exists but cannot be read (no permission, a directory in its place)
// is never written over: the store runs on in memory without saving, says so once, and tries the read again
// at every save.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Prefs {
public:
    // Uses this file from now on (reads it at once). Without a call, the first use opens
    // "prefs.json" under Device::HomeDir().
    static void Open(const std::string& path);
    static const std::string& Path();

    // The reads take any text key and do not allocate.
    static void SetInt(const std::string& key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(std::string_view key);
    static bool IsString(std::string_view key);
    static std::vector<std::string> Keys();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Hands the store to the background writer (platform/Files) and returns at once; `onWritten`
    // runs on the frame thread once the file is on disk. False (with an error line) when the file
    // is not being kept up to date: the store is unreadable or too large (nothing is written), or
    // the previous write of the file failed (its error line was written when it did).
    static bool Save(std::function<void()> onWritten = {});
    // The file exists but could not be read, so nothing is being saved.
    static bool Unreadable();
    // Called when an unreadable file has become readable and its values replaced this session's.
    static void SetReloadedListener(std::function<void()> listener);
    // Any stored value (not only ints, floats and strings): copied under another key, or as text.
    static bool CopyValue(const std::string& from, const std::string& to);
    static std::string GetJsonText(const std::string& key); // empty when missing
    // Waits for the file's queued write, then drops what is in memory so the next use opens the
    // file again (tests, a new home).
    static void Close();
};

} // namespace sky
