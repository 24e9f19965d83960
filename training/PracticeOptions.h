// The training room's settings: what the dummy does, energy and health help, and which read-outs
// and debug drawings are shown. Kept in the preference store between sessions; a battle request
// on the command line may override them for one run (`practice=block,hitboxes=1`).
#pragma once
#include <string>
#include <vector>

#include "foundation/GameDifficulty.h"
#include "platform/Json.h"

enum class DummyMode { Stand, Block, BlockAfterFirst, Counter, Jump, AI, Playback };
enum class EnergyMode { Normal, Unlimited, Refill };

struct PracticeOptions {
    DummyMode dummy = DummyMode::Stand;
    GameDifficulty dummyLevel = GameDifficulty::MEDIUM; // the AI's difficulty in DummyMode::AI
    EnergyMode energy = EnergyMode::Normal;
    bool refillHealth = true; // health back to full when a combo ends
    bool hitboxes = false;
    bool inputDisplay = true;
    bool damagePanel = true;
    int slowDown = 1; // 1 full speed, 2 half, 4 quarter

    bool operator==(const PracticeOptions&) const = default;

    static const char* DummyName(DummyMode m);
    static const char* EnergyName(EnergyMode m);
    // The keys a battle request or a script may set, with their value forms.
    static const std::vector<std::string>& Keys();
    // Sets one option from its text form; an error message (empty on success) otherwise.
    std::string Apply(const std::string& key, const std::string& value);
    sky::Json ToJson() const;
    // Reads what ToJson wrote; unknown or malformed fields keep their current value.
    void FromJson(const sky::Json& j);

    // The preference store's copy ("PracticeOptions", a JSON text).
    static PracticeOptions Load();
    void Save() const;
};
