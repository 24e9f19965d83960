// Start-up requests given on the command line that the game acts on after boot: straight into a
// battle (`--battle player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD,boost=power+hp`).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/GameDifficulty.h"
#include "foundation/GameMode.h"
#include "platform/Json.h"

struct BattleRequest {
    int player = 0;
    int npc = 1;
    int map = 0;
    GameMode mode = GameMode::VERSUS;
    GameDifficulty difficulty = GameDifficulty::EASY;
    bool boostPower = false;
    bool boostHp = false;
    bool boostKi = false;
    // The second fighter is a second person on this machine (`p2=human`; versus only), not the AI.
    bool p2Human = false;
    // Training-room options for this run (`practice=block,hitboxes=1`), in the order given; see
    // PracticeOptions for the keys.
    std::vector<std::pair<std::string, std::string>> practice;

    bool operator==(const BattleRequest&) const = default;
    // Parses "key=value,key=value"; every key is optional. Modes and difficulties by name or number.
    static sky::Result<BattleRequest> Parse(const std::string& text);
    // Tells whether a key is one of the training room's options (false otherwise) and, when it
    // is, sets `error` to why its value is refused (empty when it is good). The training room
    // installs it.
    using PracticeCheck =
        std::function<bool(const std::string& key, const std::string& value, std::string& error)>;
    static void SetPracticeCheck(PracticeCheck check);
    std::string ToString() const; // the same form Parse reads
};

class BootOptions {
public:
    // Set by the program before boot; MatchSetup takes it when the menu scene has loaded.
    static inline std::optional<BattleRequest> battle;
};
