/*
 * Turns the fight's event stream and the sampled controls into two on-screen panels and a JSON
 * summary. Hit and state events reach ComboTracker through one listener, which adds taken hits to
 * a running combo per side and notes when the victim leaves its hit reaction. Update then advances
 * the tracker's own frame counter, which decides when a combo is over, and run-length encodes the
 * player's input. Render and ToJson only read that state. The listener and the camera hook both
 * capture the component, so Awake installs them and OnDestroy has to remove them.
 */
#include "training/FightReadouts.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "battle/InGameGUI.h"
#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Renderer.h"

SKY_REGISTER_COMPONENT(FightReadouts);

namespace {

// These two states keep a combo alive. Entering another state starts the grace count in OnEvent.
bool IsHurtState(const std::string& state) {
    return state == "HitNormalStateID" || state == "HitHardStateID";
}

// "NPCHitNormalState" reads "reeling" on the panel.
std::string ShortStateName(const std::string& cls) {
    std::string s = cls;
    // Strips the prefix and suffix before the lookup: "NPCHitNormalState" becomes
    // "HitNormalState", then "HitNormal". The length test below keeps size() - 5 from wrapping
    // round on a short name and leaves a bare "State" as it is.
    if (s.rfind("NPC", 0) == 0) s = s.substr(3);
    if (s.size() > 5 && s.compare(s.size() - 5, 5, "State") == 0) s.resize(s.size() - 5);
    static const std::pair<const char*, const char*> kWords[] = {{"Idle", "standing"},
                                                                 {"Move", "flying"},
                                                                 {"AtkCombo", "attacking"},
                                                                 {"Block", "guarding"},
                                                                 {"ChargeEnergy", "charging"},
                                                                 {"Dash", "teleporting"},
                                                                 {"NormalMove", "firing a blast"},
                                                                 {"SuperMove", "strong attack"},
                                                                 {"Counter", "counter stance"},
                                                                 {"UltimateMove", "ultimate"},
                                                                 {"HitNormal", "reeling"},
                                                                 {"HitHard", "knocked away"},
                                                                 {"Dead", "down"},
                                                                 {"Win", "winning"}};
    // The whole word has to match, so "Move" doesn't catch "NormalMove" or "SuperMove". A class
    // not in the table shows under its trimmed name.
    for (auto [state, words] : kWords)
        if (s == state) return words;
    return s.empty() ? "-" : s;
}

} // namespace

void ComboTracker::OnEvent(const sky::Json& e) {
    const std::string type = e.value("type", "");
    if (type == "hit") {
        const std::string victim = e.value("victim", "");
        const std::string result = e.value("result", "");
        // The last-hit fields are set before the "taken" test, so blocked and countered hits show
        // on the panel too, though they never add to a combo.
        lastDamage = e.value("damage", 0);
        lastVictim = victim;
        lastKind = FightReadouts::HitLine(e.value("index", ""), e.value("hitType", ""), result);
        if (result != "taken") return;
        ComboRecord& c = current[Side(victim)];
        // A new hit cancels a grace count under way, which is how two hits with a short gap
        // between them stay in one combo.
        freeSince_[Side(victim)] = -1;
        c.victim = victim;
        c.hits += 1;
        c.damage += lastDamage;
        sky::Events::Emit("combo",
                          {{"victim", victim}, {"hits", c.hits}, {"damage", c.damage}, {"ended", false}});
    } else if (type == "state") {
        const std::string fighter = e.value("fighter", "");
        // Side() maps every name but "player" to the opponent, so an event without a fighter would
        // otherwise be counted against side 1.
        if (fighter.empty()) return;
        const int side = Side(fighter);
        if (current[side].hits == 0) return;
        // Only the first frame out of the hit reaction is stamped. Later changes, such as idle to
        // move, keep that stamp; restarting it each time would let a victim who keeps changing
        // state hold the combo open.
        if (IsHurtState(e.value("state", "")))
            freeSince_[side] = -1;
        else if (freeSince_[side] < 0)
            freeSince_[side] = now_;
    }
}

void ComboTracker::Tick() {
    // The frame counter moves before the test. A victim freed at frame 100 is still in the combo
    // at 106, since 6 > 6 fails, and the combo ends at 107.
    ++now_;
    for (int side = 0; side < 2; ++side)
        if (current[side].hits > 0 && freeSince_[side] >= 0 && now_ - freeSince_[side] > kGraceFrames)
            End(side);
}

void ComboTracker::Persist(sky::StateArchive& ar) {
    for (ComboRecord& c : current)
        ar(c.victim, c.hits, c.damage);
    // The stamps in freeSince_ mean something only against now_, so the two are stored together.
    // The last-hit fields and lastEnded are not part of the saved state.
    ar(now_, freeSince_);
}

void ComboTracker::End(int side) {
    // Works on a copy and clears the running record before telling anyone, so a handler that looks
    // at current finds no combo under way and Tick can't end the same one twice.
    ComboRecord ended = current[side];
    lastEnded[side] = ended;
    current[side] = ComboRecord{};
    freeSince_[side] = -1;
    sky::Events::Emit(
        "combo", {{"victim", ended.victim}, {"hits", ended.hits}, {"damage", ended.damage}, {"ended", true}});
    // The callback is optional, and calling an empty std::function would throw.
    if (onComboEnd) onComboEnd(ended);
}

std::string FightReadouts::MoveName(const std::string& index) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"ATK_COMBO_1", "1st combo hit"},
        {"ATK_COMBO_2", "2nd combo hit"},
        {"ATK_COMBO_3", "3rd combo hit"},
        {"ATK_COMBO_4", "4th combo hit"},
        {"NORMAL_MOVE", "energy blast"},
        {"ULTIMATE_MOVE_1", "ultimate beam"},
        {"ULTIMATE_MOVE_0", "ultimate beam's last hit"},
        {"SUPER_ATK_1", "strong attack"},
        {"SUPER_ATK_2", "strong attack"},
        {"SUPER_ATK_PUSH", "strong attack's dash"},
        {"DASH_ATK", "teleport strike"},
        {"COUNTER", "counter"},
        {"COUNTER_ATK", "counter blast"},
        {"ULTIMATE_MOVE_LOSE", "lost beam struggle"}};
    for (auto [key, name] : kNames)
        if (index == key) return name;
    // An index that isn't in the table is shown as it came, so a new move still reads as something
    // on the panel.
    return index.empty() ? "-" : index;
}

std::string FightReadouts::HitLine(const std::string& index, const std::string& hitType,
                                   const std::string& result) {
    // The result outranks the hit type: "ATK_COMBO_3" with "Hard" reads "3rd combo hit, knocks
    // away" when taken, but "3rd combo hit, blocked" when blocked.
    std::string line = MoveName(index);
    if (result == "blocked") return line + ", blocked";
    if (result == "countered") return line + ", countered";
    if (hitType == "Hard") return line + ", knocks away";
    if (hitType == "Broken") return line + ", through the guard";
    return line;
}

std::string FightReadouts::CurrentToken() {
    float x = sky::Input::GetAxis("Horizontal"), y = sky::Input::GetAxis("Vertical");
    // Each axis falls into one of three bands, with everything from -0.3 to 0.3 counted as centre.
    // Stick right gives col 2, row 1 and so 1 + 2 + 3 = 6; stick down gives col 1, row 0 and so 2.
    int col = x > 0.3f ? 2 : x < -0.3f ? 0 : 1;
    int row = y > 0.3f ? 2 : y < -0.3f ? 0 : 1;
    std::string token = std::to_string(1 + col + 3 * row); // numpad: 1 down-left ... 9 up-right
    // Buttons are appended in the order of the action list, not the order they were pressed, so
    // one set of held buttons gives one token for Update to compare.
    for (const std::string& b : sky::Bindings::ButtonActions())
        if (sky::Input::GetButton(b)) token += "+" + (b == "SCREEN_TAP" ? std::string("PUSH") : b);
    return token;
}

sky::Rect FightReadouts::InputPanel() {
    // The height is 34 for the title, 22 for each of the 9 rows and 60 for the keypad legend, 292
    // in all. Render's offsets rely on these parts.
    return {16, 150, 200, 34.0f + 22.0f * float(kInputRows) + 60};
}

sky::Rect FightReadouts::DamagePanel() {
    return {sky::Renderer::Width() - 16 - 330, 150, 330, 140};
}

void FightReadouts::Awake() {
    Listen(true);
    // The camera frames the fighters clear of the panels while they are shown.
    InGameGUI::ExtraScreenUse() = [this](framing::SafeArea& area) {
        // The flags and the canvas size are read on each call, so toggling a panel needs no new
        // hook.
        const float W = sky::Renderer::Width(), H = sky::Renderer::Height(), gap = 8;
        auto block = [&](const sky::Rect& b) {
            // Converts a panel from pixels counted down from the top to fractions counted up from
            // the bottom, widened by the gap. On a 1280x720 canvas the input panel, y 150 and
            // height 292, blocks from 270/720 = 0.375 to 578/720 = 0.80 vertically.
            area.blocked.push_back(
                {(b.x - gap) / W, (H - b.y - b.h - gap) / H, (b.x + b.w + gap) / W, (H - b.y + gap) / H});
        };
        if (showInputs) block(InputPanel());
        if (showDamage) block(DamagePanel());
    };
}

void FightReadouts::OnDestroy() {
    Listen(false);
    InGameGUI::ExtraScreenUse() = nullptr;
}

void FightReadouts::Listen(bool on) {
    // listener_ is -1 while nothing is registered, so a repeated call does nothing. A second
    // listener would count every hit twice.
    if (on && listener_ < 0)
        listener_ = sky::Events::AddListener([this](const sky::Json& e) {
            combos.OnEvent(e);
            if (e.value("type", "") == "state" && e.value("fighter", "") == "npc")
                dummyState = e.value("class", "");
        });
    else if (!on && listener_ >= 0) {
        sky::Events::RemoveListener(listener_);
        listener_ = -1;
    }
}

void FightReadouts::SetShown(bool inputsOn, bool damageOn) {
    showInputs = inputsOn;
    showDamage = damageOn;
}

void FightReadouts::Update() {
    // Only frames the fight runs count: a held frame (pause, frame step, slow motion) holds nothing.
    if (sky::Time().timeScale <= 0) return;
    combos.Tick();
    std::string token = CurrentToken();
    // An unchanged token only lengthens the newest entry: right held for three frames is one row,
    // "6" with 3. The list can't have grown, so the trimming below is skipped.
    if (!inputs.empty() && inputs.front().token == token) {
        inputs.front().frames += 1;
        return;
    }
    inputs.push_front({token, 1});
    while (inputs.size() > kInputRows)
        inputs.pop_back();
}

sky::Json FightReadouts::ToJson() const {
    sky::Json in = sky::Json::array();
    for (const InputEntry& e : inputs)
        in.push_back({{"input", e.token}, {"frames", e.frames}});
    auto combo = [](const ComboRecord& c) { return sky::Json{{"hits", c.hits}, {"damage", c.damage}}; };
    // The combo is the one running on the opponent or, with none running, the last one ended. The
    // last hit's damage and kind can belong to either fighter.
    return {{"inputs", in},
            {"lastDamage", combos.lastDamage},
            {"lastKind", combos.lastKind},
            {"combo", combo(combos.current[1].hits ? combos.current[1] : combos.lastEnded[1])},
            {"dummyState", dummyState}};
}

void FightReadouts::Render(sky::RenderContext& ctx) {
    sky::Renderer& r = ctx.r;
    const sky::Color panel{0.04f, 0.05f, 0.09f, 0.72f}, title{1, 0.85f, 0.35f, 1}, text{0.95f, 0.97f, 1, 1};
    if (showInputs) {
        const sky::Rect box = InputPanel();
        r.FillRoundRect(box, 8, panel);
        r.DrawText("INPUT", {box.x + 12, box.y + 8}, 16, title, sky::HAlign::Left, sky::VAlign::Top, true);
        float y = box.y + 30;
        for (const InputEntry& e : inputs) {
            r.DrawText(e.token, {box.x + 12, y}, 16, text);
            r.DrawText(std::to_string(e.frames), {box.x + box.w - 12, y}, 16, {0.7f, 0.8f, 1, 1},
                       sky::HAlign::Right);
            y += 22;
        }
        // What the numbers mean: the stick's direction laid out as a keypad.
        const sky::Color dim{0.7f, 0.8f, 1, 1};
        // With the panel at y 150 the legend starts at 386, just under the ninth row, which ends
        // at 180 + 9 * 22 = 378. More rows need a taller panel.
        float ly = box.y + box.h - 56;
        r.DrawText("7 8 9  stick as a keypad:", {box.x + 12, ly}, 13, dim);
        r.DrawText("4 5 6  8 up, 2 down, 4 left,", {box.x + 12, ly + 17}, 13, dim);
        r.DrawText("1 2 3  6 right, 5 centre", {box.x + 12, ly + 34}, 13, dim);
    }
    if (showDamage) {
        const sky::Rect box = DamagePanel();
        r.FillRoundRect(box, 8, panel);
        r.DrawText("DAMAGE", {box.x + 12, box.y + 8}, 16, title, sky::HAlign::Left, sky::VAlign::Top, true);
        // Falls back to the last ended combo so that its total stays readable after the opponent
        // recovers.
        const ComboRecord& c = combos.current[1].hits ? combos.current[1] : combos.lastEnded[1];
        // A negative value means no hit has landed yet, while a hit that did nothing still reads
        // "0 damage".
        std::string last = combos.lastDamage < 0 ? "-" : std::to_string(combos.lastDamage) + " damage";
        r.DrawText("Last hit: " + last, {box.x + 12, box.y + 32}, 15, text);
        r.DrawText("  " + (combos.lastKind.empty() ? std::string("-") : combos.lastKind),
                   {box.x + 12, box.y + 54}, 15, {0.7f, 0.8f, 1, 1});
        r.DrawText("Combo: " + std::to_string(c.hits) + (c.hits == 1 ? " hit, " : " hits, ") +
                       std::to_string(c.damage) + " damage",
                   {box.x + 12, box.y + 80}, 15, text);
        r.DrawText("Dummy: " + ShortStateName(dummyState), {box.x + 12, box.y + 106}, 15, text);
        // The tag marks a count that can still grow, which includes the grace frames; without it
        // the numbers are those of a finished combo.
        if (combos.current[1].hits)
            r.DrawText("COMBO", {box.x + box.w - 12, box.y + 8}, 16, {1, 0.4f, 0.3f, 1}, sky::HAlign::Right,
                       sky::VAlign::Top, true);
    }
}
