// The guided first fight: a patient opponent and one prompt at a time, each naming the keys (or
// pad buttons, or on-screen controls) of the device in hand, moving on once the player has done
// the move. The opponent stands still while the player learns, attacks only in the lessons that
// need an attack (block, counter) and answers with its own beam in the beam-struggle lesson; both
// fighters keep at least half their health, and the round's clock stands, until the lessons are over. Then it
// spars: it comes at the player and strikes at a slow beat, so a player who attacks wins the first fight. The
// lessons can be skipped at any time; finished or skipped, they are not offered again on the next start (the
// preference "GuidedFightDone").
#pragma once
#include <string>

#include "opponent/DummyPilot.h"
#include "platform/Object.h"
#include "training/DummyDirector.h"
#include "training/GuidedLessons.h"

namespace sky {
class Node;
class Text;
} // namespace sky
class BaseCharacter;
class FighterControl;

class GuidedFight : public sky::Component, public DummyPilot {
public:
    static constexpr const char* kDoneKey = "GuidedFightDone";
    // Name of the on-screen skip button (and its handler, for scripts' clicks).
    static constexpr const char* kSkipButton = "OnSkipLessons";

    // Whether the lessons were finished or skipped on this machine.
    static bool Done();
    static void MarkDone();
    // The guided fight of the running battle, or nullptr.
    static GuidedFight* Current();

    // Ends the lessons now; the fight goes on against the easy opponent.
    void Skip();
    bool lessonsOver() const { return over_; }
    const GuidedLessons& lessons() const { return lessons_; }

    void Steer(NpcControl& npc) override;
    // In the lessons that need an attack, and when sparring, the coach is driven by controls as
    // a player's fighter is; otherwise it stands.
    bool FollowsControls() const override;
    void Follow(NpcControl& npc) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    FighterControl* Player() const;
    NpcControl* Opponent() const;
    void BuildPanel();
    void ShowPrompt();
    void EndLessons(bool skipped);
    void KeepHealth(BaseCharacter* c);
    void Attack(NpcControl& npc, int cycle);
    void AnswerBeam(NpcControl& npc);
    std::string Hint() const;

    GuidedLessons lessons_;
    DummyDirector director_;
    ControlFrame prev_;
    sky::Node* root_ = nullptr;
    sky::Text* title_ = nullptr;
    sky::Text* input_ = nullptr;
    sky::Text* does_ = nullptr;
    sky::Text* hint_ = nullptr;
    int hitListener_ = -1, startListener_ = -1;
    bool started_ = false, over_ = false, beamAnswered_ = false;
    int shownRevision_ = -1;
    size_t shownLesson_ = size_t(-1);
    std::string shownHint_;
    int coachFrame_ = 0;
    int heldClock_ = -1; // the round's frames left when the lessons began
    float outroLeft_ = 0;
};
