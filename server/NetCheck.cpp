// skyclash-netcheck: two of these play the small test fight (net/ToyFight.h) online against each
// other over real UDP, each driven by its own script, and print what happened as JSON. The network
// tests run pairs of them on loopback and across network namespaces; --replay plays a recording
// offline so a test can check both sides against it.
#include "net/Connector.h"
#include "net/NetSim.h"
#include "net/RollbackSession.h"
#include "net/ToyFight.h"
#include "net/UdpTransport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Returns 2 so that main can write "return Usage(...)" and give bad options an exit code of their
// own, apart from the codes for failed connections and fights.
int Usage(const std::string& why) {
    std::fprintf(stderr, "skyclash-netcheck: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: skyclash-netcheck (--host PORT | --join HOST:PORT | --lobby URL --room CODE|new)\n"
                 "         [--bind IP] [--net-sim delay=MS,jitter=MS,loss=PCT] [--input-delay auto|0-3]\n"
                 "         [--seed N] [--script N] [--frame-ms MS] [--relay auto|always] [--data-id N]\n"
                 "         [--record FILE] [--code-file FILE] [--drift-at FRAME] [--quiet]\n"
                 "       skyclash-netcheck --replay FILE\n");
    return 2;
}

// Sixteen digits and the closing zero fill the 17 bytes exactly. The zero padding gives every hash
// the same width, so 255 becomes 00000000000000ff and two sides can be compared as plain text.
std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

struct Options {
    net::ConnectPlan plan;
    uint16_t port = 0;
    std::string bind = "0.0.0.0";
    net::NetConditions conditions;
    int inputDelay = -1; // auto
    // A script of 0 means none was chosen; main then takes 11 for the host and 22 for the joiner.
    uint32_t seed = 1, script = 0;
    int frameMs = 33;
    uint64_t dataId = 1;
    std::string record, codeFile, replay;
    bool quiet = false;
    int driftAt = -1; // a fault for tests: this side's fight goes wrong from this frame on
};

// The small fight with a fault on this machine only: from one frame on, player 1's punches land
// as if player 2 never blocked. The other side does not see it, so the fight goes out of sync.
class DriftingFight : public net::ToyFight {
public:
    DriftingFight(uint32_t seed, int from) : ToyFight(seed), from_(from) {}
    void Step(uint32_t p1, uint32_t p2) override {
        // The fault goes by the fight's own frame number, read before the step, and not by a count
        // of calls, so a frame that is stepped again with the same number gets the same fault.
        // With from_ at 100, the step that starts at frame 100 is the first one changed; a
        // negative from_ turns the fault off.
        ToyFight::Step(p1 | (from_ >= 0 && State().frame >= from_ ? net::kToyPunch : 0), p2);
    }

private:
    int from_;
};

// Takes plain digits only, so a sign, a space or a decimal point is refused, and the ten-character
// cap keeps the value within a 64-bit long. The range includes both ends. out is written even when
// the range check fails, so use it only after true.
bool ParseNumber(const std::string& s, long lo, long hi, long& out) {
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stol(s);
    return out >= lo && out <= hi;
}

int Replay(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    uint32_t seed = 0;
    // This must match the header main writes for --record, seed included, because the inputs alone
    // do not fix the starting state.
    if (!std::getline(in, line) ||
        std::sscanf(line.c_str(), "# skyclash-netcheck recording seed=%u", &seed) != 1) {
        std::fprintf(stderr, "skyclash-netcheck: %s is not a recording\n", path.c_str());
        return 1;
    }
    // A plain ToyFight, without the drift fault, so a recording made by a drifting side is
    // replayed by the true rules and shows what the fight should have come to.
    net::ToyFight fight(seed);
    int frames = 0;
    while (std::getline(in, line)) {
        unsigned a = 0, b = 0;
        // A line without two numbers is skipped and is not counted as a frame.
        if (std::sscanf(line.c_str(), "%u %u", &a, &b) != 2) continue;
        fight.Step(a, b);
        ++frames;
    }
    std::printf("{\"type\":\"replay\",\"frames\":%d,\"stateHash\":\"%s\",\"winner\":%d}\n", frames,
                Hex(fight.Hash()).c_str(), fight.State().winner);
    return 0;
}

} // namespace

// Runs in stages: options, socket, connection, fight, report. Exit codes are 0 for a finished
// fight or replay, 1 when the socket cannot open or the replay file is no recording, 2 for bad
// options, 3 for a desync, and 4 when no opponent came, the link was lost or time ran out.
int main(int argc, char** argv) {
    Options o;
    bool modeSet = false;
    std::string room;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The one option without a value, so it has to be handled before the check below, which
        // takes the next argument as the value of whatever option came before it.
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(a + " needs a value");
        std::string v = argv[++i];
        long n = 0;
        if (a == "--host") {
            // Port 0 is allowed and lets the system pick a free one; the listening event further
            // down reports the port really bound.
            if (!ParseNumber(v, 0, 65535, n)) return Usage("--host needs a UDP port");
            o.port = static_cast<uint16_t>(n);
            o.plan.mode = net::ConnectPlan::Mode::Host;
            modeSet = true;
        } else if (a == "--join") {
            auto addr = net::ParseAddress(v);
            if (!addr) return Usage("--join needs HOST:PORT");
            o.plan.mode = net::ConnectPlan::Mode::Join;
            o.plan.address = *addr;
            modeSet = true;
        } else if (a == "--lobby") {
            auto addr = net::ParseLobbyUrl(v);
            if (!addr) return Usage("--lobby needs udp://HOST:PORT");
            o.plan.lobby = *addr;
        } else if (a == "--room") {
            room = v;
        } else if (a == "--bind") {
            o.bind = v;
        } else if (a == "--net-sim") {
            std::string error;
            auto c = net::ParseNetConditions(v, &error);
            if (!c) return Usage(error);
            o.conditions = *c;
        } else if (a == "--input-delay") {
            // For "auto" the number is never parsed, and the stored -1 keeps it apart from an
            // explicit delay of 0.
            if (v != "auto" && !ParseNumber(v, 0, 3, n)) return Usage("--input-delay is auto or 0-3");
            o.inputDelay = v == "auto" ? -1 : static_cast<int>(n);
        } else if (a == "--seed" || a == "--script" || a == "--data-id") {
            // The upper limit stays below 4294967295, so the casts to uint32_t lose nothing.
            if (!ParseNumber(v, 0, 4000000000L, n)) return Usage(a + " needs a number");
            if (a == "--seed")
                o.seed = static_cast<uint32_t>(n);
            else if (a == "--script")
                o.script = static_cast<uint32_t>(n);
            else
                o.dataId = static_cast<uint64_t>(n);
        } else if (a == "--drift-at") {
            if (!ParseNumber(v, 0, 100000, n)) return Usage("--drift-at needs a frame");
            o.driftAt = static_cast<int>(n);
        } else if (a == "--frame-ms") {
            if (!ParseNumber(v, 1, 200, n)) return Usage("--frame-ms must be 1-200");
            o.frameMs = static_cast<int>(n);
        } else if (a == "--relay") {
            if (v != "auto" && v != "always") return Usage("--relay is auto or always");
            o.plan.relayOnly = v == "always";
        } else if (a == "--record") {
            o.record = v;
        } else if (a == "--code-file") {
            o.codeFile = v;
        } else if (a == "--replay") {
            o.replay = v;
        } else {
            return Usage("unknown option " + a);
        }
    }
    // Comes before the checks on mode, so a replay needs no host, join or lobby option and opens
    // no socket.
    if (!o.replay.empty()) return Replay(o.replay);
    // Worked out after the loop so that --room and --lobby may come in either order. A room also
    // replaces the mode set by an earlier --host or --join.
    if (!room.empty()) {
        if (!o.plan.lobby.Valid()) return Usage("--room needs --lobby");
        if (room == "new") {
            o.plan.mode = net::ConnectPlan::Mode::LobbyCreate;
        } else {
            auto code = net::NormalizeRoomCode(room);
            if (!code) return Usage("a room code is 6 letters and digits");
            o.plan.mode = net::ConnectPlan::Mode::LobbyJoin;
            o.plan.code = *code;
        }
        modeSet = true;
    }
    if (!modeSet) return Usage("say --host, --join or --lobby with --room");

    net::UdpTransport socket(o.port, o.bind);
    if (!socket.Open()) {
        std::fprintf(stderr, "skyclash-netcheck: %s\n", socket.Error().c_str());
        return 1;
    }
    net::SteadyClock clock;
    std::unique_ptr<net::SimulatedTransport> sim;
    net::DatagramTransport* transport = &socket;
    if (o.conditions.Any()) {
        // The simulator wraps the socket and everything above it talks to the wrapper. It is
        // declared before the connector, so it is destroyed after it. The random seed makes losses
        // and jitter differ from run to run.
        sim = std::make_unique<net::SimulatedTransport>(socket, o.conditions, clock, std::random_device{}(),
                                                        true);
        transport = sim.get();
    }
    const bool host =
        o.plan.mode == net::ConnectPlan::Mode::Host || o.plan.mode == net::ConnectPlan::Mode::LobbyCreate;
    net::LinkConfig link;
    const std::string build = "skyclash-netcheck 1";
    // Every copy of this tool hashes the same text and so has the same build id; --data-id is the
    // part a test can make differ between the two sides.
    link.buildId = net::Fnv1a64({reinterpret_cast<const uint8_t*>(build.data()), build.size()});
    link.dataId = o.dataId;
    // Only the host offers a seed, lowest byte first: 0x01020304 is sent as 04 03 02 01. The
    // joiner puts it together again in the same order below.
    if (host)
        link.setup = {static_cast<uint8_t>(o.seed), static_cast<uint8_t>(o.seed >> 8),
                      static_cast<uint8_t>(o.seed >> 16), static_cast<uint8_t>(o.seed >> 24)};
    net::Connector connector(*transport, clock, link, o.plan);
    // The body must already be valid JSON members, as it is pasted in unchanged. The flush matters
    // when a test reads through a pipe, where the line would otherwise sit in the buffer. --quiet
    // silences these events but not the final result line.
    auto event = [&](const std::string& body) {
        if (!o.quiet) std::printf("{\"type\":\"net\",%s}\n", body.c_str());
        std::fflush(stdout);
    };
    if (host && o.plan.mode == net::ConnectPlan::Mode::Host)
        event("\"event\":\"listening\",\"port\":" + std::to_string(socket.LocalPort()));

    const uint64_t connectStart = clock.NowMs();
    bool codeShown = false;
    // Working is the one state worth waiting in; success, failure or 30 seconds without either
    // ends the loop, and the check after it tells them apart.
    while (connector.GetState() == net::Connector::State::Working && clock.NowMs() - connectStart < 30000) {
        connector.Poll();
        if (!codeShown && !connector.RoomCode().empty()) {
            codeShown = true;
            event("\"event\":\"room\",\"code\":\"" + connector.RoomCode() + "\"");
            if (!o.codeFile.empty()) {
                // Written under a temporary name and then renamed, so a test waiting for the file
                // does not read half a code. The unnamed stream closes at the end of its
                // statement, before the rename.
                std::ofstream(o.codeFile + ".tmp") << connector.RoomCode() << "\n";
                std::rename((o.codeFile + ".tmp").c_str(), o.codeFile.c_str());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (connector.GetState() != net::Connector::State::Connected) {
        std::fprintf(stderr, "skyclash-netcheck: %s\n",
                     connector.GetState() == net::Connector::State::Failed ? connector.Status().c_str()
                                                                           : "no opponent within 30 s");
        return 4;
    }
    net::PeerLink& peer = connector.Link();
    // A moment of pings so the input delay can follow the round trip.
    for (uint64_t t0 = clock.NowMs();
         clock.NowMs() - t0 < 500 && peer.State() == net::LinkState::Connected;) {
        peer.Poll();
        connector.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both sides must start from one seed, so the joiner takes the host's when the setup has
    // exactly four bytes and otherwise keeps its own. The top byte is cast before its shift
    // because a plain int would run into the sign bit.
    uint32_t seed = o.seed;
    if (!host && peer.PeerSetup().size() == 4)
        seed = peer.PeerSetup()[0] | peer.PeerSetup()[1] << 8 | peer.PeerSetup()[2] << 16 |
               static_cast<uint32_t>(peer.PeerSetup()[3]) << 24;
    net::SessionConfig cfg;
    // The host is always player 0 here and the joiner player 1, so the two sides never claim the
    // same fighter; the result line prints them as 1 and 2.
    cfg.localPlayer = host ? 0 : 1;
    cfg.frameMs = o.frameMs;
    cfg.inputMask = net::kToyAll;
    // An explicit delay wins, 0 included. Otherwise it comes from the round trip measured during
    // the pings above, and it stays fixed for the whole fight.
    cfg.inputDelay = o.inputDelay >= 0 ? o.inputDelay : net::InputDelayForRtt(peer.RttMs(), o.frameMs);
    event("\"event\":\"connected\",\"peer\":\"" + peer.Peer().ToString() +
          "\",\"relayed\":" + (connector.Relayed() ? "true" : "false") +
          ",\"ping\":" + std::to_string(peer.RttMs()) + ",\"delay\":" + std::to_string(cfg.inputDelay));
    DriftingFight fight(seed, o.driftAt);
    net::RollbackSession session(fight, peer, cfg);

    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    auto next = start;
    double sumUs = 0, maxUs = 0;
    uint64_t lastReport = clock.NowMs(), endedAt = 0;
    const uint32_t scriptSeed = o.script ? o.script : (host ? 11u : 22u);
    while (Steady::now() - start < std::chrono::seconds(180)) {
        // Sleeps until a fixed schedule and not for a fixed time, so the cost of a tick does not
        // add up: with 33 ms frames and a 5 ms tick the sleep is about 28 ms. After a slow tick
        // the following sleeps shrink until the schedule is met again.
        std::this_thread::sleep_until(next);
        next += std::chrono::milliseconds(o.frameMs);
        auto t0 = Steady::now();
        // Asks the script for the frame on which the input will count: at frame 100 with a delay
        // of 2 that is frame 102. If a step does not advance the session, the next tick asks for
        // the same script frame again.
        session.Step(net::ToyScriptInput(scriptSeed, cfg.localPlayer, session.Frame() + cfg.inputDelay));
        double us = std::chrono::duration<double, std::micro>(Steady::now() - t0).count();
        sumUs += us;
        maxUs = std::max(maxUs, us);
        connector.Poll();
        const auto& st = session.Stats();
        if (clock.NowMs() - lastReport >= 1000) {
            lastReport = clock.NowMs();
            event("\"event\":\"status\",\"frame\":" + std::to_string(session.Frame()) + ",\"ping\":" +
                  std::to_string(peer.RttMs()) + ",\"delay\":" + std::to_string(cfg.inputDelay) +
                  ",\"rollbacks\":" + std::to_string(st.rollbacks) +
                  ",\"stalls\":" + std::to_string(st.stalls));
        }
        // Keeps stepping after the end, because the other side may still lack the last inputs. It
        // leaves once the peer has everything, or after 3 seconds if that never shows.
        if (session.State() == net::SessionState::Ended) {
            if (endedAt == 0) endedAt = clock.NowMs();
            if (session.PeerHasEverything() || clock.NowMs() - endedAt > 3000) break;
        } else if (session.State() != net::SessionState::Running) {
            break;
        }
    }
    const double wallMs = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    // Saves the confirmed inputs under the seed the fight really used, which for a joiner is the
    // host's, so recordings from both sides can be replayed and compared.
    if (!o.record.empty()) {
        std::ofstream out(o.record);
        out << "# skyclash-netcheck recording seed=" << seed << "\n";
        for (const auto& in : session.ConfirmedInputs())
            out << in[0] << " " << in[1] << "\n";
    }
    const auto& st = session.Stats();
    int code = 0;
    std::string result = "ko";
    if (session.State() == net::SessionState::Desynced) {
        result = "desync";
        code = 3;
        std::fprintf(stderr, "skyclash-netcheck: %s\n", session.Problem().c_str());
        event("\"event\":\"desync\",\"frame\":" + std::to_string(session.Desync().frame) + ",\"message\":\"" +
              session.Problem() + "\"");
    } else if (session.State() != net::SessionState::Ended) {
        // The loop leaves a running session only when its 180 seconds are over, so Running here
        // means a timeout; what remains is counted as a lost connection.
        result = session.State() == net::SessionState::Running ? "timeout" : "disconnected";
        code = 4;
        std::fprintf(stderr, "skyclash-netcheck: %s\n", session.Problem().c_str());
        event("\"event\":\"disconnect\",\"message\":\"" + session.Problem() + "\"");
    } else {
        peer.Close(net::ByeReason::Finished);
    }
    connector.Finish();
    // Without an agreed end frame, as after a desync or a lost link, the frame reached so far is
    // reported.
    int frames = session.EndFrame().value_or(session.Frame());
    std::ostringstream j;
    // The averages are guarded against zero frames or ticks, since a division by zero would print
    // something that is not valid JSON.
    j << "{\"type\":\"result\",\"result\":\"" << result << "\",\"player\":" << cfg.localPlayer + 1
      << ",\"endFrame\":" << frames << ",\"stateHash\":\"" << Hex(fight.Hash())
      << "\",\"winner\":" << fight.State().winner << ",\"ping\":" << peer.RttMs()
      << ",\"delay\":" << cfg.inputDelay << ",\"relayed\":" << (connector.Relayed() ? "true" : "false")
      << ",\"rollbacks\":" << st.rollbacks << ",\"rollbackFrames\":" << st.rollbackFrames
      << ",\"maxRollback\":" << st.maxRollbackFrames << ",\"stalls\":" << st.stalls
      << ",\"syncWaits\":" << st.syncWaits << ",\"ticks\":" << st.ticks
      << ",\"wallMsPerFrame\":" << (frames > 0 ? wallMs / frames : 0)
      << ",\"meanTickUs\":" << (st.ticks ? sumUs / static_cast<double>(st.ticks) : 0)
      << ",\"maxTickUs\":" << maxUs << "}";
    std::printf("%s\n", j.str().c_str());
    return code;
}
