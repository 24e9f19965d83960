#include "app/GameRun.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/EventWriter.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "battle/FightHash.h"
#include "boot/BootOptions.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "boot/SceneList.h"
#include "foundation/DataErrors.h"
#include "foundation/PlayerOptions.h"
#include "foundation/Settings.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Bindings.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

void PrintError(const std::string& msg) {
    std::fprintf(stderr, "skyclash: %s\n", msg.c_str());
}

std::string IsoUtc(sky::Clock::TimePoint t) {
    auto secs = std::chrono::time_point_cast<std::chrono::seconds>(t);
    std::time_t tt = std::chrono::system_clock::to_time_t(secs);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// An output file must be one the run can write: not a directory, in a folder that exists and is
// writable. Checked before the run, so a long run does not end without its output.
std::optional<std::string> CheckOutputPath(const char* option, const std::string& path) {
    if (path.empty() || path == "-") return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::string(option) + ": " + path + " is a directory";
    if (fs::exists(fs::symlink_status(path, ec)) || fs::exists(path, ec)) {
        if (::access(path.c_str(), W_OK) != 0)
            return std::string(option) + ": cannot write " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return std::string(option) + ": no folder " + parent.string() + " for " + path;
    if (::access(parent.c_str(), W_OK) != 0)
        return std::string(option) + ": cannot write in " + parent.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

// Reads every scene file once before boot: a missing or broken scene is a data error reported
// up front rather than a silent empty screen later.
void CheckSceneFiles() {
    // The first broken one is reported: one line says what is wrong.
    for (const std::string& path : SceneList::Paths()) {
        if (DataErrors::I().Any()) return;
        auto doc = sky::Assets::LoadJson(path);
        if (!doc.ok()) {
            DataErrors::I().Report(doc.error());
        } else if (!doc.value()->is_object() || !doc.value()->contains("roots") ||
                   !(*doc.value())["roots"].is_array()) {
            DataErrors::I().Report(sky::Assets::PathFor(path, ".json") +
                                   ": key \"roots\": expected an array");
        }
    }
}

// An installed game keeps its data in <prefix>/share/skyclash beside <prefix>/bin; otherwise
// the folder the game was built with.
std::string DefaultDataDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path().parent_path() / "share" / "skyclash";
        if (std::filesystem::exists(installed / "DataTable", ec)) return installed.string();
    }
    return SKYCLASH_DEFAULT_DATA_DIR;
}

nlohmann::ordered_json FinalDump(sky::Engine& engine) {
    nlohmann::ordered_json d = sky::Events::Dump();
    d["time"] = sky::Time().time;
    d["frame"] = sky::Time().frameCount;
    d["dataDir"] = engine.config().dataDir;
    if (sky::Scene* s = engine.activeScene())
        d["scene"] = {{"index", s->buildIndex}, {"name", s->name}};
    else
        d["scene"] = nullptr;
    return d;
}

} // namespace

int RunGame(const AppOptions& given) {
    AppOptions o = given;

    // A replay takes the run options of its recording.
    std::optional<Recording> replay;
    if (!given.replay.empty()) {
        auto rec = Recording::Read(given.replay);
        if (!rec.ok()) {
            PrintError(rec.error());
            return 2;
        }
        auto opts = AppOptions::FromRecording(rec.value().options, given);
        if (!opts.ok()) {
            PrintError(given.replay + ": " + opts.error());
            return 2;
        }
        o = opts.value();
        o.seed = rec.value().seed;
        o.now = rec.value().now;
        if (!o.FrameLimit()) o.frames = rec.value().lastFrame;
        replay = rec.value();
    }

    for (auto [option, path] : {std::pair{"--dump", &o.dump}, std::pair{"--screenshot", &o.screenshot},
                                std::pair{"--events", &o.events}, std::pair{"--record", &o.record}})
        if (auto bad = CheckOutputPath(option, *path)) {
            PrintError(*bad);
            return 2;
        }
    std::string dataDir = o.data.empty() ? DefaultDataDir() : o.data;
    if (std::error_code dec; !std::filesystem::is_directory(dataDir, dec)) {
        PrintError("--data: no folder " + dataDir);
        return 2;
    }

    std::unique_ptr<ScriptPlayer> script;
    if (!o.script.empty()) {
        std::string text, error;
        if (!sky::ReadBoundedFile(o.script, sky::JsonBound::kScript, text, &error)) {
            PrintError("--script: " + error);
            return 2;
        }
        auto lines = ParseScript(text, o.script);
        if (!lines.ok()) {
            PrintError(lines.error());
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(lines.value());
    }

    std::string home = o.home.empty() ? DefaultHomeDir() : o.home;
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    if (ec) {
        PrintError("--home: cannot create " + home + ": " + ec.message());
        return 2;
    }

    // Settings and key bindings live in the configuration folder; with --home everything of the
    // run stays in that one folder.
    std::string config = o.home.empty() ? DefaultConfigDir() : home;
    std::filesystem::create_directories(config, ec);
    sky::Bindings::Load(config + "/bindings.json");

    sky::EngineConfig cfg;
#ifdef __EMSCRIPTEN__
    cfg.backend = sky::BackendKind::Web;
#else
    cfg.backend = o.headless ? sky::BackendKind::Headless : sky::BackendKind::Window;
#endif
    cfg.dataDir = dataDir;
    cfg.homeDir = home;
    cfg.nowIso = o.now;
    // The window's remembered size and fullscreen switch, read before there is an engine.
    sky::Prefs::Open(home + "/prefs.json");
    cfg.windowWidth = PlayerOptions::WindowWidth();
    cfg.windowHeight = PlayerOptions::WindowHeight();
    cfg.fullscreen = o.fullscreen || PlayerOptions::Fullscreen();
    sky::Prefs::Close();
    for (std::string icon :
         {cfg.dataDir + "/../icons/hicolor/256x256/apps/skyclash.png", std::string(SKYCLASH_BUILD_ICON)})
        if (std::error_code iec; cfg.iconPath.empty() && std::filesystem::is_regular_file(icon, iec))
            cfg.iconPath = icon;
    cfg.controllerDb = config + "/gamecontrollerdb.txt";

    std::string why;
    std::unique_ptr<sky::Backend> backend = sky::CreateBackend(cfg, &why);
    if (!backend) {
        std::fprintf(stderr, "cannot open a window: %s; use --headless for automation\n",
                     why.empty() ? "no video driver" : why.c_str());
        return 1;
    }
    if (!sky::Clock::Init(o.now, backend->clock().followsGameTime())) {
        PrintError("--now: \"" + o.now +
                   "\" is not an ISO-8601 time of a real date from 1970 to 2261, zone within +-18:00 (e.g. "
                   "2026-12-22T20:45:30Z)");
        return 2;
    }
    std::string startIso = o.now.empty() ? IsoUtc(sky::Clock::NowUtc()) : o.now;

    uint64_t seed = o.seed ? *o.seed
                    : o.headless
                        ? 1
                        : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    EventWriter events;
    if (!o.events.empty()) {
        std::string err;
        if (!events.Open(o.events, err)) {
            PrintError(err);
            return 2;
        }
    }

    // What an interrupted save left behind goes first; then the settings, whose errors reach the
    // event stream as log lines.
    sky::Files::RemoveLeftoverTemps(home);
    sky::Files::RemoveLeftoverTemps(home + "/data");
    // A settings.json left in the data home by an older version still counts when the
    // configuration folder has none.
    Settings::Reset();
    std::error_code sec;
    bool inConfig = std::filesystem::exists(std::filesystem::symlink_status(config + "/settings.json", sec));
    bool inHome = std::filesystem::exists(std::filesystem::symlink_status(home + "/settings.json", sec));
    if (inConfig || !inHome)
        Settings::LoadFromHome(config);
    else
        Settings::LoadFromHome(home);
    if (const char* env = std::getenv("SKYCLASH_GIFT_URL"); env && *env) Settings::giftUrl = env;
    if (o.giftUrl) Settings::giftUrl = *o.giftUrl;

    cfg.seed = seed;
    sky::Engine engine(cfg, std::move(backend));
    PlayerOptions::ApplyVolumes();
    sky::Rand().Seed(seed);
    sky::Assets::SetRoot(cfg.dataDir);
    engine.SetBuildScenes(SceneList::Paths());
    DataErrors::I().Clear();
    BootOptions::battle = o.battle;

    // An error line naming a file of the data folder is broken game data.
    const std::string dataPrefix = sky::Assets::Root() + "/";
    int dataSink = sky::Log::AddSink([&dataPrefix](sky::LogLevel level, const std::string& msg) {
        if (level == sky::LogLevel::Error && msg.find(dataPrefix) != std::string::npos)
            DataErrors::I().Note(msg);
    });
    int sceneListener = engine.AddSceneLoadedListener([](sky::Scene& s) {
        sky::Events::Emit("sceneLoaded", {{"index", s.buildIndex}, {"name", s.name}});
    });

    RecordingWriter recorder;
    if (!o.record.empty()) {
        std::string err;
        if (!recorder.Open(o.record, seed, startIso, o.RunOptionsJson(), err)) {
            PrintError(err);
            return 2;
        }
    }

    auto injectFor = [&replay](int64_t frame) {
        auto it = replay->frames.find(frame);
        sky::Input::InjectFrame(it != replay->frames.end() ? it->second : sky::InputFrame{});
    };
    // Input for frame f is set before f's sample (the previous frame's end); taps and quits
    // happen at the start of f, after the sample.
    std::optional<int64_t> driftedAt;
    int pre = engine.AddPreUpdateHook([&] {
        int64_t f = sky::Time().frameCount;
        if (!o.record.empty()) recorder.Frame(f, sky::Input::current(), FightStateHash());
        if (replay && !driftedAt) {
            // The fight as this frame begins is what the previous frame made of it.
            auto it = replay->states.find(f);
            if (it != replay->states.end() && it->second != FightStateHash()) {
                driftedAt = f - 1;
                PrintError("--replay: " + given.replay + ": the fight drifts from the recording at frame " +
                           std::to_string(*driftedAt) + " (positions, health, energy or states differ)");
                engine.RequestQuit();
            }
        }
        if (script) script->AtFrame(f);
    });
    bool fatalShown = false;
    std::optional<int64_t> limit = o.FrameLimit();
    int post = engine.AddPostFrameHook([&] {
        int64_t next = sky::Time().frameCount + 1;
        // A window run with --frames or --seconds ends there too (sanitizer runs, screenshots).
        if (!o.headless && limit && sky::Time().frameCount >= *limit) engine.RequestQuit();
        if (replay)
            injectFor(next);
        else if (script)
            script->BeforeFrame(next);
        if (DataErrors::I().Any()) {
            if (o.headless) {
                engine.RequestQuit();
            } else if (GlobalGUI::IsInstanceValid()) {
                // Every frame: a screen change under way (a battle entering, a menu appearing) would
                // otherwise take the cover away again. The game behind it stops.
                GlobalGUI::I()->ShowFatalError(DataErrors::I().First());
                if (!fatalShown) sky::Time().timeScale = 0;
                fatalShown = true;
            }
        }
    });

    if (!o.screenshot.empty())
        engine.backend()->RequestScreenshot(
            o.atFrame ? *o.atFrame : (limit ? std::max<int64_t>(1, *limit) : 1), o.screenshot);

    CheckSceneFiles();
    if (DataErrors::I().Any() && o.headless) {
        // Nothing to boot into.
    } else {
        if (replay)
            injectFor(1);
        else if (script)
            script->BeforeFrame(1);
        if (!engine.LoadScene(SceneIndex::BootScene))
            DataErrors::I().Note("cannot load the boot scene " + SceneList::Paths()[0]);
    }

    int rc = 0;
    if (o.headless) {
        while (!(DataErrors::I().Any()) && !engine.quitRequested()) {
            if (limit && sky::Time().frameCount >= *limit) break;
            engine.Step(kStep);
        }
        if (DataErrors::I().Any()) rc = 2;
        if (driftedAt) rc = 3;
    } else {
        engine.RunWindowLoop();
        // The window's size is kept for the next run (not while full screen: that is the screen's),
        // and so is fullscreen as F11 or the settings left it (unless --fullscreen asked for it).
        if (!o.fullscreen) PlayerOptions::SetFullscreen(sky::Display::Fullscreen());
        if (!sky::Display::Fullscreen()) {
            sky::Vec2 size = sky::Display::Size();
            if (size.x > 0 && size.y > 0)
                PlayerOptions::SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
        }
    }
    // Every save is on disk before the game ends, and what became of it is in the log and the
    // event stream.
    sky::Files::Flush();

    if (!o.dump.empty()) {
        std::ofstream out(o.dump, std::ios::binary);
        if (out)
            out << FinalDump(engine).dump(2) << "\n";
        else
            PrintError("--dump: cannot write " + o.dump);
    }
    engine.RemoveHook(pre);
    engine.RemoveHook(post);
    engine.RemoveSceneLoadedListener(sceneListener);
    sky::Log::RemoveSink(dataSink);
    recorder.Close();
    events.Close();
    return rc;
}
