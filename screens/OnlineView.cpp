/*
 * Takes the player from a lobby into an online fight and offers a rematch afterwards, on one view
 * with four pages: home, create, join and again. The name in page_ decides which page buttons act
 * and what Update does. Begin opens the connection, Update polls it and reports its state, and
 * after a run of connected frames EnterFight hands it to the fight. connecting_ means that Update
 * does the polling; connected_ tells WalkedOut to leave the match alone. Nodes are looked up by
 * name when needed.
 */
#include "screens/OnlineView.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "battle/MatchSetup.h"
#include "boot/BootOptions.h"
#include "foundation/Settings.h"
#include "net/LobbyWire.h"
#include "net/OnlineFight.h"
#include "net/OnlineMatch.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/UI.h"
#include "screens/BaseDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {
// Setup shows this alone when no address is set, and after the rejected address when one does not
// parse.
const char* const kNoLobby =
    "Online play meets the other player through a lobby. Set \"lobbyUrl\" in settings.json (in the "
    "game's settings folder) to a lobby's address, e.g. \"udp://lobby.example.org:7700\"; "
    "docs/netplay.md says how to run your own with one command.";
} // namespace

sky::Node* OnlineView::Find(const std::string& name) const {
    return FindChildDeep(node(), name);
}

sky::TextInput* OnlineView::Field() const {
    sky::Node* n = Find("Field");
    return n ? n->GetComponent<sky::TextInput>() : nullptr;
}

void OnlineView::Setup(ViewParamsPtr) {
    // A match that is over goes; one between two fights stays for the rematch (see WalkedIn).
    const net::OnlineFight* online = net::OnlineFight::Current();
    if (!online || !online->BetweenFights()) net::OnlineMatch::End();
    // A visit starts on the home page with both flags down; WalkedIn moves on to the rematch page
    // when a fight is waiting for one.
    connecting_ = connected_ = false;
    Show("home");
    bool haveLobby = !Settings::lobbyUrl.empty() && net::ParseLobbyUrl(Settings::lobbyUrl);
    sky::Node* note = Find("Note");
    SetText(note ? note->GetComponent<sky::Text>() : nullptr,
            haveLobby                    ? "Lobby: " + Settings::lobbyUrl
            : Settings::lobbyUrl.empty() ? std::string(kNoLobby)
                                         : "\"" + Settings::lobbyUrl +
                                               "\" in settings.json is not a lobby address "
                                               "(udp://HOST:PORT). " +
                                               kNoLobby);
    if (auto* f = Field()) {
        // Typed codes read in capitals and keep to the code's letters, whatever the keyboard sends.
        f->onValueChanged = [f](const std::string& typed) {
            std::string code;
            for (char c : typed) {
                // Capitals come first because the alphabet test is made on the result: 'b' - 'a' +
                // 'A' is 'B'.
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                // strchr also matches the string's terminator, so a zero character is ruled out
                // beforehand. Characters past the code length are dropped.
                if (c != '\0' && std::strchr(net::kRoomCodeAlphabet, c) && code.size() < net::kRoomCodeLength)
                    code += c;
            }
            if (code != typed) f->text = code;
        };
    }
    // Both buttons are disabled without a usable lobby, so Begin is not normally reached with an
    // address that does not parse.
    for (const char* b : {"BtnCreate", "BtnJoin"}) {
        sky::Node* n = Find(b);
        if (auto* button = n ? n->GetComponent<sky::Button>() : nullptr) button->interactable = haveLobby;
    }
}

void OnlineView::WalkedIn() {
    FadeOut();
    // Back from an online fight: fight again, or leave.
    const net::OnlineFight* online = net::OnlineFight::Current();
    if (online && online->BetweenFights()) {
        // Setup cleared this flag; without setting it again WalkedOut would end the match that the
        // rematch needs.
        connected_ = true;
        Show("again");
        sky::Node* n = Find("LBL_RESULT");
        // Winner counts players from 1 and LocalPlayer from 0: the host is local player 0 and has
        // won when Winner is 1, the guest is 1 and has won when it is 2.
        const bool won = online->Winner() == online->LocalPlayer() + 1;
        SetText(n ? n->GetComponent<sky::Text>() : nullptr, won ? "YOU WON" : "YOU LOST");
        sky::Node* b = Find("BtnRematch");
        if (auto* button = b ? b->GetComponent<sky::Button>() : nullptr) button->interactable = true;
    }
}

// EnterFight leaves connected_ set, so the match lives on when the view gives way to the fight.
void OnlineView::WalkedOut() {
    // Leaving the screen without a fight gives the room back.
    if (!connected_) net::OnlineMatch::End();
}

// Makes one page visible and the one the handlers act on. The status is cleared last, so callers
// must write theirs after Show, not before.
void OnlineView::Show(const std::string& page) {
    page_ = page;
    SetActive(Find("Home"), page == "home");
    SetActive(Find("Create"), page == "create");
    SetActive(Find("Join"), page == "join");
    SetActive(Find("Again"), page == "again");
    if (page == "join") {
        if (auto* f = Field()) {
            f->text.clear();
            sky::UI::Focus(f); // the code can be typed at once
        }
    } else {
        sky::UI::Focus(nullptr);
    }
    Status("");
}

// Writes the same text under all three groups, so callers need not know which page is up.
void OnlineView::Status(const std::string& s) {
    for (const char* group : {"Create", "Join", "Again"}) {
        sky::Node* g = Find(group);
        sky::Node* n = g ? FindChildDeep(g, "Status") : nullptr;
        SetText(n ? n->GetComponent<sky::Text>() : nullptr, s);
    }
}

// The home page falls through to the label under Create, which Status keeps equal to the others.
std::string OnlineView::StatusText() const {
    sky::Node* g = Find(page_ == "join" ? "Join" : page_ == "again" ? "Again" : "Create");
    sky::Node* n = g ? FindChildDeep(g, "Status") : nullptr;
    auto* t = n ? n->GetComponent<sky::Text>() : nullptr;
    return t ? t->text : "";
}

// Starts a connection as the room's maker or as the one joining. connecting_ is set only when
// Start succeeds, and callers test it before writing a progress message; without that test they
// would overwrite the error shown here.
void OnlineView::Begin(bool create, const std::string& code) {
    auto lobby = net::ParseLobbyUrl(Settings::lobbyUrl);
    if (!lobby) return;
    net::ConnectPlan plan;
    plan.mode = create ? net::ConnectPlan::Mode::LobbyCreate : net::ConnectPlan::Mode::LobbyJoin;
    plan.lobby = *lobby;
    plan.code = code;
    net::LinkConfig link;
    link.buildId = net::BuildId(SKYCLASH_VERSION);
    link.dataId = net::FightDataId(sky::Assets::Root());
    // This player's fighter and stage; the host's stage and seed are the fight's.
    const MatchSetup* match = MatchSetup::I();
    // Both indices are clamped to 0..kMaxSetupIndex before encoding, so -1 goes out as 0.
    net::FightSetup own{std::clamp(match->player, 0, net::kMaxSetupIndex),
                        std::clamp(match->map, 0, net::kMaxSetupIndex), sky::EffectsRand().NextU64()};
    link.setup = net::EncodeSetup(own);
    // Kept so that EnterFight decodes the same encoded setup that was given to the link, and both
    // games work from equal values.
    ownSetup_ = link.setup;
    std::string error;
    if (!net::OnlineMatch::Start(plan, link, 0, {}, &error)) {
        Status("Cannot play online: " + error);
        return;
    }
    connecting_ = true;
}

// Does nothing for a new connection until Begin sets connecting_, and stops again once EnterFight
// clears it, because the fight then has the connection.
void OnlineView::Update() {
    if (page_ == "again") {
        UpdateAgain();
        return;
    }
    net::OnlineMatch* m = net::OnlineMatch::Current();
    if (!m || !connecting_) return;
    net::Connector& c = m->Connection();
    // Polled before the code and state are read, so this frame shows the latest.
    c.Poll();
    if (page_ == "create") {
        std::string code = c.RoomCode();
        // Acts only on a change, so the event goes out once per code, not every frame. An empty
        // code shows as dashes and sends no event.
        if (code != shownCode_) {
            shownCode_ = code;
            if (!code.empty()) sky::Events::Emit("net", {{"event", "room"}, {"code", code}});
            sky::Node* n = Find("LBL_CODE");
            SetText(n ? n->GetComponent<sky::Text>() : nullptr, code.empty() ? "------" : code);
        }
    }
    if (c.GetState() == net::Connector::State::Connected) {
        // First connected frame only: the event is sent once and the frame count starts from zero.
        if (!connected_) {
            sky::Events::Emit("net", {{"event", "connect"},
                                      {"peer", m->Link().Peer().ToString()},
                                      {"relayed", c.Relayed()},
                                      {"ping", m->Link().RttMs()}});
            connected_ = true;
            connectedFrames_ = 0;
        }
        Status("Connected to the other player (ping " + std::to_string(m->Link().RttMs()) + " ms).");
        // A moment of pings first, so the input delay follows the round trip.
        if (++connectedFrames_ == kPingFrames) EnterFight();
    } else {
        Status(c.Status());
        if (c.GetState() == net::Connector::State::Failed) {
            // The connection belongs to the match, so its message is read before End.
            sky::Events::Emit("net", {{"event", "failed"}, {"message", c.Status()}});
            connecting_ = false;
            net::OnlineMatch::End();
        }
    }
}

// Keeps the rematch page current. When the fight no longer waits for a rematch the button is
// disabled, and an empty Problem leaves the last status standing. While it waits, the player's own
// request is tested first, so that text wins when both have asked.
void OnlineView::UpdateAgain() {
    const net::OnlineFight* online = net::OnlineFight::Current();
    if (!online) return;
    if (!online->BetweenFights()) {
        // The other player left, or the connection went: the match is over.
        if (!online->Problem().empty()) Status(online->Problem());
        sky::Node* b = Find("BtnRematch");
        if (auto* button = b ? b->GetComponent<sky::Button>() : nullptr) button->interactable = false;
        return;
    }
    Status(online->RematchAsked()        ? "Waiting for the other player to press REMATCH..."
           : online->OtherAskedRematch() ? "The other player wants a rematch."
                                         : "");
}

// Turns the two exchanged setups into one battle and starts it. Both games must arrive at the same
// battle, so the shared values come from the host's setup or from a fixed host-then-guest order.
void OnlineView::EnterFight() {
    net::OnlineMatch* m = net::OnlineMatch::Current();
    sky::Engine* engine = sky::Engine::Current();
    if (!m || !engine) return;
    auto theirs = net::DecodeSetup(m->Link().PeerSetup());
    auto mine = net::DecodeSetup(ownSetup_);
    const bool host = m->Link().IsHost();
    // A setup that does not decode ends the match, and the cleared flags stop Update from polling
    // it.
    if (!theirs || !mine) {
        const std::string why = "The other player's game sent a fight setup this game cannot read.";
        Status(why);
        sky::Events::Emit("net", {{"event", "failed"}, {"message", why}});
        connecting_ = connected_ = false;
        net::OnlineMatch::End();
        return;
    }
    // The host passes (mine, theirs) and the guest (theirs, mine): the same pair in the same
    // order, so OnlineBattle gets equal input on both sides.
    const net::FightSetup& hostSetup = host ? *mine : *theirs;
    const std::string battle = net::OnlineBattle(hostSetup, host ? *theirs : *mine);
    auto request = BattleRequest::Parse(battle);
    if (!request.ok()) return;
    net::OnlineFightOptions o;
    o.localPlayer = host ? 0 : 1;
    // A headless game keeps the fight's pace on the wall clock, as a window does.
    o.paceWallClock = engine->backend() && engine->backend()->clock().followsGameTime();
    o.battle = battle;
    o.seed = hostSetup.seed;
    o.desyncFolder = engine->config().homeDir;
    sky::SeedRandomSources(o.seed); // both games draw the same from here on
    net::OnlineFight::Start(*engine, m->Connection(), o);
    connecting_ = false; // the fight keeps the connection from here
    BootOptions::battle = request.value();
    MatchSetup::I()->EnterRequestedBattle();
}

void OnlineView::OnCreate() {
    if (page_ != "home") return; // a button of another page
    Sound(MenuSoundIndex::CLICK);
    Show("create");
    // Forgets the last room's code; a new room with the same code would otherwise look unchanged
    // to Update and leave the dashes on screen.
    shownCode_.clear();
    sky::Node* n = Find("LBL_CODE");
    SetText(n ? n->GetComponent<sky::Text>() : nullptr, "------");
    Begin(true, "");
    if (connecting_) Status("Making a room...");
}

void OnlineView::OnJoin() {
    if (page_ != "home") return; // a button of another page
    Sound(MenuSoundIndex::CLICK);
    Show("join");
}

// Drops the flags together with the match, so Update does not go on polling an attempt the player
// gave up.
void OnlineView::OnCancel() {
    Sound(MenuSoundIndex::BACK);
    connecting_ = connected_ = false;
    net::OnlineMatch::End();
    Show("home");
}

void OnlineView::OnJoinBack() {
    OnCancel();
}

void OnlineView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    net::OnlineMatch::End();
    FadeThen([] { ViewManager::SwitchPrevious(); });
}

// Back depends on the page: home leaves the screen, the rematch page leaves the fight, and create
// or join return to home.
bool OnlineView::OnBackKey() {
    if (page_ == "home")
        OnBack();
    else if (page_ == "again")
        OnLeave();
    else
        OnCancel();
    return true;
}

// Asks only while the fight waits between two rounds of play; UpdateAgain shows the waiting text
// once RematchAsked is true.
void OnlineView::OnRematch() {
    Sound(MenuSoundIndex::CLICK);
    if (auto* online = net::OnlineFight::Current(); online && online->BetweenFights()) online->AskRematch();
}

void OnlineView::OnLeave() {
    Sound(MenuSoundIndex::BACK);
    // The fight is stopped before the match whose connection it uses is ended.
    net::OnlineFight::Stop();
    net::OnlineMatch::End();
    MatchSetup::I()->onlineMatch = false;
    connecting_ = connected_ = false;
    Show("home");
}

// On-screen keys edit the field only on the join page, and not while connecting, so the code on
// show stays the one being tried.
void OnlineView::OnKeyChar(int index) {
    auto* f = Field();
    if (!f || connecting_ || page_ != "join") return;
    Sound(MenuSoundIndex::CLICK);
    // sizeof counts the terminating zero, hence the - 1; this holds only while the alphabet is an
    // array, not a pointer. If it were "ABC", sizeof would be 4 and letters 3: keys 0 to 2 would
    // type and key 3 delete.
    const int letters = static_cast<int>(sizeof net::kRoomCodeAlphabet) - 1;
    if (index == letters) {
        if (!f->text.empty()) f->text.pop_back();
    } else if (index >= 0 && index < letters && f->text.size() < net::kRoomCodeLength) {
        f->text += net::kRoomCodeAlphabet[index];
    }
    Status("");
}

// Checks the code before any connection is started. The normalized form is written back, so the
// field shows exactly what Begin is given.
void OnlineView::OnJoinGo() {
    if (page_ != "join") return;
    auto* f = Field();
    auto code = net::NormalizeRoomCode(f ? f->text : "");
    if (!code) {
        Sound(MenuSoundIndex::BACK);
        Status("A room code is 6 letters and digits.");
        return;
    }
    Sound(MenuSoundIndex::CLICK);
    if (f) f->text = *code;
    // Focus is dropped so that the keyboard no longer edits the code during the search.
    sky::UI::Focus(nullptr);
    Begin(false, *code);
    if (connecting_) Status("Looking for room " + *code + "...");
}

void OnlineView::BindHandlers(HandlerTable& t) {
    t.Add("OnCreate", this, &OnlineView::OnCreate);
    t.Add("OnJoin", this, &OnlineView::OnJoin);
    t.Add("OnBack", this, &OnlineView::OnBack);
    t.Add("OnCancel", this, &OnlineView::OnCancel);
    t.Add("OnRematch", this, &OnlineView::OnRematch);
    t.Add("OnLeave", this, &OnlineView::OnLeave);
    t.Add("OnKeyChar", this, &OnlineView::OnKeyChar);
    t.Add("OnJoinGo", this, &OnlineView::OnJoinGo);
    t.Add("OnJoinBack", this, &OnlineView::OnJoinBack);
}

SKY_REGISTER_COMPONENT(OnlineView);
