// ONLINE: make a room and wait for the other player (its code shown big), or join one by its code,
// typed on the keyboard or picked on the on-screen keys with a pad or by touch. It talks to the
// lobby named by "lobbyUrl" in settings.json; without one it says how to set it. Each player
// fights with the fighter last chosen in the menus; the host's last stage is played. Once the two
// games are connected, both enter the same battle and the online fight takes over the frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "screens/View.h"

namespace sky {
class Text;
class TextInput;
class Node;
class Button;
} // namespace sky

class OnlineView : public View {
public:
    void Setup(ViewParamsPtr params) override;
    void WalkedIn() override;
    void WalkedOut() override;
    void Update() override;
    bool OnBackKey() override;

    void OnCreate();
    void OnJoin();
    void OnBack();
    void OnCancel();
    void OnKeyChar(int index);
    void OnJoinGo();
    void OnJoinBack();
    // After an online fight: ask for another one, or leave the match.
    void OnRematch();
    void OnLeave();
    void BindHandlers(HandlerTable& t) override;

    // The page on screen ("home", "create", "join", "again"), and its status line (tests).
    const std::string& Page() const { return page_; }
    std::string StatusText() const;

private:
    void Show(const std::string& page);
    void Status(const std::string& s);
    void Begin(bool create, const std::string& code);
    // Connected: both games go into the battle their setups make.
    void EnterFight();
    void UpdateAgain();
    sky::Node* Find(const std::string& name) const;
    sky::TextInput* Field() const;

    std::string page_ = "home";
    std::string shownCode_;
    bool connecting_ = false;
    bool connected_ = false; // to the other player: the room is kept for the fight
    static constexpr int kPingFrames = 15;
    int connectedFrames_ = 0;
    std::vector<uint8_t> ownSetup_;
};
