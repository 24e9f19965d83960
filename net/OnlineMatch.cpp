/*
 * Keeps the process's single connection and computes the two hashes that games compare before they
 * play. Starting a match ends any earlier one, opens the UDP port, puts the network simulation in
 * front of it if asked, and builds the connector on top; only a match whose port opened becomes
 * the current one. Ending runs from the top down: the fight, the goodbye to the other side, then
 * the transports.
 */
#include "net/OnlineMatch.h"

#include "net/OnlineFight.h"
#include "net/Packets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace net {

namespace {
std::unique_ptr<OnlineMatch> g_match;
}

uint64_t BuildId(const std::string& version) {
    return Fnv1a64({reinterpret_cast<const uint8_t*>(version.data()), version.size()});
}

uint64_t FightDataId(const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* sub : {"DataTable", "CharacterInfo"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(fs::path(dataDir) / sub, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    // Directory iteration has no fixed order and the hash depends on order, so without the sort
    // equal data could give different ids.
    std::sort(files.begin(), files.end());
    uint64_t h = Fnv1a64({});
    for (const auto& f : files) {
        // The name is taken relative to the data folder and with forward slashes, so the install
        // path does not change the id, while renaming a file does.
        std::string name = f.lexically_relative(dataDir).generic_string();
        h = Fnv1a64({reinterpret_cast<const uint8_t*>(name.data()), name.size()}, h);
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        h = Fnv1a64(bytes, h);
    }
    return h;
}

OnlineMatch* OnlineMatch::Start(const ConnectPlan& plan, const LinkConfig& link, uint16_t port,
                                const NetConditions& conditions, std::string* error) {
    End();
    std::unique_ptr<OnlineMatch> m(new OnlineMatch());
    m->socket_ = std::make_unique<UdpTransport>(port);
    if (!m->socket_->Open()) {
        if (error) *error = m->socket_->Error();
        return nullptr;
    }
    DatagramTransport* t = m->socket_.get();
    if (conditions.Any()) {
        m->sim_ = std::make_unique<SimulatedTransport>(*m->socket_, conditions, m->clock_,
                                                       std::random_device{}(), true);
        t = m->sim_.get();
    }
    m->connector_ = std::make_unique<Connector>(*t, m->clock_, link, plan);
    g_match = std::move(m);
    return g_match.get();
}

OnlineMatch* OnlineMatch::Current() {
    return g_match.get();
}

void OnlineMatch::End() {
    // The fight played over the connection goes first: it must never outlive it.
    OnlineFight::Stop();
    if (!g_match) return;
    // The goodbye goes out through the match's own socket, so it has to come before the reset that
    // destroys it.
    g_match->connector_->Link().Close(ByeReason::Quit);
    g_match->connector_->Finish();
    g_match.reset();
}

} // namespace net
