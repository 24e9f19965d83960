/*
 * Brings up a link to the other player, either straight to a known address or with a lobby's help.
 * The constructor starts the link, the lobby client or both, as the plan's mode asks. Poll then
 * runs the lobby before the link, because the lobby's progress decides where a guest's link
 * connects. Both share one LobbyTransport, which sorts incoming datagrams between them. state_
 * leaves Working once, for Connected or Failed, and stays there.
 */
#include "net/Connector.h"

namespace net {

// transport_ must stay declared before link_, since members are built in declaration order and
// link_ is given transport_.
Connector::Connector(DatagramTransport& socket, const Clock& clock, LinkConfig link, ConnectPlan plan)
    : clock_(clock), plan_(std::move(plan)), transport_(socket), link_(transport_, clock, std::move(link)) {
    switch (plan_.mode) {
    case ConnectPlan::Mode::Host:
        link_.Listen();
        linkStarted_ = true;
        break;
    case ConnectPlan::Mode::Join:
        link_.Connect(plan_.address);
        linkStarted_ = true;
        break;
    case ConnectPlan::Mode::LobbyCreate:
        lobby_ = std::make_unique<LobbyClient>(transport_, clock, plan_.lobby);
        lobby_->Create();
        link_.Listen(); // the guest's greeting may come straight or through the relay
        linkStarted_ = true;
        break;
    case ConnectPlan::Mode::LobbyJoin:
        lobby_ = std::make_unique<LobbyClient>(transport_, clock, plan_.lobby);
        // The link is not started here: the guest has no address to greet until the lobby reports
        // a match.
        lobby_->Join(plan_.code);
        break;
    }
}

void Connector::Poll() {
    uint64_t now = clock_.NowMs();
    if (lobby_) {
        lobby_->Poll();
        // A lobby that fails after the link is connected does not end the connection.
        if (lobby_->GetState() == LobbyClient::State::Failed && state_ == State::Working) {
            state_ = State::Failed;
            problem_ = lobby_->Problem();
            return;
        }
        // matchedMs_ doubles as a once-only flag, zero meaning not matched yet. The relay is
        // requested at once, so its address can be ready if the direct way stays silent.
        if (lobby_->GetState() == LobbyClient::State::Matched && matchedMs_ == 0) {
            matchedMs_ = now;
            lobby_->RequestRelay();
            if (!lobby_->IsHost() && !plan_.relayOnly) {
                link_.Connect(lobby_->PeerAddr());
                linkStarted_ = true;
            }
        }
        // The host opens its side of the way to the guest: a NAT lets the guest's greeting in once
        // the host has sent something to the guest's address.
        if (lobby_->IsHost() && matchedMs_ != 0 && punches_ < 10 && now - lastPunchMs_ >= 200 &&
            state_ == State::Working) {
            lastPunchMs_ = now;
            ++punches_;
            transport_.Send(lobby_->PeerAddr(), EncodePunch());
        }
        // With a match at 1000 ms and directTryMs 2500, the relay may be tried from 3501 ms on.
        bool directFailed =
            plan_.relayOnly || (linkStarted_ && now - matchedMs_ > static_cast<uint64_t>(plan_.directTryMs));
        if (!lobby_->IsHost() && matchedMs_ != 0 && !relayed_ && directFailed &&
            link_.State() != LinkState::Connected && link_.State() != LinkState::Rejected &&
            lobby_->RelayAddress().Valid()) {
            relayed_ = true;
            link_.Connect(lobby_->RelayAddress());
            linkStarted_ = true;
        }
    }
    if (state_ != State::Working) return;
    if (linkStarted_) link_.Poll();
    switch (link_.State()) {
    case LinkState::Connected:
        state_ = State::Connected;
        // The host never picks the relay itself; it learns of it here, because relayed datagrams
        // carry the relay's address as their sender.
        if (lobby_ && link_.Peer() == lobby_->RelayAddress()) relayed_ = true;
        break;
    case LinkState::Rejected:
    case LinkState::TimedOut:
        // A timeout of the direct way is not final while a lobby could still offer its relay, but
        // a rejection is.
        if (!(lobby_ && !relayed_ && link_.State() == LinkState::TimedOut)) {
            state_ = State::Failed;
            problem_ = link_.Problem();
        }
        break;
    default:
        break;
    }
}

std::string Connector::Status() const {
    if (state_ == State::Failed) return problem_;
    if (state_ == State::Connected) return relayed_ ? "Connected through the lobby's relay." : "Connected.";
    if (lobby_) {
        switch (lobby_->GetState()) {
        case LobbyClient::State::Creating:
            return "Making a room...";
        case LobbyClient::State::Waiting:
            return "Waiting for the other player...";
        case LobbyClient::State::Joining:
            return "Looking for the room...";
        default:
            return "Connecting to the other player...";
        }
    }
    return link_.IsHost() ? "Waiting for the other player..." : "Connecting to the other player...";
}

void Connector::Finish() {
    if (lobby_) lobby_->Leave();
}

} // namespace net
