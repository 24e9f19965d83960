#include "net/OnlineFight.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "battle/FighterHud.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "boot/BootOptions.h"
#include "fighter/BaseCharacter.h"
#include "fighter/InputSampler.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace net {

namespace {

constexpr uint8_t kSetupVersion = 1;
constexpr int kFrameMs = 33;
// After the knock-out the side keeps sending its inputs until the other has them all, at most
// this long (the other side may still be waiting for the frames before the end).
constexpr int kFinishFrames = 90;
// How long a fight that stopped on a problem shows the message before the menu comes back.
constexpr int kProblemFrames = 120;
// Frames run again in one second (half a second of the fight) from which the HUD warns that the
// connection is unsteady.
constexpr uint64_t kWarnRollbackFrames = 15;
// Longest recording read back: a fight of 30 minutes.
constexpr size_t kMaxRecordedFrames = 30 * 60 * 30;

std::unique_ptr<OnlineFight> g_fight;

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

const char* OutcomeName(FightOutcome o) {
    switch (o) {
    case FightOutcome::Waiting:
        return "waiting";
    case FightOutcome::Running:
        return "running";
    case FightOutcome::KnockOut:
        return "ko";
    case FightOutcome::Desync:
        return "desync";
    case FightOutcome::PeerLeft:
        return "left";
    case FightOutcome::Lost:
        return "lost";
    }
    return "?";
}

sky::Text* HudText(sky::Node* parent, const char* name, float y, float size, sky::Color color) {
    sky::Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<sky::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, y};
    rt->sizeDelta = {760, size + 8};
    auto* t = n->AddComponent<sky::Text>();
    t->fontSize = size;
    t->minFontSize = size - 4;
    t->color = color;
    t->shadow = {0, 0, 0, 0.8f};
    return t;
}

} // namespace

std::vector<uint8_t> EncodeSetup(const FightSetup& s) {
    std::vector<uint8_t> out{kSetupVersion, static_cast<uint8_t>(s.fighter), static_cast<uint8_t>(s.map)};
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(s.seed >> (8 * i)));
    return out;
}

std::optional<FightSetup> DecodeSetup(const std::vector<uint8_t>& b) {
    if (b.size() != 11 || b[0] != kSetupVersion || b[1] > kMaxSetupIndex || b[2] > kMaxSetupIndex)
        return std::nullopt;
    FightSetup s;
    s.fighter = b[1];
    s.map = b[2];
    for (int i = 0; i < 8; ++i)
        s.seed |= static_cast<uint64_t>(b[static_cast<size_t>(3 + i)]) << (8 * i);
    return s;
}

std::string OnlineBattle(const FightSetup& host, const FightSetup& guest) {
    return "player=" + std::to_string(host.fighter) + ",npc=" + std::to_string(guest.fighter) +
           ",map=" + std::to_string(host.map) + ",mode=VERSUS,p2=human";
}

bool WriteOnlineRecording(const std::string& path, const OnlineRecording& r, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    nlohmann::json head = {
        {"type", "online-recording"}, {"battle", r.battle},       {"seed", r.seed},
        {"player", r.player},         {"stateHash", r.stateHash}, {"frames", r.inputs.size()}};
    out << head.dump() << "\n";
    for (const auto& in : r.inputs)
        out << in[0] << " " << in[1] << "\n";
    out.flush();
    if (!out && error) *error = "cannot write " + path;
    return static_cast<bool>(out);
}

std::optional<OnlineRecording> ReadOnlineRecording(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<OnlineRecording> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read the file");
    std::string line;
    if (!std::getline(in, line) || line.size() > 4096) return fail("no recording header on the first line");
    OnlineRecording r;
    size_t frames = 0;
    try {
        auto head = nlohmann::json::parse(line);
        if (!head.is_object() || head.value("type", "") != "online-recording")
            return fail("not a recording of an online fight");
        r.battle = head.at("battle").get<std::string>();
        r.seed = head.at("seed").get<uint64_t>();
        r.player = head.value("player", 1);
        r.stateHash = head.value("stateHash", "");
        frames = head.at("frames").get<size_t>();
    } catch (const std::exception& e) {
        return fail(std::string("bad header: ") + e.what());
    }
    if (frames > kMaxRecordedFrames) return fail("more frames than a fight has");
    r.inputs.reserve(frames);
    while (r.inputs.size() < frames && std::getline(in, line)) {
        unsigned long long a = 0, b = 0;
        char extra = 0;
        if (std::sscanf(line.c_str(), "%llu %llu %c", &a, &b, &extra) != 2 || a > 0xffffffffull ||
            b > 0xffffffffull || !IsValidPackedInput(static_cast<uint32_t>(a)) ||
            !IsValidPackedInput(static_cast<uint32_t>(b)))
            return fail("line " + std::to_string(r.inputs.size() + 2) + " is not two players' inputs");
        r.inputs.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    }
    if (r.inputs.size() != frames)
        return fail("the header names " + std::to_string(frames) + " frames, the file has " +
                    std::to_string(r.inputs.size()));
    return r;
}

OnlineFight::OnlineFight(sky::Engine& engine, Connector* connection, OnlineFightOptions options)
    : engine_(engine), connection_(connection), options_(std::move(options)), firstSeed_(options_.seed) {}

bool OnlineFight::BetweenFights() const {
    // The battle may have gone in this very frame (the driver notices at the next one).
    return connection_ && outcome_ == FightOutcome::KnockOut && lastFight_ && Fight::Current() == nullptr;
}

void OnlineFight::SendRematch() {
    if (rematchFrames_++ % 10 != 0) return;
    PeerLink& link = connection_->Link();
    link.SendGame(EncodeRematch(link.Session(),
                                static_cast<uint8_t>(std::min(fightNumber_ + (rematchAsked_ ? 1 : 0), 255))));
}

void OnlineFight::AskRematch() {
    if (!BetweenFights() || rematchAsked_ || fightNumber_ >= 255) return;
    rematchAsked_ = true;
    rematchFrames_ = 0;
    Emit("rematchAsked", {{"by", "you"}, {"fight", fightNumber_ + 1}});
}

void OnlineFight::BetweenFightsFrame(float dt, bool draw) {
    PeerLink& link = connection_->Link();
    connection_->Poll();
    link.Poll();
    // Late inputs of the fight just over are dropped; the other side's ask for the next fight is
    // kept. Once both asked, what follows the ask is the next fight's and stays for its session.
    while (!(rematchAsked_ && peerRematch_)) {
        auto m = link.NextGameMessage();
        if (!m) break;
        if (m->type != MsgType::Rematch) continue;
        ByteReader r(m->body);
        if (auto n = DecodeRematch(r); n && *n == fightNumber_ + 1 && !peerRematch_) {
            peerRematch_ = true;
            Emit("rematchAsked", {{"by", "other"}, {"fight", fightNumber_ + 1}});
        }
    }
    if (rematchAsked_) SendRematch();
    if (link.State() != LinkState::Connected) {
        outcome_ = link.State() == LinkState::PeerLeft ? FightOutcome::PeerLeft : FightOutcome::Lost;
        problem_ = link.Problem().empty() ? "The connection to the other player was lost." : link.Problem();
        Emit("disconnect", {{"message", problem_}});
        engine_.SetFrameDriver(nullptr);
    } else if (rematchAsked_ && peerRematch_) {
        StartRematch();
    }
    engine_.Step(dt, draw);
}

void OnlineFight::StartRematch() {
    auto request = BattleRequest::Parse(options_.battle);
    if (!request.ok() || !MatchSetup::IsInstanceValid()) return;
    ++fightNumber_;
    lastFight_ = nullptr; // gone: the next battle's fight may even take its place in memory
    rematchAsked_ = peerRematch_ = false;
    rematchFrames_ = 0;
    outcome_ = FightOutcome::Waiting;
    winner_ = 0;
    problem_.clear();
    // Both draw the same from here on: the first fight's seed, moved on by the fight's number.
    options_.seed = firstSeed_ + static_cast<uint64_t>(fightNumber_ - 1) * 0x9e3779b97f4a7c15ull;
    sky::SeedRandomSources(options_.seed);
    sky::Events::Emit("rematch", {{"fight", fightNumber_}});
    BootOptions::battle = request.value();
    MatchSetup::I()->EnterRequestedBattle();
    MatchSetup::I()->onlineMatch = true;
}

OnlineFight::~OnlineFight() {
    if (engine_.HasFrameDriver()) engine_.SetFrameDriver(nullptr);
    sky::Input::HoldSamples(false);
    sky::Events::Hold(false);
    engine_.HoldDraws(false);
}

OnlineFight* OnlineFight::Start(sky::Engine& engine, Connector& connection, OnlineFightOptions options) {
    Stop();
    g_fight.reset(new OnlineFight(engine, &connection, std::move(options)));
    OnlineFight* f = g_fight.get();
    engine.SetFrameDriver([f](float dt, bool draw) { f->Frame(dt, draw); });
    sky::Events::SetDumpSection("net", [] {
        nlohmann::ordered_json j = nullptr;
        if (OnlineFight* o = Current()) {
            const RollbackSession* s = o->Session();
            j = {{"outcome", OutcomeName(o->Outcome())}, {"winner", o->Winner()}, {"problem", o->Problem()}};
            if (s) {
                const auto& st = s->Stats();
                j["endFrame"] = s->EndFrame() ? nlohmann::ordered_json(*s->EndFrame()) : nullptr;
                j["inputDelay"] = s->InputDelay();
                j["rollbacks"] = st.rollbacks;
                j["rollbackFrames"] = st.rollbackFrames;
                j["maxRollback"] = st.maxRollbackFrames;
                j["stalls"] = st.stalls;
                j["wallMsPerFrame"] = o->wallMsPerFrame_;
                j["meanStepUs"] = o->meanStepUs_;
                j["maxStepUs"] = o->maxStepUs_;
            }
            if (o->connection_) j["ping"] = o->connection_->Link().RttMs();
        }
        return j;
    });
    return f;
}

OnlineFight* OnlineFight::StartReplay(sky::Engine& engine, OnlineRecording rec, bool endRun) {
    Stop();
    OnlineFightOptions o;
    o.endRun = endRun;
    o.showHud = false;
    o.battle = rec.battle;
    o.seed = rec.seed;
    g_fight.reset(new OnlineFight(engine, nullptr, std::move(o)));
    g_fight->replay_ = std::move(rec);
    OnlineFight* f = g_fight.get();
    engine.SetFrameDriver([f](float dt, bool draw) { f->Frame(dt, draw); });
    return f;
}

OnlineFight* OnlineFight::Current() {
    return g_fight.get();
}

void OnlineFight::Stop() {
    if (!g_fight) return;
    if (g_fight->session_ && g_fight->outcome_ == FightOutcome::Running) g_fight->session_->Leave();
    g_fight.reset();
}

int OnlineFight::ExitStatus() const {
    switch (outcome_) {
    case FightOutcome::Desync:
        return 3;
    case FightOutcome::PeerLeft:
    case FightOutcome::Lost:
        return 6;
    default:
        return 0;
    }
}

bool OnlineFight::OverNow() const {
    if (!InGameManager::IsInstanceValid()) return false;
    const InGameManager* m = InGameManager::I();
    for (const BaseCharacter* c : {m->playerP1, m->npcP2})
        if (c && !c->IsDestroyed() && c->HP() <= 0) return true;
    return false;
}

int OnlineFight::WinnerNow() const {
    if (!InGameManager::IsInstanceValid()) return 0;
    const InGameManager* m = InGameManager::I();
    auto down = [](const BaseCharacter* c) { return c && !c->IsDestroyed() && c->HP() <= 0; };
    if (down(m->npcP2) && !down(m->playerP1)) return 1;
    if (down(m->playerP1) && !down(m->npcP2)) return 2;
    return 0;
}

void OnlineFight::Emit(const char* event, nlohmann::json fields) const {
    fields["event"] = event;
    sky::Events::Emit("net", std::move(fields));
}

std::string OnlineFight::HudLine() const {
    if (!session_) return "";
    std::string line = "ONLINE";
    if (connection_) {
        line += "   ping " + std::to_string(connection_->Link().RttMs()) + " ms";
        if (connection_->Relayed()) line += " (relayed)";
    }
    const int d = session_->InputDelay();
    line += "   input delay " + std::to_string(d) + (d == 1 ? " frame" : " frames");
    return line;
}

OnlineRecording OnlineFight::Recording() const {
    OnlineRecording r;
    r.battle = options_.battle;
    r.seed = options_.seed;
    r.player = options_.localPlayer + 1;
    if (session_) r.inputs = session_->ConfirmedInputs();
    if (fight_ && Fight::Current() == fight_) r.stateHash = Hex(fight_->Hash());
    return r;
}

void OnlineFight::Frame(float dt, bool draw) {
    Fight* now = Fight::Current();
    if (fight_ && now != fight_) {
        // The battle went while the fight was on (the player left it): the other side is told.
        if (session_ && outcome_ == FightOutcome::Running) {
            session_->Leave();
            outcome_ = FightOutcome::PeerLeft;
            problem_ = "You left the fight.";
        }
        fight_ = nullptr;
        session_.reset();
        hooks_.reset();
        hud_ = nullptr;
        hudLine_ = hudWarning_ = nullptr;
        // The battle is over and gone (the result screen led out of it). After a knock-out the two
        // stay connected for a rematch; after a problem the match is over, the connection closes
        // and the frames are the game's own again.
        if (outcome_ != FightOutcome::KnockOut || !connection_) {
            if (connection_) {
                connection_->Link().Close(ByeReason::Quit);
                connection_->Finish();
            }
            engine_.SetFrameDriver(nullptr);
        }
        engine_.Step(dt, draw);
        return;
    }
    if (BetweenFights()) {
        BetweenFightsFrame(dt, draw);
        return;
    }
    if (!fight_ && now && now != lastFight_ && outcome_ == FightOutcome::Waiting) BeginFight(*now);
    // A rematch's first frames: the other side may have missed the ask, so it goes again until
    // the other side's inputs arrive.
    if (fightNumber_ > 1 && connection_ &&
        (outcome_ == FightOutcome::Waiting ||
         (session_ && session_->ConfirmedFrames() == 0 && outcome_ == FightOutcome::Running)))
        SendRematch();
    if (fight_ && outcome_ == FightOutcome::Running) {
        if (replay_)
            ReplayFrame(dt, draw);
        else
            FightFrame(dt, draw);
        return;
    }
    if (session_ && outcome_ == FightOutcome::KnockOut && finishFrames_ < kFinishFrames) {
        // The fight is over here; the other side may not have every input of it yet.
        ++finishFrames_;
        session_->Step(0);
        if (session_->PeerHasEverything()) finishFrames_ = kFinishFrames;
        if (finishFrames_ >= kFinishFrames && connection_ && options_.endRun)
            connection_->Link().Close(ByeReason::Finished);
        if (draw) engine_.Draw();
        if (finishFrames_ >= kFinishFrames && options_.endRun) engine_.RequestQuit();
        return;
    }
    if (connection_) {
        // Out of the fight (the battle loading, the result) the link still answers pings, or the
        // other side would count this one as gone.
        connection_->Poll();
        if (!session_) connection_->Link().Poll();
    }
    const bool problem = outcome_ == FightOutcome::Desync || outcome_ == FightOutcome::PeerLeft ||
                         outcome_ == FightOutcome::Lost;
    if (problem && options_.endRun) {
        engine_.RequestQuit();
        return;
    }
    if (problem && fight_ && now == fight_) {
        // The fight stops where it went wrong; the message stays a few seconds, then the game goes
        // back to the menu.
        if (++problemFrames_ < kProblemFrames) {
            if (draw) engine_.Draw();
            return;
        }
        if (problemFrames_ == kProblemFrames && InGameGUI::IsInstanceValid()) InGameGUI::I()->OnExitToMenu();
    }
    engine_.Step(dt, draw);
}

void OnlineFight::BeginFight(Fight& fight) {
    fight_ = lastFight_ = &fight;
    outcome_ = FightOutcome::Running;
    winner_ = 0;
    problem_.clear();
    finishFrames_ = problemFrames_ = 0;
    hooks_ = std::make_unique<FightHooks>(fight, [this] { return OverNow(); });
    hooks_->beforeStep = [](bool again) { sky::Events::Hold(again); };
    hooks_->afterStep = [this] {
        sky::Events::Hold(false);
        if (hooks_->Frame() == options_.driftAt) sky::Rand().state[0] ^= 0x5bd1e995u; // tests only
    };
    nextTick_ = lastReport_ = fightStart_ = std::chrono::steady_clock::now();
    stepMicros_ = maxStepUs_ = 0;
    reportedRollbackFrames_ = reportedStalls_ = 0;
    if (!replay_) {
        PeerLink& link = connection_->Link();
        SessionConfig cfg;
        cfg.localPlayer = options_.localPlayer;
        cfg.frameMs = kFrameMs;
        cfg.inputDelay =
            options_.inputDelay >= 0 ? options_.inputDelay : InputDelayForRtt(link.RttMs(), kFrameMs);
        cfg.validInput = IsValidPackedInput;
        session_ = std::make_unique<RollbackSession>(*hooks_, link, cfg);
        Emit("fight", {{"player", options_.localPlayer + 1},
                       {"ping", link.RttMs()},
                       {"delay", session_->InputDelay()},
                       {"relayed", connection_->Relayed()}});
    }
    if (options_.showHud) ShowHud();
}

void OnlineFight::ShowHud() {
    hud_ = engine_.CreateNode("OnlineHud");
    hud_->AddComponent<sky::Canvas>()->sortingOrder = 140; // over the fight's HUD, under the pause screen
    hudLine_ = HudText(hud_, "Connection", -136, 20, {0.82f, 0.9f, 1, 0.95f});
    hudWarning_ = HudText(hud_, "Warning", -162, 20, {1, 0.72f, 0.25f, 1});
    // The panels name the keys of two people on one keyboard; online each player has a machine
    // of their own, so they say who is who instead.
    if (!InGameGUI::IsInstanceValid()) return;
    FighterHud* panels[2] = {InGameGUI::I()->p1Hud, InGameGUI::I()->p2Hud};
    for (int side = 0; side < 2; ++side) {
        FighterHud* panel = panels[side];
        if (!panel || !panel->TXT_NAME) continue;
        std::string name = panel->TXT_NAME->text;
        if (size_t keys = name.find(" · "); keys != std::string::npos) name.resize(keys);
        panel->SetName(name + (side == options_.localPlayer ? " · YOU" : " · ONLINE"));
    }
}

void OnlineFight::FightFrame(float dt, bool draw) {
    (void)dt;
    using Clock = std::chrono::steady_clock;
    if (options_.paceWallClock) {
        // A headless run keeps the game's pace on the wall clock, as a window does.
        auto now = Clock::now();
        if (nextTick_ > now) std::this_thread::sleep_until(nextTick_);
        nextTick_ = std::max(nextTick_, now - std::chrono::milliseconds(kFrameMs)) +
                    std::chrono::milliseconds(kFrameMs);
    }
    // This player's controls, sampled once for the frame: player 1's controls of this machine,
    // whichever side the player fights on.
    if (sky::Backend* b = engine_.backend()) b->input().PollEvents(engine_);
    sky::Input::Sample();
    const uint32_t local = PackInput(InputSampler::ReadDevices(0));

    sky::Input::HoldSamples(true);
    engine_.HoldDraws(true);
    hooks_->SetNewest(session_->Frame());
    // The fight does not stop for one player: a pause screen may be open, the fight goes on.
    sky::Time().timeScale = 1;
    const auto t0 = Clock::now();
    session_->Step(local);
    const double stepUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    stepMicros_ += stepUs;
    maxStepUs_ = std::max(maxStepUs_, stepUs);
    sky::Events::Hold(false);
    engine_.HoldDraws(false);
    sky::Input::HoldSamples(false);
    if (hudLine_) hudLine_->text = HudLine();
    if (hudWarning_) hudWarning_->text = warning_;
    if (draw) engine_.Draw();
    connection_->Poll();

    if (Clock::now() - lastReport_ >= std::chrono::seconds(1)) ReportSecond();
    if (hooks_->FailedRestores() > 0) {
        // A state of this fight that does not go back: nothing after it can be trusted.
        problem_ = "The fight could not be rewound; it stops here.";
        session_->Leave();
        Finish(FightOutcome::Lost);
        return;
    }
    switch (session_->State()) {
    case SessionState::Running:
        break;
    case SessionState::Ended:
        Finish(FightOutcome::KnockOut);
        break;
    case SessionState::Desynced:
        Finish(FightOutcome::Desync);
        break;
    case SessionState::PeerLeft:
        Finish(FightOutcome::PeerLeft);
        break;
    case SessionState::Lost:
        Finish(FightOutcome::Lost);
        break;
    }
}

void OnlineFight::ReplayFrame(float dt, bool draw) {
    (void)dt;
    const auto& inputs = replay_->inputs;
    const int f = hooks_->Frame();
    if (f >= static_cast<int>(inputs.size()) || OverNow()) {
        Finish(OverNow() ? FightOutcome::KnockOut : FightOutcome::Waiting);
        return;
    }
    hooks_->SetNewest(f);
    hooks_->Step(inputs[static_cast<size_t>(f)][0], inputs[static_cast<size_t>(f)][1]);
    if (draw) engine_.Draw();
}

void OnlineFight::ReportSecond() {
    lastReport_ = std::chrono::steady_clock::now();
    const auto& st = session_->Stats();
    const uint64_t rolled = st.rollbackFrames - reportedRollbackFrames_;
    const uint64_t stalled = st.stalls - reportedStalls_;
    reportedRollbackFrames_ = st.rollbackFrames;
    reportedStalls_ = st.stalls;
    // Many frames run again, or waits for the other side: the connection is unsteady, and the
    // player is told why the fight jumps. The warning stays a few seconds.
    if (rolled >= kWarnRollbackFrames || stalled >= 3) warnSeconds_ = 3;
    warning_ = warnSeconds_ > 0 ? "Unsteady connection: the fight is catching up" : "";
    if (warnSeconds_ > 0) --warnSeconds_;
    Emit("status", {{"ping", connection_->Link().RttMs()},
                    {"delay", session_->InputDelay()},
                    {"fightFrame", session_->Frame()},
                    {"rollbacks", st.rollbacks},
                    {"rollbackFrames", st.rollbackFrames},
                    {"rollbackFramesThisSecond", rolled},
                    {"maxRollback", st.maxRollbackFrames},
                    {"stalls", st.stalls},
                    {"warning", !warning_.empty()}});
}

void OnlineFight::Finish(FightOutcome outcome) {
    if (replay_) {
        outcome_ = outcome == FightOutcome::Waiting ? FightOutcome::KnockOut : outcome;
        winner_ = WinnerNow();
        Emit("replay",
             {{"frames", hooks_->Frame()}, {"stateHash", Hex(fight_->Hash())}, {"winner", winner_}});
        if (options_.endRun) engine_.RequestQuit();
        return;
    }
    outcome_ = outcome;
    if (problem_.empty()) problem_ = session_->Problem();
    if (outcome == FightOutcome::KnockOut) {
        winner_ = WinnerNow();
        problem_.clear();
        if (MatchSetup::IsInstanceValid() && connection_ && !options_.endRun)
            MatchSetup::I()->onlineMatch = true;
        const int frames = session_->EndFrame().value_or(session_->Frame());
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fightStart_).count();
        wallMsPerFrame_ = frames > 0 ? wallMs / frames : 0;
        meanStepUs_ =
            session_->Stats().ticks ? stepMicros_ / static_cast<double>(session_->Stats().ticks) : 0;
        Emit("end", {{"fight", fightNumber_},
                     {"endFrame", frames},
                     {"winner", winner_},
                     {"stateHash", Hex(fight_->Hash())},
                     {"wallMsPerFrame", wallMsPerFrame_},
                     {"meanStepUs", meanStepUs_},
                     {"maxStepUs", maxStepUs_}});
    } else if (outcome == FightOutcome::Desync) {
        const DesyncMsg& d = session_->Desync();
        Emit("desync", {{"checkFrame", d.frame},
                        {"mine", Hex(d.mine)},
                        {"theirs", Hex(d.yours)},
                        {"message", problem_}});
        sky::Log::Errorf("online: {}", problem_);
    } else {
        Emit("disconnect", {{"message", problem_}});
        sky::Log::Warningf("online: {}", problem_);
    }
    // Each fight's recording where asked; a desync's always (both sides write theirs: together
    // they show where the two fights parted).
    std::string path = options_.record;
    if (path.empty() && outcome == FightOutcome::Desync && !options_.desyncFolder.empty())
        path = options_.desyncFolder + "/online-desync-" + Hex(connection_->Link().Session()).substr(8) +
               "-player" + std::to_string(options_.localPlayer + 1) + ".txt";
    if (!path.empty()) {
        std::string error;
        if (WriteOnlineRecording(path, Recording(), &error))
            Emit("recording", {{"path", path}});
        else
            sky::Log::Errorf("online: {}", error);
    }
    if (hudLine_ && outcome != FightOutcome::KnockOut) hudLine_->text = problem_;
    if (hudWarning_) hudWarning_->text = "";
    if (outcome != FightOutcome::KnockOut && !options_.endRun && InGameGUI::IsInstanceValid())
        InGameGUI::I()->ShowCue(problem_);
}

} // namespace net
