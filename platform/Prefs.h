// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The key-value preference store: int, float and string values under text keys, kept in memory
// and written to "<home>/prefs.json" on Save(). Save replaces the file atomically, so a crash at
// any moment leaves either the previous file or the new one. A file that does not parse is moved
// aside (renamed with a timestamp) with an error line, and the store starts empty.
#pragma once
#include <string>

namespace sky {

class Prefs {
public:
    // Uses this file from now on (reads it at once). Without a call, the first use opens
    // "prefs.json" under Device::HomeDir().
    static void Open(const std::string& path);
    static const std::string& Path();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to disk now; false (with an error line) when the file cannot be written.
    static bool Save();
    // Drops what is in memory so the next use opens the file again (tests, a new home).
    static void Close();
};

} // namespace sky
