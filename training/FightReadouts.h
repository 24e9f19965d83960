// The training room's read-outs, also available in any fight from the settings: an input display
// (the player's last 9 inputs with the frames each was held) and a damage panel (the last hit's
// damage and kind, the combo's hits and total damage, the dummy's state). It watches the fight
// through the event stream, so the fighters know nothing of it, and it reports each combo.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/Json.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/StateArchive.h"

class BaseCharacter;

// A run of hits on one fighter without it recovering in between.
struct ComboRecord {
    std::string victim; // "player" or "npc"
    int hits = 0;
    int damage = 0;
};

class ComboTracker {
public:
    // Frames a fighter may be out of its hit reaction before the next hit and still be in the
    // same combo: the game's chains leave a frame or two between one stun and the next hit.
    static constexpr int kGraceFrames = 6;

    ComboRecord current[2]; // [0] hits on the player, [1] hits on the opponent
    ComboRecord lastEnded[2];
    int lastDamage = -1;  // the last hit on anyone; -1 before the first
    std::string lastKind; // "NORMAL_ATK_1 Normal taken", "KI_BLAST Hard blocked", ...
    std::string lastVictim;
    // Called when a combo ends (the victim recovered); the training room refills health here.
    std::function<void(const ComboRecord&)> onComboEnd;

    void OnEvent(const sky::Json& e);
    // Once per frame the fight ran: ends the combos whose victim has been free past the grace.
    void Tick();
    // The combos under way, for the saved fight (their end refills health in the training room).
    void Persist(sky::StateArchive& ar);
    static int Side(const std::string& fighter) { return fighter == "player" ? 0 : 1; }

private:
    void End(int side);
    int64_t now_ = 0;
    int64_t freeSince_[2] = {-1, -1}; // frame the victim left its hit reaction; -1 while hurt
};

// One entry of the input display: a direction (numpad notation, 5 = neutral) and the buttons.
struct InputEntry {
    std::string token;
    int frames = 0;
};

class FightReadouts : public sky::Component {
public:
    static constexpr size_t kInputRows = 9;
    bool showInputs = false;
    bool showDamage = false;
    ComboTracker combos;
    std::deque<InputEntry> inputs; // newest first
    std::string dummyState;        // the opponent's current state class

    // The input token of the controls sampled this frame ("6+ATK", "5").
    static std::string CurrentToken();
    // A hit as the damage panel names it: "3rd combo hit", "energy blast, blocked".
    static std::string MoveName(const std::string& index);
    static std::string HitLine(const std::string& index, const std::string& hitType,
                               const std::string& result);
    // Where the panels sit on the 1280x720 canvas.
    static sky::Rect InputPanel();
    static sky::Rect DamagePanel();
    void SetShown(bool inputsOn, bool damageOn);
    sky::Json ToJson() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool IsRenderable() const override { return showInputs || showDamage; }
    int SortingOrder() const override { return 30000; }
    void Render(sky::RenderContext& ctx) override;

private:
    void Listen(bool on);
    int listener_ = -1;
};
