/*
 * Runs the link between two games over datagrams that may be lost, repeated or come from
 * strangers. The host listens and the guest repeats HELLO until an ACCEPT brings the session id;
 * from then on pings measure the round trip and show that the other side is alive. Everything is
 * driven by Poll, which handles what has arrived and then checks the timers, so it must be called
 * regularly. Fight messages are only queued here, for the caller to take and decode.
 */
#include "net/PeerLink.h"

#include <random>

namespace net {

namespace {
// Zero is redrawn because it means no session in a header: HELLO is sent with it, and an ACCEPT
// carrying it is ignored.
uint32_t RandomNonZero() {
    std::random_device rd;
    uint32_t v = 0;
    while (v == 0)
        v = rd();
    return v;
}

constexpr int kHelloEveryMs = 200;
constexpr int kPingEveryMs = 200;

const char* RejectText(RejectReason r) {
    switch (r) {
    case RejectReason::Protocol:
    case RejectReason::Build:
        return "The other player's game is a different version: both need the same version to play online.";
    case RejectReason::Data:
        return "The other player's game has different fight data: both need the same game data to play "
               "online.";
    case RejectReason::Busy:
        return "The other player is already in a fight.";
    }
    return "The other player refused the connection.";
}
} // namespace

PeerLink::PeerLink(DatagramTransport& transport, const Clock& clock, LinkConfig config)
    : transport_(transport), clock_(clock), config_(std::move(config)) {}

void PeerLink::Listen() {
    host_ = true;
    state_ = LinkState::Listening;
    startedMs_ = clock_.NowMs();
}

void PeerLink::Connect(const PeerAddress& host) {
    host_ = false;
    peer_ = host;
    nonce_ = RandomNonZero();
    state_ = LinkState::Connecting;
    startedMs_ = clock_.NowMs();
    // Zero marks that no HELLO has gone out, so the next Poll sends the first one without waiting
    // for the interval.
    lastHelloMs_ = 0;
}

void PeerLink::Poll() {
    // The cap keeps a flood of datagrams from holding up the frame; what is left waits for the
    // next Poll.
    for (int i = 0; i < 512; ++i) {
        auto d = transport_.Receive();
        if (!d) break;
        Handle(*d);
    }
    // The time is read after the datagrams are handled. An earlier reading could be smaller than
    // the lastHeardMs_ they set, and the unsigned subtraction below would wrap to a huge silence
    // and end the link.
    uint64_t now = clock_.NowMs();
    if (state_ == LinkState::Connecting) {
        if (now - startedMs_ > static_cast<uint64_t>(config_.connectTimeoutMs)) {
            state_ = LinkState::TimedOut;
            problem_ = "No answer from " + peer_.ToString() + ".";
        } else if (lastHelloMs_ == 0 || now - lastHelloMs_ >= kHelloEveryMs) {
            lastHelloMs_ = now;
            Hello h;
            h.buildId = config_.buildId;
            h.dataId = config_.dataId;
            h.nonce = nonce_;
            h.setup = config_.setup;
            transport_.Send(peer_, Encode(0, h));
        }
    } else if (state_ == LinkState::Connected) {
        if (now - lastHeardMs_ > static_cast<uint64_t>(config_.timeoutMs)) {
            state_ = LinkState::Lost;
            problem_ = "The connection to the other player was lost.";
        } else if (now - lastPingMs_ >= kPingEveryMs) {
            SendPing();
        }
    }
}

void PeerLink::SendPing() {
    lastPingMs_ = clock_.NowMs();
    transport_.Send(peer_, EncodePing(session_, MsgType::Ping, static_cast<uint32_t>(lastPingMs_)));
}

// Stamps are the low 32 bits of the clock, and unsigned subtraction stays right when they wrap: a
// stamp 16 before the wrap read at 5 after it gives 21 ms. The first sample is taken whole, later
// ones count one eighth: 80 followed by 160 gives 70 + 20 = 90.
void PeerLink::Sample(uint32_t stamp) {
    uint32_t now = static_cast<uint32_t>(clock_.NowMs());
    uint32_t rtt = now - stamp;
    if (rtt > 10000) return; // not a stamp of ours
    srtt_ = samples_ == 0 ? rtt : srtt_ * 0.875 + rtt * 0.125;
    ++samples_;
}

void PeerLink::Handle(const Datagram& d) {
    ByteReader r(d.bytes);
    auto h = DecodeHeader(r);
    if (!h || h->type == MsgType::Punch) {
        if (!h) ++dropped_;
        return; // not ours (a lobby reply, a stray datagram), or a hole-punching probe
    }
    uint64_t now = clock_.NowMs();
    // HELLO is handled before the sender check below, because a listening host does not know its
    // peer's address until one arrives.
    if (h->type == MsgType::Hello) {
        HandleHello(d, r);
        return;
    }
    if (d.from != peer_) {
        ++dropped_;
        return;
    }
    if (state_ == LinkState::Connecting) {
        if (h->type == MsgType::Reject) {
            if (auto reason = DecodeReject(r)) {
                state_ = LinkState::Rejected;
                problem_ = RejectText(*reason);
            }
            return;
        }
        if (h->type != MsgType::Accept || h->session == 0) return;
        auto a = DecodeAccept(r);
        // The nonce ties the answer to this attempt to connect; an ACCEPT left over from an
        // earlier attempt carries another one and is dropped.
        if (!a || a->nonce != nonce_) {
            ++dropped_;
            return;
        }
        session_ = h->session;
        peerSetup_ = a->setup;
        state_ = LinkState::Connected;
        lastHeardMs_ = now;
        Sample(static_cast<uint32_t>(lastHelloMs_)); // the round trip of the HELLO just answered
        SendPing();
        return;
    }
    if (state_ != LinkState::Connected) return;
    if (h->session != session_ || !peerRate_.Allow(now)) {
        ++dropped_;
        return;
    }
    switch (h->type) {
    case MsgType::Ping:
        if (auto stamp = DecodePing(r)) {
            lastHeardMs_ = now;
            // The stamp goes back untouched, since it is a reading of the other side's clock and
            // means something only there.
            transport_.Send(peer_, EncodePing(session_, MsgType::Pong, *stamp));
        } else {
            ++dropped_;
        }
        break;
    case MsgType::Pong:
        if (auto stamp = DecodePing(r)) {
            lastHeardMs_ = now;
            Sample(*stamp);
        } else {
            ++dropped_;
        }
        break;
    case MsgType::Input:
    case MsgType::Desync:
    case MsgType::Rematch:
        // These messages count as a sign of life even when the queue is full and the message
        // itself is discarded.
        lastHeardMs_ = now;
        // The first 9 bytes are the header (magic 4, kind 1, session 4), so the queue holds just
        // the body. The header was decoded above, so at least that many bytes exist.
        if (inbox_.size() < 256)
            inbox_.push_back({h->type, std::vector<uint8_t>(d.bytes.begin() + 9, d.bytes.end())});
        break;
    case MsgType::Bye:
        if (auto reason = DecodeBye(r)) {
            peerBye_ = *reason;
            // A goodbye with Finished is noted but leaves the link connected, so messages such as
            // a rematch request can still pass.
            if (*reason != ByeReason::Finished) {
                state_ = LinkState::PeerLeft;
                problem_ = "The other player left the fight.";
            }
        }
        break;
    default:
        ++dropped_;
    }
}

void PeerLink::HandleHello(const Datagram& d, ByteReader& r) {
    if (!host_) return;
    uint64_t now = clock_.NowMs();
    auto hello = DecodeHello(r);
    if (!hello) {
        ++dropped_;
        return;
    }
    if (state_ == LinkState::Connected) {
        // The same address and nonce mean the guest is still repeating its HELLO. It gets the same
        // session again; a new one would split the two sides.
        if (d.from == peer_ && hello->nonce == nonce_) {
            Accept a{nonce_, config_.setup}; // our ACCEPT was lost: say it again
            transport_.Send(peer_, Encode(session_, a));
        } else if (strangerRate_.Allow(now)) {
            transport_.Send(d.from, EncodeReject(RejectReason::Busy));
        }
        return;
    }
    if (state_ != LinkState::Listening) return;
    if (!strangerRate_.Allow(now)) {
        ++dropped_;
        return;
    }
    std::optional<RejectReason> refuse;
    if (hello->protocol != kProtocolVersion)
        refuse = RejectReason::Protocol;
    else if (hello->buildId != config_.buildId)
        refuse = RejectReason::Build;
    else if (hello->dataId != config_.dataId)
        refuse = RejectReason::Data;
    // After a refusal the host stays listening, so another player can still join; the text kept
    // here is cleared once someone is accepted.
    if (refuse) {
        transport_.Send(d.from, EncodeReject(*refuse));
        problem_ = std::string("Refused a player from ") + d.from.ToString() + ": " + RejectText(*refuse);
        return;
    }
    peer_ = d.from;
    // The host keeps the guest's nonce, both to echo it in ACCEPT and to recognise a repeated
    // HELLO later.
    nonce_ = hello->nonce;
    session_ = RandomNonZero();
    peerSetup_ = hello->setup;
    state_ = LinkState::Connected;
    lastHeardMs_ = now;
    problem_.clear();
    Accept a{nonce_, config_.setup};
    transport_.Send(peer_, Encode(session_, a));
    SendPing();
}

// The goodbye is sent three times because it is not acknowledged and a datagram may be lost. A
// link that already ended, by timeout or refusal for example, keeps its state, so the reason stays
// readable.
void PeerLink::Close(ByeReason reason) {
    if (state_ == LinkState::Connected)
        for (int i = 0; i < 3; ++i)
            transport_.Send(peer_, EncodeBye(session_, reason));
    if (state_ == LinkState::Connected || state_ == LinkState::Listening || state_ == LinkState::Connecting)
        state_ = LinkState::Closed;
}

bool PeerLink::SendGame(const std::vector<uint8_t>& datagram) {
    return state_ == LinkState::Connected && transport_.Send(peer_, datagram);
}

// Hands out messages oldest first. It does not look at the link's state, so those queued before
// the link ended can still be read.
std::optional<GameMessage> PeerLink::NextGameMessage() {
    if (inbox_.empty()) return std::nullopt;
    GameMessage m = std::move(inbox_.front());
    inbox_.pop_front();
    return m;
}

} // namespace net
