/*
 * Talks to a lobby over the same socket the game uses, to make or join a room, learn the other
 * player's address and obtain a relay. LobbyTransport splits what arrives into a game queue and a
 * lobby queue, and wraps game datagrams sent to the relay, so the link above treats the relay as
 * an ordinary peer. LobbyClient moves through its states on replies taken from the lobby queue,
 * and Poll must keep running because it also resends unanswered requests and detects a silent
 * lobby.
 */
#include "net/LobbyClient.h"

#include <random>

namespace net {

std::optional<PeerAddress> ParseLobbyUrl(const std::string& url) {
    std::string rest = url;
    if (rest.rfind("udp://", 0) == 0) rest = rest.substr(6);
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.empty() || rest.find('/') != std::string::npos) return std::nullopt;
    if (rest.find(':') == std::string::npos) rest += ":" + std::to_string(kDefaultLobbyPort);
    return ParseAddress(rest);
}

void LobbyTransport::SetRelay(const PeerAddress& relay, const std::string& code, uint64_t token) {
    relay_ = relay;
    code_ = code;
    token_ = token;
}

bool LobbyTransport::Send(const PeerAddress& to, std::span<const uint8_t> bytes) {
    // Until SetRelay has given a valid address, everything goes out unwrapped.
    if (!relay_.Valid() || to != relay_) return inner_.Send(to, bytes);
    if (bytes.size() > kMaxRelayPayload) return false;
    LobbyMessage m;
    m.type = LobbyMsg::Relay;
    m.code = code_;
    m.token = token_;
    m.payload.assign(bytes.begin(), bytes.end());
    return inner_.Send(relay_, EncodeLobby(m));
}

bool LobbyTransport::SendLobby(const PeerAddress& to, const LobbyMessage& m) {
    return inner_.Send(to, EncodeLobby(m));
}

void LobbyTransport::Pump() {
    // The cap bounds the work of one call under a flood; the rest waits in the socket for the next
    // call. Full queues drop new arrivals.
    for (int i = 0; i < 512; ++i) {
        auto d = inner_.Receive();
        if (!d) return;
        ByteReader r(d->bytes);
        if (r.U32() != kLobbyMagic) {
            if (game_.size() < 512) game_.push_back(std::move(*d));
            continue;
        }
        auto m = DecodeLobby(d->bytes);
        if (!m) continue;
        if (m->type == LobbyMsg::Relayed) {
            // Only the known relay may deliver relayed payloads. They are queued unwrapped under
            // the relay's address, so replies to that sender pass through Send and are wrapped
            // again.
            if (relay_.Valid() && d->from == relay_ && game_.size() < 512)
                game_.push_back({relay_, std::move(m->payload)});
        } else if (lobby_.size() < 64) {
            lobby_.push_back({d->from, std::move(*m)});
        }
    }
}

std::optional<Datagram> LobbyTransport::Receive() {
    // Either reader may pump, so each call can also fill the other's queue, and nothing is lost
    // whichever runs first.
    Pump();
    if (game_.empty()) return std::nullopt;
    Datagram d = std::move(game_.front());
    game_.pop_front();
    return d;
}

std::optional<LobbyTransport::FromLobby> LobbyTransport::NextLobbyMessage() {
    Pump();
    if (lobby_.empty()) return std::nullopt;
    FromLobby m = std::move(lobby_.front());
    lobby_.pop_front();
    return m;
}

LobbyClient::LobbyClient(LobbyTransport& transport, const Clock& clock, PeerAddress lobby)
    : transport_(transport), clock_(clock), lobby_(lobby) {}

void LobbyClient::Send(LobbyMsg type) {
    LobbyMessage m;
    m.type = type;
    m.request = request_;
    m.code = code_;
    m.token = token_;
    transport_.SendLobby(lobby_, m);
    sentMs_ = clock_.NowMs();
}

void LobbyClient::Create() {
    host_ = true;
    state_ = State::Creating;
    // The random number ties replies to this attempt. Resends keep it, so a late answer to an
    // earlier copy still counts.
    request_ = std::random_device{}();
    startedMs_ = heardMs_ = clock_.NowMs();
    Send(LobbyMsg::Create);
}

void LobbyClient::Join(const std::string& code) {
    host_ = false;
    state_ = State::Joining;
    code_ = code;
    request_ = std::random_device{}();
    startedMs_ = heardMs_ = clock_.NowMs();
    Send(LobbyMsg::Join);
}

void LobbyClient::RequestRelay() {
    // The wish is remembered even when it is too early to ask; Poll sends the request once a peer
    // is matched.
    wantRelay_ = true;
    if (!transport_.Relay().Valid() && (state_ == State::Matched || state_ == State::Waiting))
        Send(LobbyMsg::RelayRequest);
}

void LobbyClient::Leave() {
    // Without a code and token the lobby gave no room to hand back, so nothing is sent.
    if (!code_.empty() && token_ != 0) Send(LobbyMsg::Leave);
    state_ = State::Idle;
}

void LobbyClient::Poll() {
    uint64_t now = clock_.NowMs();
    while (auto in = transport_.NextLobbyMessage()) {
        const LobbyMessage& m = in->message;
        if (in->from != lobby_ || m.request != request_) continue; // a stale or foreign reply
        // Only accepted replies push back the silence limit; strangers' messages cannot keep a
        // dead lobby looking alive.
        heardMs_ = now;
        switch (m.type) {
        case LobbyMsg::Room:
            if (state_ == State::Creating) {
                code_ = m.code;
                token_ = m.token;
                state_ = State::Waiting;
            }
            break;
        case LobbyMsg::Peer:
            // A waiting host already knows its room and checks the code, while a guest takes code
            // and token from this reply. Repeats arrive in Matched and are ignored.
            if ((state_ == State::Waiting && m.code == code_) || state_ == State::Joining) {
                code_ = m.code;
                token_ = m.token;
                peer_ = m.address;
                state_ = State::Matched;
                if (wantRelay_) Send(LobbyMsg::RelayRequest);
            }
            break;
        case LobbyMsg::RelayAt:
            // The first valid relay address stays; answers to resent requests do not replace it.
            if (!transport_.Relay().Valid() && m.address.Valid())
                transport_.SetRelay(m.address, code_, token_);
            break;
        case LobbyMsg::Error:
            // An error that comes after the match no longer undoes it.
            if (state_ == State::Creating || state_ == State::Joining || state_ == State::Waiting) {
                state_ = State::Failed;
                problem_ = LobbyErrorText(m.error);
            }
            break;
        default:
            break;
        }
    }
    // A matched client expects an answer only while it still wants a relay address, so silence
    // afterwards is no failure.
    bool busy = state_ == State::Creating || state_ == State::Joining || state_ == State::Waiting ||
                (wantRelay_ && !transport_.Relay().Valid() && state_ == State::Matched);
    // Last heard at 1000 ms, the lobby is given up from 9001 ms on.
    if (busy && now - heardMs_ > 8000) {
        state_ = State::Failed;
        problem_ = "The lobby at " + lobby_.ToString() + " does not answer.";
        return;
    }
    // Requests travel as datagrams that may be lost, so each state repeats its own. Send restarts
    // the interval by setting sentMs_.
    if (state_ == State::Creating && now - sentMs_ >= 500)
        Send(LobbyMsg::Create);
    else if (state_ == State::Joining && now - sentMs_ >= 500)
        Send(LobbyMsg::Join);
    else if (state_ == State::Waiting && now - sentMs_ >= 1000)
        Send(LobbyMsg::Wait);
    else if (state_ == State::Matched && wantRelay_ && !transport_.Relay().Valid() && now - sentMs_ >= 500)
        Send(LobbyMsg::RelayRequest);
    // The relay learns this side's address from these (and a NAT keeps the way open).
    if (transport_.Relay().Valid() && now - relaySentMs_ >= 1000) {
        relaySentMs_ = now;
        // The empty payload still goes out wrapped with the room's code and token, since the
        // target is the relay.
        transport_.Send(transport_.Relay(), {});
    }
}

} // namespace net
