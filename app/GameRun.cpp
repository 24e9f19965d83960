#include "app/GameRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/EventWriter.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "app/UserFolders.h"
#include "battle/FightHash.h"
#include "battle/SyncTest.h"
#include "boot/BootOptions.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "boot/SceneList.h"
#include "foundation/AccessOptions.h"
#include "foundation/DataErrors.h"
#include "foundation/PlayerOptions.h"
#include "foundation/Settings.h"
#include "net/LobbyClient.h"
#include "net/LobbyWire.h"
#include "net/OnlineFight.h"
#include "net/OnlineMatch.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Bindings.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/HomeLock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/StopSignals.h"
#include "progress/PlayerProgress.h"
#include "screens/ScreenReader.h"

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

// A path the install rules put at a fixed place from the game's own folder (the data in
// ../share/skyclash, or ../share/games/skyclash in the Debian layout), when it exists.
std::optional<std::string> BesideTheGame(const char* relative, const char* probe) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    auto path = (exe.parent_path() / relative).lexically_normal();
    if (!std::filesystem::exists(*probe ? path / probe : path, ec)) return std::nullopt;
    return path.string();
}

// An installed game's data beside it; otherwise the folder the game was built with.
std::string DefaultDataDir() {
    return BesideTheGame(SKYCLASH_INSTALLED_DATA, "DataTable").value_or(SKYCLASH_DEFAULT_DATA_DIR);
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

// One run of the game, in the order its steps happen: the options are checked and the folders
// made before there is an engine, then the engine starts, the automation hooks go in, the boot
// scene loads, the loop runs and the outputs are written. A step that fails gives the exit status
// (RunGame returns it); what was set up before it is taken down in the destructor.
class GameRun {
public:
    explicit GameRun(const AppOptions& given) : given_(given), o_(given) {}
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    ~GameRun();

    // Everything before the engine exists: nullopt to go on, else the exit status.
    std::optional<int> Prepare();
    std::optional<int> StartEngine();
    // An online run meets its opponent before the game boots, so both boot alike into the same
    // battle; a recorded online fight is set up the same way.
    std::optional<int> ConnectOnline();
    std::optional<int> StartNetReplay();
    std::optional<int> InstallAutomation();
    void Boot();
    int Run();
    void WriteOutputs();

private:
    std::optional<int> TakeReplay();
    std::optional<int> CheckOutputs();
    std::optional<int> LoadScript();
    std::optional<int> MakeFolders();
    void FillEngineConfig();
    std::optional<int> StartClock();
    void LoadSettings();
    void InjectReplayFrame(int64_t frame);
    // Input for frame f is set before f's sample (the previous frame's end); taps and quits
    // happen at the start of f, after the sample.
    void BeforeFrameSample();
    std::vector<std::pair<std::string, uint32_t>> PartHashes();
    std::string DriftedPart(int64_t f);
    void AfterFrame();
    void FeedInput(int64_t frame);
    void KeepWindowState();

    const AppOptions& given_;
    AppOptions o_;
    std::optional<Recording> replay_;
    std::unique_ptr<ScriptPlayer> script_;
    std::string dataDir_, home_, config_, startIso_, dataPrefix_;
    std::string tempHome_; // a replay's own home, removed at the end
    sky::EngineConfig cfg_;
    std::unique_ptr<sky::Backend> backend_;
    uint64_t seed_ = 0;
    EventWriter events_;
    RecordingWriter recorder_;
    std::unique_ptr<sky::Engine> engine_;
    std::unique_ptr<ScreenReader> reader_; // the menus read aloud while narration is on
    std::optional<int64_t> limit_, driftedAt_;
    int64_t hookedUpTo_ = 0, preparedUpTo_ = 0;
    const SyncTest* sync_ = nullptr; // the rewind check of --sync-test, while it runs
    std::vector<FightPartHash> partScratch_;
    bool fatalShown_ = false;
    int dataSink_ = -1, sceneListener_ = -1, pre_ = -1, post_ = -1;
};

GameRun::~GameRun() {
    net::OnlineFight::Stop();
    net::OnlineMatch::End();
    reader_.reset();
    if (engine_) {
        if (pre_ >= 0) engine_->RemoveHook(pre_);
        if (post_ >= 0) engine_->RemoveHook(post_);
        if (sceneListener_ >= 0) engine_->RemoveSceneLoadedListener(sceneListener_);
    }
    if (dataSink_ >= 0) sky::Log::RemoveSink(dataSink_);
    recorder_.Close();
    events_.Close();
    sky::HomeLock::Release();
    if (!tempHome_.empty()) {
        sky::Files::AwaitAllWrites();
        std::error_code ec;
        std::filesystem::remove_all(tempHome_, ec);
    }
}

// A replay takes the run options of its recording.
std::optional<int> GameRun::TakeReplay() {
    if (given_.replay.empty()) return std::nullopt;
    auto rec = Recording::Open(given_.replay);
    if (!rec.ok()) {
        PrintError(rec.error());
        return 2;
    }
    std::vector<std::string> ignored;
    auto opts = AppOptions::FromRecording(rec.value().options, given_, &ignored);
    if (!opts.ok()) {
        PrintError(given_.replay + ": " + opts.error());
        return 2;
    }
    if (!ignored.empty()) {
        std::string keys;
        for (const auto& k : ignored)
            keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        PrintError("warning: " + given_.replay + ": the recording names " + keys +
                   "; a replay takes none of them (it runs in a temporary home unless --home is given)");
    }
    o_ = opts.value();
    o_.seed = rec.value().seed;
    o_.now = rec.value().now;
    // A run that recorded its end (a script quit before its limit) replays to that end.
    if (!o_.FrameLimit() || (rec.value().ended && *o_.FrameLimit() > rec.value().lastFrame)) {
        o_.frames = rec.value().lastFrame;
        o_.seconds.reset();
    }
    replay_ = std::move(rec.value());
    return std::nullopt;
}

std::optional<int> GameRun::CheckOutputs() {
    for (auto [option, path] : {std::pair{"--dump", &o_.dump}, std::pair{"--screenshot", &o_.screenshot},
                                std::pair{"--events", &o_.events}, std::pair{"--record", &o_.record}})
        if (auto bad = CheckOutputPath(option, *path)) {
            PrintError(*bad);
            return 2;
        }
    dataDir_ = o_.data.empty() ? DefaultDataDir() : o_.data;
    if (std::error_code dec; !std::filesystem::is_directory(dataDir_, dec)) {
        PrintError(o_.data.empty()
                       ? "the game's data folder " + dataDir_ + " is missing (give one with --data DIR)"
                       : "--data: no folder " + dataDir_);
        return 2;
    }
    return std::nullopt;
}

std::optional<int> GameRun::LoadScript() {
    if (replay_) {
        // The script lines the recording carries, as data: clicks, texts, advert answers.
        if (replay_->scriptLines.empty()) return std::nullopt;
        std::vector<ScriptLine> lines;
        for (const auto& [lineNo, json] : replay_->scriptLines) {
            auto l = ParseScriptLine(json, lineNo, given_.replay + ": script line " + std::to_string(lineNo));
            if (!l.ok()) {
                PrintError(l.error());
                return 2;
            }
            lines.push_back(std::move(l.value()));
        }
        script_ = std::make_unique<ScriptPlayer>(std::move(lines));
        return std::nullopt;
    }
    if (o_.script.empty()) return std::nullopt;
    std::string text, error;
    if (!sky::ReadBoundedFile(o_.script, sky::JsonBound::kScript, text, &error)) {
        PrintError("--script: " + error);
        return 2;
    }
    auto lines = ParseScript(text, o_.script);
    if (!lines.ok()) {
        PrintError(lines.error());
        return 2;
    }
    script_ = std::make_unique<ScriptPlayer>(lines.value());
    return std::nullopt;
}

std::optional<int> GameRun::MakeFolders() {
    if (replay_ && o_.home.empty()) {
        // Replaying never touches the player's own saves: a fresh home, removed afterwards.
        std::error_code tec;
        std::string tmpl = (std::filesystem::temp_directory_path(tec) / "skyclash-replay-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            PrintError("--replay: cannot make a temporary home: " + std::string(std::strerror(errno)));
            return 2;
        }
        tempHome_ = tmpl;
        o_.home = tmpl;
    }
    // Saves in the data folder, settings and key bindings in the configuration folder; with --home
    // everything of the run stays in that one folder. A message about a folder names the setting
    // that chose it.
    auto data = o_.home.empty() ? DataFolder() : sky::Result<UserFolder>(UserFolder{o_.home, "--home"});
    auto config = o_.home.empty() ? ConfigFolder() : data;
    for (const auto* f : {&data, &config}) {
        std::error_code ec;
        if (f->ok()) std::filesystem::create_directories(f->value().path, ec);
        if (!f->ok() || ec) {
            PrintError(!f->ok() ? f->error()
                                : "cannot create " + f->value().path + " (from " + f->value().setting +
                                      "): " + ec.message());
            return 2;
        }
    }
    home_ = data.value().path;
    config_ = config.value().path;
    // One game per home: a second copy would write back its own copy of the record over what
    // the first one earned.
    std::string why;
    switch (sky::HomeLock::Take(home_, &why)) {
    case sky::HomeLock::Outcome::Taken:
        break;
    case sky::HomeLock::Outcome::Busy:
        PrintError("another copy of the game is running on " + home_ + "; close it first");
        if (!o_.headless)
            sky::ShowStartupMessage("Skyclash is already running",
                                    "Skyclash is already running with these saves (" + home_ +
                                        "). Close the other window first.");
        return 2;
    case sky::HomeLock::Outcome::NoLock:
        sky::Log::Warningf("cannot lock the home folder ({}); a second copy would not be turned away", why);
        break;
    }
    sky::Bindings::Load(config_ + "/bindings.json");
    return std::nullopt;
}

void GameRun::FillEngineConfig() {
#ifdef __EMSCRIPTEN__
    cfg_.backend = sky::BackendKind::Web;
#else
    cfg_.backend = o_.headless ? sky::BackendKind::Headless : sky::BackendKind::Window;
#endif
    cfg_.dataDir = dataDir_;
    cfg_.homeDir = home_;
    cfg_.nowIso = o_.now;
    // The window's remembered size and fullscreen switch, read before there is an engine.
    sky::Prefs::Open(home_ + "/prefs.json");
    // None remembered yet: the window backend fits the game's size to the screen.
    const bool sized = sky::Prefs::HasKey("WindowWidth") && sky::Prefs::HasKey("WindowHeight");
    cfg_.windowWidth = sized ? PlayerOptions::WindowWidth() : 0;
    cfg_.windowHeight = sized ? PlayerOptions::WindowHeight() : 0;
    cfg_.fullscreen = o_.fullscreen || PlayerOptions::Fullscreen();
    sky::Prefs::Close();
    // The window's icon: the installed one beside the game, else the one this build drew.
    if (auto icon = BesideTheGame(SKYCLASH_INSTALLED_ICON, "")) cfg_.iconPath = *icon;
#ifdef SKYCLASH_BUILD_ICON
    if (std::error_code iec;
        cfg_.iconPath.empty() && std::filesystem::is_regular_file(SKYCLASH_BUILD_ICON, iec))
        cfg_.iconPath = SKYCLASH_BUILD_ICON;
#endif
    cfg_.controllerDb = config_ + "/gamecontrollerdb.txt";
}

std::optional<int> GameRun::Prepare() {
    if (auto rc = TakeReplay()) return rc;
    if (auto rc = CheckOutputs()) return rc;
    if (auto rc = LoadScript()) return rc;
    if (auto rc = MakeFolders()) return rc;
    FillEngineConfig();
    return std::nullopt;
}

std::optional<int> GameRun::StartClock() {
    if (!sky::Clock::Init(o_.now, backend_->clock().followsGameTime())) {
        PrintError("--now: \"" + o_.now +
                   "\" is not an ISO-8601 time of a real date from 1970 to 2261, zone within +-18:00 (e.g. "
                   "2026-12-22T20:45:30Z)");
        return 2;
    }
    startIso_ = o_.now.empty() ? IsoUtc(sky::Clock::NowUtc()) : o_.now;
    seed_ = o_.seed ? *o_.seed
            : o_.headless
                ? 1
                : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return std::nullopt;
}

// What an interrupted save left behind goes first; then the settings, whose errors reach the
// event stream as log lines.
void GameRun::LoadSettings() {
    sky::Files::RemoveLeftoverTemps(home_);
    sky::Files::RemoveLeftoverTemps(home_ + "/data");
    // A settings.json left in the data home by an older version still counts when the
    // configuration folder has none.
    Settings::Reset();
    std::error_code sec;
    bool inConfig = std::filesystem::exists(std::filesystem::symlink_status(config_ + "/settings.json", sec));
    bool inHome = std::filesystem::exists(std::filesystem::symlink_status(home_ + "/settings.json", sec));
    Settings::LoadFromHome(inConfig || !inHome ? config_ : home_);
    if (const char* env = std::getenv("SKYCLASH_GIFT_URL"); env && *env) Settings::giftUrl = env;
    if (o_.giftUrl) Settings::giftUrl = *o_.giftUrl;
}

std::optional<int> GameRun::StartEngine() {
#ifndef __EMSCRIPTEN__
    // A window without text is a screen of blank buttons: say why and stop instead. A headless
    // run draws only for a screenshot.
    if (!o_.headless || !o_.screenshot.empty()) {
        if (auto noText = sky::TextUnavailable()) {
            PrintError("cannot show text: " + *noText);
            if (!o_.headless)
                sky::ShowFatalMessage(
                    "Skyclash cannot show text",
                    "The game cannot draw its text: " + *noText +
                        ".\n\nInstall the packages libsdl2-ttf-2.0-0 and fonts-dejavu-core.");
            return 4;
        }
    }
#endif
    std::string why;
    backend_ = sky::CreateBackend(cfg_, &why);
    if (!backend_) {
        std::fprintf(stderr, "cannot open a window: %s; use --headless for automation\n",
                     why.empty() ? "no video driver" : why.c_str());
        return 1;
    }
    if (auto rc = StartClock()) return rc;
    if (!o_.events.empty()) {
        std::string err;
        if (!events_.Open(o_.events, err)) {
            PrintError(err);
            return 2;
        }
    }
    LoadSettings();

    cfg_.seed = seed_;
    engine_ = std::make_unique<sky::Engine>(cfg_, std::move(backend_));
    reader_ = std::make_unique<ScreenReader>(*engine_);
    PlayerOptions::ApplyVolumes();
    AccessOptions::Reload(); // the stereo cues choose the sound device's channels
    PlayerOptions::ApplyHaptics();
    sky::SeedRandomSources(seed_);
    sky::Assets::SetRoot(cfg_.dataDir);
    engine_->SetBuildScenes(SceneList::Paths());
    DataErrors::I().Clear();
    BootOptions::battle = o_.battle;
    return std::nullopt;
}

std::optional<int> GameRun::InstallAutomation() {
    // An error line naming a file of the data folder is broken game data.
    dataPrefix_ = sky::Assets::Root() + "/";
    dataSink_ = sky::Log::AddSink([this](sky::LogLevel level, const std::string& msg) {
        if (level == sky::LogLevel::Error && msg.find(dataPrefix_) != std::string::npos)
            DataErrors::I().Note(msg);
    });
    sceneListener_ = engine_->AddSceneLoadedListener([](sky::Scene& s) {
        sky::Events::Emit("sceneLoaded", {{"index", s.buildIndex}, {"name", s.name}});
    });
    if (!o_.record.empty() && !o_.Online()) {
        std::string err;
        std::vector<std::pair<int, sky::Json>> lines;
        if (script_)
            for (const ScriptLine& l : script_->lines())
                lines.emplace_back(l.lineNo, l.source);
        if (!recorder_.Open(o_.record, seed_, startIso_, o_.RunOptionsJson(), lines, err)) {
            PrintError(err);
            return 2;
        }
    }
    pre_ = engine_->AddPreUpdateHook([this] { BeforeFrameSample(); });
    limit_ = o_.FrameLimit();
    post_ = engine_->AddPostFrameHook([this] { AfterFrame(); });
    if (!o_.screenshot.empty())
        engine_->backend()->RequestScreenshot(
            o_.atFrame ? *o_.atFrame : (limit_ ? std::max<int64_t>(1, *limit_) : 1), o_.screenshot);
    return std::nullopt;
}

std::optional<int> GameRun::ConnectOnline() {
    if (!o_.Online()) return std::nullopt;
    auto fail = [](const std::string& why) {
        PrintError("online: " + why);
        return 6;
    };
    net::ConnectPlan plan;
    if (o_.hostPort) {
        plan.mode = net::ConnectPlan::Mode::Host;
    } else if (!o_.join.empty()) {
        plan.mode = net::ConnectPlan::Mode::Join;
        auto a = net::ParseAddress(o_.join);
        if (!a || a->port == 0) return (PrintError("--join: \"" + o_.join + "\" is not HOST:PORT"), 2);
        plan.address = *a;
    } else {
        auto lobby = net::ParseLobbyUrl(o_.lobby);
        if (!lobby)
            return (PrintError("--lobby: \"" + o_.lobby + "\" is not a lobby address (udp://HOST:PORT)"), 2);
        plan.lobby = *lobby;
        if (o_.room == "new") {
            plan.mode = net::ConnectPlan::Mode::LobbyCreate;
        } else {
            auto code = net::NormalizeRoomCode(o_.room);
            if (!code)
                return (PrintError("--room: \"" + o_.room +
                                   "\" is not a room code (6 letters and digits) or new"),
                        2);
            plan.mode = net::ConnectPlan::Mode::LobbyJoin;
            plan.code = *code;
        }
    }
    net::NetConditions conditions;
    if (!o_.netSim.empty()) {
        std::string why;
        auto c = net::ParseNetConditions(o_.netSim, &why);
        if (!c) return (PrintError("--net-sim: " + why), 2);
        conditions = *c;
    }
    const bool host =
        plan.mode == net::ConnectPlan::Mode::Host || plan.mode == net::ConnectPlan::Mode::LobbyCreate;
    // This side's fighter (and, on the host, the stage and the fight's seed).
    const BattleRequest mine = o_.battle.value_or(BattleRequest{});
    net::FightSetup own{mine.player, mine.map, seed_};
    if (own.fighter < 0 || own.fighter > net::kMaxSetupIndex || own.map < 0 || own.map > net::kMaxSetupIndex)
        return (PrintError("--battle: a fighter or stage number out of range for online play"), 2);
    net::LinkConfig link;
    link.buildId = net::BuildId(SKYCLASH_VERSION);
    link.dataId = net::FightDataId(dataDir_);
    link.setup = net::EncodeSetup(own);
    std::string error;
    net::OnlineMatch* match =
        net::OnlineMatch::Start(plan, link, o_.hostPort.value_or(0), conditions, &error);
    if (!match) return fail(error);
    if (o_.hostPort) sky::Events::Emit("net", {{"event", "listening"}, {"port", match->Port()}});
    net::Connector& c = match->Connection();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool codeShown = false;
    while (c.GetState() == net::Connector::State::Working && !sky::StopSignals::Received() &&
           Clock::now() - start < std::chrono::seconds(60)) {
        c.Poll();
        if (!codeShown && !c.RoomCode().empty()) {
            codeShown = true;
            sky::Events::Emit("net", {{"event", "room"}, {"code", c.RoomCode()}});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (int sig = sky::StopSignals::Received()) return 128 + sig;
    if (c.GetState() != net::Connector::State::Connected)
        return fail(c.GetState() == net::Connector::State::Failed ? c.Status() : "no opponent within 60 s");
    // A moment of pings, so the input delay can follow the round trip.
    for (auto t0 = Clock::now(); Clock::now() - t0 < std::chrono::milliseconds(500);) {
        c.Poll();
        c.Link().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto theirs = net::DecodeSetup(c.Link().PeerSetup());
    if (!theirs) return fail("the other player's game sent a fight setup this game cannot read");
    const net::FightSetup& hostSetup = host ? own : *theirs;
    const net::FightSetup& guestSetup = host ? *theirs : own;
    const std::string battle = net::OnlineBattle(hostSetup, guestSetup);
    auto request = BattleRequest::Parse(battle);
    if (!request.ok()) return fail(request.error());
    o_.battle = request.value();
    BootOptions::battle = o_.battle;
    seed_ = hostSetup.seed;
    sky::SeedRandomSources(seed_);
    sky::Events::Emit("net", {{"event", "connect"},
                              {"peer", c.Link().Peer().ToString()},
                              {"relayed", c.Relayed()},
                              {"ping", c.Link().RttMs()},
                              {"player", host ? 1 : 2},
                              {"battle", battle}});
    net::OnlineFightOptions fo;
    fo.localPlayer = host ? 0 : 1;
    fo.inputDelay = o_.inputDelay.value_or(-1);
    fo.paceWallClock = o_.headless;
    fo.endRun = o_.headless;
    fo.battle = battle;
    fo.seed = seed_;
    fo.record = o_.record;
    fo.desyncFolder = home_;
    fo.driftAt = o_.netDriftAt ? static_cast<int>(std::min<int64_t>(*o_.netDriftAt, 1 << 30)) : -1;
    net::OnlineFight::Start(*engine_, c, fo);
    return std::nullopt;
}

std::optional<int> GameRun::StartNetReplay() {
    if (o_.netReplay.empty()) return std::nullopt;
    std::string error;
    auto rec = net::ReadOnlineRecording(o_.netReplay, &error);
    if (!rec) return (PrintError("--net-replay: " + error), 2);
    auto request = BattleRequest::Parse(rec->battle);
    if (!request.ok()) return (PrintError("--net-replay: " + o_.netReplay + ": " + request.error()), 2);
    o_.battle = request.value();
    BootOptions::battle = o_.battle;
    seed_ = rec->seed;
    sky::SeedRandomSources(seed_);
    net::OnlineFight::StartReplay(*engine_, std::move(*rec), true);
    return std::nullopt;
}

void GameRun::InjectReplayFrame(int64_t frame) {
    sky::Input::InjectFrame(replay_->At(frame).input);
}

std::vector<std::pair<std::string, uint32_t>> GameRun::PartHashes() {
    FightPartHashes(partScratch_);
    std::vector<std::pair<std::string, uint32_t>> out;
    out.reserve(partScratch_.size());
    for (const FightPartHash& p : partScratch_)
        out.emplace_back(p.name, static_cast<uint32_t>(p.hash ^ (p.hash >> 32)));
    return out;
}

// The first part of the fight whose hash differs from the recording's at frame f.
std::string GameRun::DriftedPart(int64_t f) {
    const auto& recorded = replay_->At(f).parts;
    if (recorded.empty()) return "the fight (the recording names no parts)";
    // In the fight's order (the recording keeps them by name).
    for (const auto& part : PartHashes()) {
        auto was = std::find_if(recorded.begin(), recorded.end(),
                                [&](const auto& p) { return p.first == part.first; });
        if (was == recorded.end()) return "the fight's layout";
        if (was->second != part.second) return "part \"" + part.first + "\"";
    }
    return "the frame number";
}

void GameRun::BeforeFrameSample() {
    int64_t f = sky::Time().frameCount;
    // The sync test runs frames again after a rewind (at engine frames of their own): what is
    // recorded or scripted for a frame happens the first time it runs.
    if (f <= hookedUpTo_ || (sync_ && sync_->runningAgain())) return;
    hookedUpTo_ = f;
    if (!o_.record.empty() && !o_.Online())
        recorder_.Frame(f, sky::Input::current(), FightStateHash(), PartHashes());
    if (replay_ && !driftedAt_) {
        // The fight as this frame begins is what the previous frame made of it.
        const auto& state = replay_->At(f).state;
        if (state && *state != FightStateHash()) {
            driftedAt_ = f - 1;
            PrintError("--replay: " + given_.replay + ": the fight drifts from the recording at frame " +
                       std::to_string(*driftedAt_) + " (" + DriftedPart(f) + " differs)");
            engine_->RequestQuit();
        }
    }
    if (script_) script_->AtFrame(f);
}

void GameRun::FeedInput(int64_t frame) {
    if (frame <= preparedUpTo_) return;
    preparedUpTo_ = frame;
    if (replay_)
        InjectReplayFrame(frame);
    else if (script_)
        script_->BeforeFrame(frame);
}

void GameRun::AfterFrame() {
    int64_t next = sky::Time().frameCount + 1;
    // A window run with --frames or --seconds ends there too (sanitizer runs, screenshots).
    if (!o_.headless && limit_ && sky::Time().frameCount >= *limit_) engine_->RequestQuit();
    // The sync test feeds a frame's input just before the frame first runs (see Run).
    if (!o_.syncTest) FeedInput(next);
    if (!DataErrors::I().Any()) return;
    if (o_.headless) {
        engine_->RequestQuit();
    } else if (GlobalGUI::IsInstanceValid()) {
        // Every frame: a screen change under way (a battle entering, a menu appearing) would
        // otherwise take the cover away again. The game behind it stops.
        GlobalGUI::I()->ShowFatalError(DataErrors::I().First());
        if (!fatalShown_) sky::Time().timeScale = 0;
        fatalShown_ = true;
    }
}

void GameRun::Boot() {
    CheckSceneFiles();
    if (DataErrors::I().Any() && o_.headless) return; // nothing to boot into
    FeedInput(1);
    if (!engine_->LoadScene(SceneIndex::BootScene))
        DataErrors::I().Note("cannot load the boot scene " + SceneList::Paths()[0]);
}

// The window's size is kept for the next run (not while full screen: that is the screen's), and
// so is fullscreen as F11 or the settings left it (unless --fullscreen asked for it).
void GameRun::KeepWindowState() {
    if (!o_.fullscreen) PlayerOptions::SetFullscreen(sky::Display::Fullscreen());
    if (sky::Display::Fullscreen()) return;
    sky::Vec2 size = sky::Display::Size();
    if (size.x > 0 && size.y > 0)
        PlayerOptions::SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

int GameRun::Run() {
    int rc = 0;
    if (o_.headless) {
        // SIGTERM and SIGINT (caught from the program's start, see main.cpp) end the run after
        // the frame under way, the normal way: pending saves written, outputs closed, status
        // 128 + the signal.
        std::optional<SyncTest> sync;
        if (o_.syncTest) sync_ = &sync.emplace(*o_.syncTest);
        while (!(DataErrors::I().Any()) && !engine_->quitRequested() && !sky::StopSignals::Received()) {
            if (limit_ && sky::Time().frameCount >= *limit_) break;
            if (!sync) {
                engine_->RunFrame(kStep);
            } else if (auto bad = sync->Advance([&] {
                           // The frames run again after a rewind sample the controls too: what the
                           // script sets for a frame goes in just before that frame first runs.
                           FeedInput(sky::Time().frameCount + 1);
                           engine_->Step(kStep);
                       })) {
                PrintError("--sync-test: " + bad->Describe());
                rc = 3;
                break;
            }
        }
        if (sync && rc == 0)
            std::printf("sync test: %lld fight frames checked against a rewind of %d frames, %lld rollbacks, "
                        "state %zu bytes\n",
                        static_cast<long long>(sync->framesChecked()), *o_.syncTest,
                        static_cast<long long>(sync->rollbacks()), sync->stateSize());
        if (DataErrors::I().Any()) rc = 2;
        if (driftedAt_) rc = 3;
        if (const net::OnlineFight* online = net::OnlineFight::Current(); online && rc == 0)
            rc = online->ExitStatus();
        if (int sig = sky::StopSignals::Received()) rc = 128 + sig;
        if (!o_.Online()) recorder_.End(sky::Time().frameCount);
        sync_ = nullptr;
    } else {
        engine_->RunWindowLoop();
        KeepWindowState();
    }
    // Every save is on disk before the game ends, and what became of it is in the log and the
    // event stream. A save that failed is tried once more.
    sky::Files::Flush();
    if (!sky::Files::FailingFiles().empty()) {
        PlayerProgress::RetryFailedSaves();
        sky::Files::Flush();
    }
    auto behind = sky::Files::FailingFiles();
    if (!behind.empty()) {
        std::string files;
        for (const auto& [path, why] : behind)
            files += (files.empty() ? "" : "; ") + path + " (" + why + ")";
        PrintError("progress not saved: " + files);
        if (rc == 0 || rc >= 128) rc = 5;
    }
    return rc;
}

void GameRun::WriteOutputs() {
    if (o_.dump.empty()) return;
    std::ofstream out(o_.dump, std::ios::binary);
    if (out)
        out << FinalDump(*engine_).dump(2) << "\n";
    else
        PrintError("--dump: cannot write " + o_.dump);
}

} // namespace

int RunGame(const AppOptions& given) {
    GameRun run(given);
    if (auto rc = run.Prepare()) return *rc;
    if (auto rc = run.StartEngine()) return *rc;
    if (auto rc = run.ConnectOnline()) return *rc;
    if (auto rc = run.StartNetReplay()) return *rc;
    if (auto rc = run.InstallAutomation()) return *rc;
    run.Boot();
    int rc = run.Run();
    run.WriteOutputs();
    return rc;
}
