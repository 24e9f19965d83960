// Temporary folders for tests, each made fresh and unique (mkdtemp, so two test programs or two
// cases running side by side never share one) and removed with its object.
//
// TempDir is a plain folder. TempHome is a home folder: without an engine, the device services
// find it through XDG_DATA_HOME (home = "<dir>/skyclash"); a test that makes an engine passes
// home() as homeDir. Its helpers read and write the folder directly, so they first wait for the
// background writes; at the end the callbacks of the last writes run, so none is left for the
// next test.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Prefs.h"

class TempDir {
public:
    // The folder is /tmp/skyclash-<label>-XXXXXX (under TMPDIR when set).
    explicit TempDir(const std::string& label = "test") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / ("skyclash-" + label + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder " + tmpl);
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class TempHome {
public:
    TempHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            old_ = old;
            hadOld_ = true;
        }
        setenv("XDG_DATA_HOME", root_.str().c_str(), 1);
        std::filesystem::create_directories(home());
        sky::Prefs::Close();
    }
    ~TempHome() {
        sky::Files::Flush();
        sky::Prefs::Close();
        if (hadOld_)
            setenv("XDG_DATA_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::string home() const { return root_.str() + "/skyclash"; }
    std::string data() const { return home() + "/data"; }

    static std::string Slurp(const std::string& path) {
        sky::Files::AwaitAllWrites();
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        sky::Files::AwaitAllWrites();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Paths of the files in a folder whose name starts with `prefix`, sorted.
    static std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
        sky::Files::AwaitAllWrites();
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    TempDir root_{"home"};
    std::string old_;
    bool hadOld_ = false;
};
