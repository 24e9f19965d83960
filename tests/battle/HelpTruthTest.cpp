// The help and the tutorial tell the truth: the guide they are written from names, for each move,
// the buttons that make it, and those buttons, played in a training fight, make that move.
#include <algorithm>
#include <fstream>

#include "BattleFixture.h"
#include "fighter/MoveList.h"
#include "foundation/MoveGuide.h"
#include "platform/Input.h"

namespace {

// Every text and binding template of a layout file.
void Lines(const nlohmann::json& n, std::vector<std::string>& out) {
    if (n.is_object()) {
        for (const char* key : {"text", "format"})
            if (n.contains(key) && n[key].is_string()) out.push_back(n[key]);
        for (const auto& [k, v] : n.items())
            Lines(v, out);
    } else if (n.is_array()) {
        for (const auto& v : n)
            Lines(v, out);
    }
}

std::vector<std::string> LayoutLines(const std::string& name) {
    std::ifstream in(std::string(SKYCLASH_DEFAULT_DATA_DIR) + "/UI/" + name + ".json");
    std::vector<std::string> out;
    Lines(nlohmann::json::parse(in), out);
    return out;
}

class HelpTruth : public BattleTest {};

TEST_F(HelpTruth, EveryMoveTheGuideNamesIsMadeByTheControlsItGives) {
    // The inputs the help once told wrongly are gone from the guide and from every page.
    std::vector<std::string> all = LayoutLines("HelpView"), tutorial = LayoutLines("TutorialView");
    all.insert(all.end(), tutorial.begin(), tutorial.end());
    for (const auto* list : {&MoveGuide::Moves(), &MoveGuide::OtherKeys()})
        for (const MoveLine& m : *list) {
            all.push_back(m.input);
            all.push_back(m.does);
        }
    for (const std::string& line : all)
        for (const char* wrong :
             {"toward the foe", "behind the opponent", "on impact", "just as a hit lands", "no melee damage"})
            EXPECT_EQ(line.find(wrong), std::string::npos) << line;

    // The guide the menus and the guided fight teach from names the same buttons for each move.
    for (const MoveControls& m : MoveList()) {
        SCOPED_TRACE(m.move);
        const MoveLine* line = MoveGuide::Find(m.guideId);
        ASSERT_NE(line, nullptr) << m.guideId;
        for (const MoveControls::Frame& f : m.frames) {
            for (const std::string& b : f.hold)
                EXPECT_NE(line->input.find("{" + b + "}"), std::string::npos) << line->input;
            if (!f.press.empty())
                EXPECT_NE(line->input.find("{" + f.press + "}"), std::string::npos) << line->input;
        }
    }

    // A guarding dummy (the teleport strike's target) and energy that never runs out.
    Boot("player=0,npc=3,map=1,mode=TRAINING,practice=block,energy=unlimited");
    StepToBattle();
    ASSERT_GE(StepUntil("fightStart"), 0);
    auto* player = run->battle()->playerP1;
    for (const MoveControls& m : MoveList()) {
        SCOPED_TRACE(m.move);
        for (int i = 0; i < 200 && player->stateID() != StateID::IdleStateID; ++i)
            StepFrames(1);
        StepFrames(10);
        ASSERT_EQ(player->stateID(), StateID::IdleStateID);
        bool made = false;
        for (const MoveControls::Frame& f : m.frames) {
            for (const std::string& b : f.hold)
                sky::Input::SetButton("test", b, true);
            if (!f.press.empty()) sky::Input::SetButton("test", f.press, true);
            StepFrames(1);
            if (!f.press.empty()) sky::Input::SetButton("test", f.press, false);
        }
        for (int i = 0; i < 3 && !made; ++i) {
            made = player->stateID() == m.result;
            StepFrames(1);
        }
        for (const char* b : {"ATK", "KI", "TELEPORT", "BLOCK", "CHARGE"})
            sky::Input::SetButton("test", b, false);
        EXPECT_TRUE(made) << "the fighter is in state " << int(player->stateID());
        StepFrames(120); // the move runs out
    }
}

} // namespace
