// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// The AI profile table: one record per opponent profile, grouped by difficulty.
#pragma once
#include <cstdint>
#include <vector>

struct ConfigAIRecord {
    int32_t id = 0;
    int32_t diffcult = 0;
    float melee_range = 0;
    float defend_move_range = 0;
    float strong_atk_range = 0;
    int32_t defend_rate = 0;
    int32_t counter_atk_rate = 0;
    int32_t counter_strong_atk_rate = 0;
    int32_t counter_counter_rate = 0;
    int32_t counter_block_rate = 0;
    int32_t block_counter_rate = 0;
    int32_t melee_rate = 0;
    int32_t atk_combo_rate = 0;
    int32_t atk_strong_rate = 0;
    int32_t counter_tate = 0;
    int32_t stop_atk_rate = 0;
    int32_t dash_counter_rate = 0;
    int32_t dash_atk_combo_rate = 0;
    int32_t dash_atk_strong_rate = 0;
    int32_t dash_atk_counter_rate = 0;
    int32_t normal_skill_rate = 0;
    int32_t super_skill_rate = 0;
    int32_t charge_rate = 0;
    int32_t transorm_rate = 0;
    float action_delay = 0;
};

class ConfigAI {
public:
    std::vector<ConfigAIRecord> records;
    const ConfigAIRecord* GetRecord(int32_t id) const {
        for (const auto& r : records)
            if (r.id == id) return &r;
        return nullptr;
    }
    std::vector<ConfigAIRecord> GetAiLevel(int32_t difficult) const {
        std::vector<ConfigAIRecord> out;
        for (const auto& r : records)
            if (r.diffcult == difficult) out.push_back(r);
        return out;
    }
};
