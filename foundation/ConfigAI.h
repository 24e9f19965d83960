// AI profiles: how often and from how far the opponent does each thing. Keyed by integer id;
// each difficulty owns one or more profiles.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/BNDataTable.h"

struct ConfigAIRecord {
    int32_t id = 0;
    int32_t diffcult = 0; // the GameDifficulty this profile belongs to
    float melee_range = 0;
    float defend_move_range = 0;
    float strong_atk_range = 0;
    // Chances in percent (a roll of 0..9999 modulo 100 below the rate).
    int32_t defend_rate = 0;
    int32_t counter_atk_rate = 0;
    int32_t counter_strong_atk_rate = 0;
    int32_t counter_counter_rate = 0;
    int32_t counter_block_rate = 0;
    int32_t block_counter_rate = 0;
    int32_t melee_rate = 0;
    int32_t atk_combo_rate = 0;
    int32_t atk_strong_rate = 0;
    int32_t counter_tate = 0; // carried in the data; the AI does not read it
    int32_t stop_atk_rate = 0;
    int32_t dash_counter_rate = 0;
    int32_t dash_atk_combo_rate = 0;
    int32_t dash_atk_strong_rate = 0;
    int32_t dash_atk_counter_rate = 0;
    int32_t normal_skill_rate = 0;
    int32_t super_skill_rate = 0;
    int32_t charge_rate = 0;
    int32_t transorm_rate = 0;
    float action_delay = 0; // seconds between an idle decision and the start of a melee action
};
BN_RECORD(ConfigAIRecord, id, diffcult, melee_range, defend_move_range, strong_atk_range, defend_rate,
          counter_atk_rate, counter_strong_atk_rate, counter_counter_rate, counter_block_rate,
          block_counter_rate, melee_rate, atk_combo_rate, atk_strong_rate, counter_tate, stop_atk_rate,
          dash_counter_rate, dash_atk_combo_rate, dash_atk_strong_rate, dash_atk_counter_rate,
          normal_skill_rate, super_skill_rate, charge_rate, transorm_rate, action_delay)

class ConfigAI : public BNDataTable<ConfigAIRecord> {
public:
    // Every profile of that difficulty, in table order (a new list; empty when none).
    std::vector<ConfigAIRecord> GetAiLevel(int difficult) const {
        std::vector<ConfigAIRecord> out;
        for (const auto& r : records)
            if (r.diffcult == difficult) out.push_back(r);
        return out;
    }
};
