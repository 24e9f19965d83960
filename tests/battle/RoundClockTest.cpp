// The round's clock: the mode's time limit counts down on the HUD, and when it runs out the fighter
// with the larger share of its health left wins; an even share is the player's loss.
#include <algorithm>

#include "BattleFixture.h"
#include "fighter/BaseCharacter.h"

namespace {

class RoundClock : public BattleTest {};

TEST_F(RoundClock, TimeUpGoesToTheLargerShareOfHealthAndADrawToTheOpponent) {
    struct Case {
        const char* name;
        float playerShare, npcShare;
        const char* winner;
        bool playerWins;
    };
    for (Case c :
         {Case{"player ahead", 0.6f, 0.5f, "player", true}, Case{"opponent ahead", 0.3f, 0.9f, "npc", false},
          Case{"even", 0.5f, 0.5f, "draw", false}}) {
        SCOPED_TRACE(c.name);
        Boot("player=0,npc=3,map=1,mode=VERSUS,difficulty=MEDIUM");
        StepToBattle();
        ASSERT_GE(StepUntil("fightStart"), 0);
        InGameManager* b = run->battle();
        EXPECT_EQ(b->roundFramesLeft, 99 * 30) << "the mode table's limit";
        ASSERT_NE(InGameGUI::I()->timerTx, nullptr);
        EXPECT_TRUE(InGameGUI::I()->timerTx->node()->activeSelf());
        b->playerP1->SetHP(int(float(b->playerP1->maxHP) * c.playerShare));
        b->npcP2->SetHP(int(float(b->npcP2->maxHP) * c.npcShare));
        b->roundFramesLeft = 2;
        ASSERT_GE(StepUntil("timeUp", "", {}, 10), 0);
        auto up = std::find_if(events.rbegin(), events.rend(),
                               [](const nlohmann::json& e) { return e.value("type", "") == "timeUp"; });
        EXPECT_EQ((*up)["winner"], c.winner);
        ASSERT_GE(StepUntil("battleEnd", "", {}, 10), 0);
        EXPECT_EQ(b->battleWon, c.playerWins);
    }
}

} // namespace
