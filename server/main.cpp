// skyclash-lobby: pairs players by room code and relays fights that cannot go direct. Run as many
// as needed against one Redis; see docs/netplay.md.
#include "net/Transport.h"
#include "net/UdpTransport.h"
#include "server/Lobby.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The handler only sets this flag, since little else is allowed inside a signal handler; the main
// loop sees it and returns normally, so destructors run.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// A null reason means help was asked for and exits with 0; a reason is printed first and gives 2.
int Usage(const char* why) {
    if (why) std::fprintf(stderr, "skyclash-lobby: %s\n", why);
    std::fprintf(stderr,
                 "usage: skyclash-lobby [--listen IP:PORT] [--public IP:PORT] [--redis unix:PATH|HOST:PORT]\n"
                 "                      [--room-ttl SECONDS]\n"
                 "  --listen    UDP address to serve (default 0.0.0.0:7700; port 0 picks a free one)\n"
                 "  --public    address games reach this process at, handed out for relaying\n"
                 "              (default: the listen address; needed when listening on 0.0.0.0)\n"
                 "  --redis     the Redis every lobby process shares (default 127.0.0.1:6379)\n"
                 "  --room-ttl  seconds an unjoined room lives after the host's last word (default 120)\n");
    return why ? 2 : 0;
}
} // namespace

int main(int argc, char** argv) {
    std::string listen = "0.0.0.0:7700", publicText, redisWhere = "127.0.0.1:6379";
    lobby::LobbyConfig config;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i forward only when another argument exists, and gives null otherwise.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") return Usage(nullptr);
        // Unknown names are refused before a value is taken, which is why the last else below can
        // only be --room-ttl.
        if (a != "--listen" && a != "--public" && a != "--redis" && a != "--room-ttl")
            return Usage(("unknown option " + a).c_str());
        if (!(v = value())) return Usage((a + " needs a value").c_str());
        if (a == "--listen")
            listen = v;
        else if (a == "--public")
            publicText = v;
        else if (a == "--redis")
            redisWhere = v;
        else {
            // atoi gives 0 for text that is no number, and the lower limit of 10 then refuses it.
            int ttl = std::atoi(v);
            if (ttl < 10 || ttl > 86400) return Usage("--room-ttl must be 10-86400 seconds");
            config.waitingTtlSeconds = ttl;
        }
    }
    auto colon = listen.rfind(':');
    if (colon == std::string::npos) return Usage("--listen needs IP:PORT");
    std::string ip = listen.substr(0, colon);
    int port = std::atoi(listen.c_str() + colon + 1);
    if (port < 0 || port > 65535) return Usage("--listen port must be 0-65535");
    net::UdpTransport socket(static_cast<uint16_t>(port), ip);
    if (!socket.Open()) {
        std::fprintf(stderr, "skyclash-lobby: %s\n", socket.Error().c_str());
        return 1;
    }
    // Uses the port really bound, which differs from the one asked for when that was 0.
    std::string bound = ip + ":" + std::to_string(socket.LocalPort());
    auto pub = net::ParseAddress(publicText.empty() ? bound : publicText);
    if (!pub || pub->ip == 0) return Usage("give --public IP:PORT, the address games reach this lobby at");
    config.publicAddress = *pub;

    lobby::Redis redis(redisWhere);
    // Only a warning: the lobby starts anyway, and the connection is tried again when it is next
    // needed.
    if (!redis.Ready())
        std::fprintf(stderr, "skyclash-lobby: %s (trying again on each request)\n", redis.Error().c_str());
    lobby::Lobby lobbyServer(redis, config);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("skyclash-lobby: listening on %s (public %s, redis %s)\n", bound.c_str(),
                pub->ToString().c_str(), redisWhere.c_str());
    std::fflush(stdout);
    net::SteadyClock clock;
    std::string lastError;
    while (!g_stop) {
        // The wait has a limit so that g_stop is looked at even when no datagram comes.
        socket.WaitReadable(200);
        // At most 256 datagrams are handled per round, so steady traffic cannot keep the loop from
        // its error report and stop check.
        for (int i = 0; i < 256; ++i) {
            auto d = socket.Receive();
            if (!d) break;
            for (const auto& o : lobbyServer.Handle(d->from, d->bytes, clock.NowMs()))
                socket.Send(o.to, o.bytes);
        }
        // Reports an error when its text changes, not once per request. A cleared error is
        // remembered too, so the same failure is printed again if it returns.
        if (lobbyServer.LastError() != lastError) {
            lastError = lobbyServer.LastError();
            if (!lastError.empty()) std::fprintf(stderr, "skyclash-lobby: %s\n", lastError.c_str());
        }
    }
    return 0;
}
