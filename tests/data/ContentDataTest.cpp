// The shipped game data: every table, stat asset, stage and the fighter skeleton load, and they
// hold what the game relies on (roster rules, ids, hit records, sounds, animations, "Hit" events).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fighter/AnimationIndex.h"
#include "foundation/CharacterInfo.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/ConfigTables.h"
#include "foundation/EnumName.h"
#include "foundation/HitDataJson.h"
#include "foundation/MapInfo.h"
#include "foundation/SoundIndexJson.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform/SpriteRenderer.h"
#include "tests/TempHome.h"

namespace {

// Runs the shipped data through the engine's loaders and checks relations between records: keys
// that must exist, values that must rise from level to level, clips that must match an enum. The
// fixture starts a headless engine on the data folder, collects logged errors and loads the
// fighter table, from which several checks reach the level assets. The skeleton and scene
// documents are also read as raw JSON, and the sounds as raw WAV bytes, where a check needs
// details that the loaded objects don't give directly.
const std::string kData = SKYCLASH_DEFAULT_DATA_DIR;

class ContentData : public ::testing::Test {
protected:
    void SetUp() override {
        sky::EngineConfig cfg;
        cfg.dataDir = kData;
        cfg.homeDir = home_.str();
        engine = std::make_unique<sky::Engine>(cfg, sky::CreateHeadlessBackend());
        // The sink goes in before the first table is loaded, so errors logged by that load are
        // kept too. Lower log levels are ignored.
        sink = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l == sky::LogLevel::Error) errors.push_back(m);
        });
        fighters = Load<ConfigFighter>("DataTable/ConfigFighter");
        // A fatal failure here makes gtest skip the test body, so tests can use fighters without a
        // null check.
        ASSERT_TRUE(fighters);
    }
    void TearDown() override {
        // The sink's lambda holds this, so it must be gone before the fixture is destroyed.
        sky::Log::RemoveSink(sink);
        // The engine is shut down while its home folder still exists; home_ is destroyed only with
        // the fixture.
        engine.reset();
    }
    TempDir home_{"content"};
    // A failed load is recorded as a test failure and gives nullptr, but doesn't stop the test;
    // callers must assert the result before using it.
    template <class T> std::shared_ptr<T> Load(const std::string& path) {
        auto t = BNDataTable<typename T::Record>::template LoadAs<T>(path);
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        return t.ok() ? t.value() : nullptr;
    }
    static const nlohmann::json& Skeleton() {
        // Parsed on first use and shared by the tests of the run. A missing or malformed file
        // makes parse throw, which gtest reports as a failure of the calling test.
        static nlohmann::json j = [] {
            std::ifstream in(kData + "/Skeletons/Fighter.json");
            return nlohmann::json::parse(in);
        }();
        return j;
    }
    // Loads a fighter's levels in table order. A level that fails to load is reported and left
    // out, so the result can be shorter than GetLevelData(); compare the sizes before relying on
    // an index.
    std::vector<std::pair<std::string, CharacterInfo>> Levels(const ConfigFighterRecord& f) {
        std::vector<std::pair<std::string, CharacterInfo>> out;
        for (const auto& name : f.GetLevelData()) {
            auto info = LoadCharacterInfo(name);
            EXPECT_TRUE(info.ok()) << f.name << ": " << (info.ok() ? "" : info.error());
            if (info.ok()) out.emplace_back(name, info.value());
        }
        return out;
    }

    std::unique_ptr<sky::Engine> engine;
    std::shared_ptr<ConfigFighter> fighters;
    std::vector<std::string> errors;
    int sink = -1;
};

const HitData* Hit(const CharacterInfo& c, HitDataIndexName i) {
    // The first record with the index wins. The pointer refers into the CharacterInfo passed in,
    // so it is valid only as long as that object and its list are.
    for (const auto& h : c.hitDataList)
        if (h.index == i) return &h;
    return nullptr;
}

TEST_F(ContentData, TheRosterOffersEveryKindOfUnlockAndEnoughOpponentsForASurvivalRun) {
    const auto& rs = fighters->records;
    ASSERT_GE(rs.size(), 12u);
    std::set<std::string> names;
    std::map<CurrencyType, std::vector<const ConfigFighterRecord*>> byType;
    for (const auto& r : rs) {
        EXPECT_TRUE(names.insert(r.name).second) << "duplicate fighter name " << r.name;
        byType[r.price_type].push_back(&r);
        EXPECT_FALSE(r.GetLevelData().empty()) << r.name;
    }
    // Counts fighters that need no payment: a negative price of any type but NOEL_GIFT, or a VESKE
    // price of exactly 0. A DIAMOND price of 0 doesn't count.
    auto owned = [&](const ConfigFighterRecord& r) {
        return r.price_type != CurrencyType::NOEL_GIFT &&
               (r.unlock_price < 0 || (r.price_type == CurrencyType::VESKE && r.unlock_price == 0));
    };
    EXPECT_GE(std::count_if(rs.begin(), rs.end(), owned), 2);
    EXPECT_TRUE(std::any_of(rs.begin(), rs.end(), [](auto& r) {
        return r.price_type == CurrencyType::VESKE && r.unlock_price == 0;
    }));
    EXPECT_TRUE(std::any_of(rs.begin(), rs.end(), [](auto& r) { return r.unlock_price < 0; }));
    EXPECT_GE(
        std::count_if(rs.begin(), rs.end(),
                      [](auto& r) { return r.price_type == CurrencyType::VESKE && r.unlock_price > 0; }),
        2);
    // Indexing the map with a type no fighter has creates an empty list, so a missing type shows
    // up as a failed check and not as an exception.
    EXPECT_FALSE(byType[CurrencyType::DIAMOND].empty());
    EXPECT_FALSE(byType[CurrencyType::ADS].empty());

    std::set<int> adPrices;
    for (const char* n : {"TOLMIR", "ORVENT 17", "TOLMIR GOLD", "BLUE MORVAK"}) {
        auto it = std::find_if(rs.begin(), rs.end(), [&](auto& r) { return r.name == n; });
        // Fatal because the iterator is dereferenced in the next lines.
        ASSERT_NE(it, rs.end()) << n;
        EXPECT_EQ(it->price_type, CurrencyType::DIRECT_ADS) << n;
        EXPECT_GT(it->unlock_price, 0) << n;
        adPrices.insert(it->unlock_price);
    }
    // The set drops equal prices, so its size reaches 4 only if the four prices all differ.
    EXPECT_EQ(adPrices.size(), 4u) << "the advert fighters cost different numbers of adverts";
    auto boss = std::find_if(rs.begin(), rs.end(), [](auto& r) { return r.name == "Boss15"; });
    ASSERT_NE(boss, rs.end());
    EXPECT_EQ(boss->price_type, CurrencyType::NOEL_GIFT);

    // Announced fighters come last, and five different opponents remain whoever the player picks.
    ASSERT_FALSE(byType[CurrencyType::COMMING_SOON].empty());
    // Once an announced fighter has been seen, any record of another type after it fails, which
    // forces the announced ones into one block at the end.
    bool seenSoon = false;
    for (const auto& r : rs) {
        if (r.price_type == CurrencyType::COMMING_SOON)
            seenSoon = true;
        else
            EXPECT_FALSE(seenSoon) << r.name << " comes after an announced fighter";
    }
    // At least seven records must not be COMMING_SOON. The unsigned subtraction can't wrap,
    // because the list was filled from the same records.
    EXPECT_GE(rs.size() - byType[CurrencyType::COMMING_SOON].size(), 6u + 1u);
}

TEST_F(ContentData, ModesMissionsStagesAndAiProfilesHaveTheKeysTheGameLooksUp) {
    auto modes = Load<ConfigGameMode>("DataTable/ConfigGameMode");
    auto missions = Load<ConfigDailyMission>("DataTable/ConfigDailyMission");
    auto maps = Load<ConfigBattleMap>("DataTable/ConfigBattleMap");
    auto ai = Load<ConfigAI>("DataTable/ConfigAI");
    ASSERT_TRUE(modes && missions && maps && ai);

    ASSERT_EQ(modes->records.size(), 16u);
    for (int diff = 0; diff < 4; ++diff)
        for (int mode = 0; mode < 4; ++mode) {
            // The key packs both choices with the mode running fastest: mode 2 at difficulty 3 is
            // 2 + 4 * 3 = 14, and the sixteen keys run from 0 to 15.
            const auto* r = modes->GetRecord(TableKey(mode + 4 * diff));
            ASSERT_NE(r, nullptr) << "mode " << mode << " difficulty " << diff;
            EXPECT_EQ(r->difficult, diff);
            EXPECT_FALSE(r->name.empty());
            EXPECT_FALSE(r->rule.empty());
            // The previous difficulty's record is known to exist, since the outer loop asserted it
            // one pass earlier. Difficulty 0 has no predecessor, and training is exempt from the
            // rising reward.
            if (diff > 0 && mode != static_cast<int>(GameMode::TRAINING)) {
                EXPECT_GT(r->reward, modes->GetRecord(TableKey(mode + 4 * (diff - 1)))->reward)
                    << "rewards grow with difficulty (mode " << mode << ")";
            }
        }

    ASSERT_EQ(missions->records.size(), 5u);
    // Mission ids start at 1, unlike the mode keys, which start at 0.
    for (int id = 1; id <= 5; ++id) {
        const auto* m = missions->GetRecord(TableKey(id));
        ASSERT_NE(m, nullptr) << "mission " << id;
        EXPECT_GT(m->target, 0);
        EXPECT_GT(m->reward, 0);
        EXPECT_TRUE(m->reward_type == CurrencyType::VESKE || m->reward_type == CurrencyType::DIAMOND);
    }

    EXPECT_GE(maps->records.size(), 4u);
    // This only asks whether the stage asset exists; the stage test below instantiates it and
    // looks inside.
    for (const auto& m : maps->records)
        EXPECT_TRUE(sky::Assets::Exists("Map/" + m.map_asset)) << m.map_asset;

    // Two or more profiles per difficulty, graded: a harder level reacts more and waits less.
    std::set<int> ids;
    // The starting values are beyond any sensible average, so the first difficulty passes and
    // merely sets the mark for the next.
    double lastReact = -1, lastDelay = 1e9;
    for (int diff = 0; diff < 4; ++diff) {
        auto ps = ai->GetAiLevel(diff);
        // Fatal because an empty list would make the averages below divide by zero.
        ASSERT_GE(ps.size(), 2u) << "difficulty " << diff;
        double react = 0, delay = 0;
        for (const auto& p : ps) {
            // The set lives outside the difficulty loop, so an id may not be reused at another
            // difficulty either.
            EXPECT_TRUE(ids.insert(p.id).second) << "duplicate AI id " << p.id;
            // The two rates must fit into 100 together: 60 and 40 pass, 60 and 50 fail.
            EXPECT_LE(p.atk_combo_rate + p.atk_strong_rate, 100) << p.id;
            EXPECT_GT(p.melee_range, 0) << p.id;
            react += p.defend_rate + p.counter_atk_rate + p.block_counter_rate + p.melee_rate;
            delay += p.action_delay;
        }
        // Averages are compared, not sums, so a difficulty with more profiles doesn't look more
        // reactive or slower just because of their number.
        react /= ps.size();
        delay /= ps.size();
        EXPECT_GT(react, lastReact) << "difficulty " << diff;
        EXPECT_LT(delay, lastDelay) << "difficulty " << diff;
        lastReact = react;
        lastDelay = delay;
    }
}

TEST_F(ContentData, EveryPowerLevelHasItsHitRecordsSoundsAndSkinAndHigherLevelsAreStronger) {
    const HitDataIndexName dealt[] = {
        HitDataIndexName::ATK_COMBO_1,       HitDataIndexName::ATK_COMBO_2, HitDataIndexName::ATK_COMBO_3,
        HitDataIndexName::ATK_COMBO_4,       HitDataIndexName::NORMAL_MOVE, HitDataIndexName::ULTIMATE_MOVE_0,
        HitDataIndexName::ULTIMATE_MOVE_1,   HitDataIndexName::SUPER_ATK_1, HitDataIndexName::SUPER_ATK_PUSH,
        HitDataIndexName::DASH_ATK,          HitDataIndexName::COUNTER,     HitDataIndexName::COUNTER_ATK,
        HitDataIndexName::ULTIMATE_MOVE_LOSE};
    const auto& skins = Skeleton()["skins"];
    int multiLevel = 0;
    // Holds one text key per fighter built from its base level; fighters with equal keys collapse
    // into one entry.
    std::set<std::string> feel; // fighters differ in health, speed and costs
    for (const auto& f : fighters->records) {
        auto levels = Levels(f);
        // Levels() leaves out what it can't load, so a shorter list means a broken level asset;
        // stopping here keeps the indices in step with the level names.
        ASSERT_EQ(levels.size(), f.GetLevelData().size());
        ASSERT_LE(levels.size(), 3u) << f.name;
        if (levels.size() > 1) ++multiLevel;
        EXPECT_TRUE(skins.contains(f.skin_name)) << f.name << ": no skin " << f.skin_name;
        std::vector<SoundIndex> soundOrder;
        for (size_t lv = 0; lv < levels.size(); ++lv) {
            const auto& [name, c] = levels[lv];
            SCOPED_TRACE(name);
            EXPECT_TRUE(skins.contains(c.animatorController)) << "no skin " << c.animatorController;
            for (auto i : dealt)
                EXPECT_NE(Hit(c, i), nullptr) << "no hit record " << EnumName(i);
            // Walks the enum by number from 1 up to GROUND_SMASH. A new sound index placed after
            // GROUND_SMASH isn't covered until this bound moves, and the sound clip test uses the
            // same bound.
            for (int s = 1; s <= static_cast<int>(SoundIndex::GROUND_SMASH); ++s) {
                auto idx = static_cast<SoundIndex>(s);
                auto it = std::find_if(c.soundData.begin(), c.soundData.end(),
                                       [&](const SoundData& d) { return d.soundIndex == idx; });
                ASSERT_NE(it, c.soundData.end()) << "no sound " << EnumName(idx);
                EXPECT_EQ(it->ClipPath(), "Audio/Sfx/" + EnumName(idx));
            }
            std::vector<SoundIndex> order;
            for (const auto& s : c.soundData)
                order.push_back(s.soundIndex);
            // The base level sets the reference order. Comparing whole vectors means that a higher
            // level with an extra, missing or swapped entry fails.
            if (lv == 0) soundOrder = order;
            EXPECT_EQ(order, soundOrder) << "a level-up replaces sounds slot by slot";
            EXPECT_GT(c.kiColor.a, 0.f);
            EXPECT_GT(c.ghostColor.a, 0.f);
            // The ultimate must be affordable with a full energy bar.
            EXPECT_LE(c.ultimateMoveData.kiCost, c.maxKI);
            EXPECT_GE(c.maxKI, 100.f) << "the AI charges below 100 energy";
            // The times of a dash must run in order: the wait ends strictly before the change,
            // which may coincide with the end but not follow it.
            EXPECT_LT(c.dashStateData.waitTime, c.dashStateData.changeTime);
            EXPECT_LE(c.dashStateData.changeTime, c.dashStateData.endTime);
            for (const auto& a : c.atkData) {
                EXPECT_LT(a.moveTime, a.endTime);
                EXPECT_LT(a.changeTime, a.endTime);
            }
            // Each level is compared with the one just below it. Health and first combo damage
            // must rise strictly, while speed may stay the same.
            if (lv > 0) {
                const auto& prev = levels[lv - 1].second;
                EXPECT_GT(c.maxHP, prev.maxHP);
                EXPECT_GT(Hit(c, HitDataIndexName::ATK_COMBO_1)->damage,
                          Hit(prev, HitDataIndexName::ATK_COMBO_1)->damage);
                EXPECT_GE(c.moveSpd.x, prev.moveSpd.x);
            }
        }
        const auto& base = levels.front().second;
        // Casting drops the fraction, so speeds of 300.2 and 300.9 count as equal, while the
        // energy cost keeps one decimal: 12.34 becomes 123.
        feel.insert(std::to_string(base.maxHP) + "/" + std::to_string(static_cast<int>(base.moveSpd.x)) +
                    "/" + std::to_string(static_cast<int>(base.dashStateData.kiCost * 10)));
    }
    // Doubling avoids a rounded half: with 12 fighters, 6 with several levels give 12 and fail,
    // and 7 give 14 and pass.
    EXPECT_GT(multiLevel * 2, static_cast<int>(fighters->records.size())) << "most fighters transform";
    // Leaves room for two repeats: 12 fighters need at least 10 different keys.
    EXPECT_GE(feel.size(), fighters->records.size() - 2);
}

// The attack animations arm the attack collider at the blow; it must come before the step may end.
TEST_F(ContentData, TheSkeletonHasEveryAnimationSkinAndAHitEventInEachAttack) {
    sky::Node* n = engine->activeScene()->CreateRoot("puppet");
    auto* sk = n->AddComponent<sky::SkeletonAnimation>();
    sk->skeletonData = "Skeletons/Fighter";
    ASSERT_TRUE(sk->Load()) << (errors.empty() ? "" : errors.front());
    for (const char* a : AnimationIndex::kAllNames)
        EXPECT_TRUE(sk->HasAnimation(a)) << a;
    for (const char* a : {"idle_1_1", "idle_2_1"})
        EXPECT_TRUE(sk->HasAnimation(a)) << a;
    // Skins are tried through SetSkin on the loaded skeleton, so this covers the runtime lookup
    // and not just the names in the JSON.
    for (const auto& f : fighters->records)
        for (const auto& lv : Levels(f))
            EXPECT_TRUE(sk->SetSkin(lv.second.animatorController)) << lv.second.animatorController;

    // The number is the combo step whose atkData entry limits the animation; -1 marks attacks
    // without such a step, for which only the Hit event is checked.
    const std::map<std::string, int> attacks = {
        {"Atk_Combo_0", 0},   {"Atk_Combo_7", 1},      {"Atk_Combo_2", 2},  {"Atk_Combo_3", 3},
        {"Atk_Strong_1", -1}, {"Atk_Strong_Dash", -1}, {"Atk_Combo_1", -1}, {"Atk_Combo_4", -1},
        {"Atk_Combo_5", -1},  {"Counter_prepare", -1}};
    float earliestEnd = 1e9f;
    // Collects the shortest endTime of each step over all fighters and levels. The animations are
    // shared, so a hit has to land in time for the quickest of them.
    std::vector<float> stepEnd(4, 1e9f);
    for (const auto& f : fighters->records)
        for (const auto& lv : Levels(f))
            for (int i = 0; i < 4; ++i)
                stepEnd[static_cast<size_t>(i)] = std::min(stepEnd[static_cast<size_t>(i)],
                                                           lv.second.atkData[static_cast<size_t>(i)].endTime);
    for (float e : stepEnd)
        earliestEnd = std::min(earliestEnd, e);

    for (const auto& [name, step] : attacks) {
        std::vector<float> hits;
        // The list is new for each attack, so the handler is set again in each pass, and before
        // SetAnimation so that an early event isn't lost.
        sk->onEvent = [&](const sky::TrackEntry& t, const sky::AnimEvent& e) {
            if (e.name == "Hit") hits.push_back(t.time);
        };
        // Played without looping; a loop could fire Hit again within the 40 steps and spoil the
        // count of one.
        sk->SetAnimation(0, name, false);
        // Forty steps are about 1.33 seconds, so a Hit later than that counts as missing.
        for (int i = 0; i < 40; ++i)
            engine->Step(1.0f / 30);
        ASSERT_EQ(hits.size(), 1u) << name << " needs exactly one Hit event";
        if (step >= 0) {
            EXPECT_LT(hits[0], stepEnd[static_cast<size_t>(step)]) << name;
        }
    }
    // Non-attack animations carry no "Hit": it would arm the collider with a stale record.
    for (auto it = Skeleton()["animations"].begin(); it != Skeleton()["animations"].end(); ++it)
        if (!attacks.count(it.key()) && it->contains("events")) {
            // Reads the events from the JSON, so an animation needn't be played to be checked, and
            // one without events is skipped.
            for (const auto& e : (*it)["events"])
                EXPECT_NE(e["name"], "Hit") << it.key();
        }
    // The message is evaluated only when the check fails, that is, when the list has a first
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ContentData, EveryStageIsTaggedMapWithBoundsSpawnMarkersAndALayeredSky) {
    auto maps = Load<ConfigBattleMap>("DataTable/ConfigBattleMap");
    ASSERT_TRUE(maps);
    for (const auto& m : maps->records) {
        SCOPED_TRACE(m.map_asset);
        auto root = sky::Assets::Instantiate("Map/" + m.map_asset);
        ASSERT_TRUE(root.ok()) << root.error();
        sky::Node* n = root.value();
        EXPECT_EQ(n->tag, "MAP");
        auto* info = n->GetComponent<MapInfo>();
        ASSERT_NE(info, nullptr);
        // The size limits are strict: a stage exactly 2000 wide or 1000 high fails.
        EXPECT_GT(info->right - info->left, 2000.f);
        EXPECT_GT(info->sky - info->ground, 1000.f);
        for (sky::Node* p : {info->p1SpawnPoint, info->p2SpawnPoint}) {
            ASSERT_NE(p, nullptr);
            auto pos = p->position();
            EXPECT_GT(pos.x, info->left);
            EXPECT_LT(pos.x, info->right);
            EXPECT_GT(pos.y, info->ground);
            EXPECT_LT(pos.y, info->sky);
        }
        // The first spawn point must be to the left of the second.
        EXPECT_LT(info->p1SpawnPoint->position().x, info->p2SpawnPoint->position().x);
        auto layers = n->GetComponentsInChildren<sky::SpriteRenderer>(true);
        std::set<int> orders;
        // Counts distinct sorting orders, not sprites: ten sprites on one order are a single
        // layer.
        for (auto* s : layers)
            orders.insert(s->sortingOrder);
        EXPECT_GE(orders.size(), 5u) << "sky, far and near scenery, haze and ground";
        for (int o : orders)
            EXPECT_LT(o, 0) << "the scenery draws behind the fighters";
    }
}

// The build synthesises the sounds; they must exist for every index and share one loudness.
TEST_F(ContentData, EverySoundIndexHasAClipAndEveryTrackIsALongLoop) {
    // Expects the plain 44-byte WAV header with the data size at offset 40; a file with further
    // chunks before the samples doesn't fit this reader. It returns false for a missing file,
    // wrong tags, or any format other than 44100 Hz and 16 bits.
    auto readWav = [](const std::string& path, std::vector<int16_t>& pcm) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        char h[44];
        in.read(h, 44);
        if (std::string(h, 4) != "RIFF" || std::string(h + 8, 4) != "WAVE") return false;
        int rate = *reinterpret_cast<int32_t*>(h + 24);
        int bits = *reinterpret_cast<int16_t*>(h + 34);
        uint32_t bytes = *reinterpret_cast<uint32_t*>(h + 40);
        if (rate != 44100 || bits != 16) return false;
        pcm.resize(bytes / 2);
        in.read(reinterpret_cast<char*>(pcm.data()), bytes);
        // The stream fails if the file ends before the size its header promises, so a truncated
        // clip is refused too.
        return static_cast<bool>(in);
    };
    std::vector<std::string> clips;
    for (int s = 1; s <= static_cast<int>(SoundIndex::GROUND_SMASH); ++s)
        clips.push_back("Sfx/" + EnumName(static_cast<SoundIndex>(s)));
    for (const char* m : {"BACK", "FIGHT", "READY", "KO", "CLICK", "CHOOSE"})
        clips.push_back(std::string("Menu/") + m);
    for (const auto& c : clips) {
        std::vector<int16_t> pcm;
        ASSERT_TRUE(readWav(sky::Assets::PathFor("Audio/" + c, ".wav"), pcm))
            << c << " (built by the assets target)";
        int peak = 0;
        double best = 0, acc = 0;
        // The window is 2205 samples, which is 50 ms of one channel at 44100 Hz. The loudest
        // window is judged, so silence or a long tail doesn't make a clip count as quiet.
        const size_t w = 2205;
        for (size_t i = 0; i < pcm.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
            // Keeps a running sum of squares: the new sample goes in and, from index 2205 on, the
            // one that left the window goes out. The sums are whole numbers small enough for a
            // double to hold exactly, so no rounding error builds up.
            acc += double(pcm[i]) * pcm[i];
            if (i >= w) acc -= double(pcm[i - w]) * pcm[i - w];
            best = std::max(best, acc);
        }
        // The root of the mean square, scaled to full range: a steady level of 8192 gives about
        // 0.25, inside the limits. A clip shorter than the window is still divided by its full
        // length and so reads quieter.
        double loud = std::sqrt(best / w) / 32767;
        EXPECT_LT(peak, 32000) << c << " clips";
        EXPECT_GT(loud, 0.12) << c << " is much quieter than the rest";
        EXPECT_LT(loud, 0.45) << c << " is much louder than the rest";
    }
    for (const char* t : {"MAIN", "ARCADE", "VERUS", "PREPARE", "BATTLE"}) {
        std::vector<int16_t> pcm;
        ASSERT_TRUE(readWav(sky::Assets::PathFor("Audio/Music/" + std::string(t), ".wav"), pcm)) << t;
        // One channel is assumed: 30 seconds are 1,323,000 samples.
        double seconds = pcm.size() / 44100.0;
        EXPECT_GE(seconds, 30.0) << t;
        EXPECT_LE(seconds, 60.0) << t;
    }
}

} // namespace

namespace {
// Every node of a scene or template document, with the component types it carries.
void CollectDuplicateComponents(const nlohmann::json& node, const std::string& where,
                                std::vector<std::string>& out) {
    if (!node.is_object()) return;
    // Counted anew for each node, so the same type on a parent and its child is fine. A type is
    // reported when its count reaches 2, so a third copy adds no second report.
    std::map<std::string, int> seen;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                ++seen[c["type"].get<std::string>()] == 2)
                out.push_back(where + "/" + node.value("name", "?") + ": two " +
                              c["type"].get<std::string>());
    // The document keeps its top nodes under roots and a node keeps its own under children; trying
    // both keys lets one function walk the whole tree while the path grows with the node names.
    for (const char* key : {"roots", "children"})
        if (auto it = node.find(key); it != node.end() && it->is_array())
            for (const auto& child : *it)
                CollectDuplicateComponents(child, where + "/" + node.value("name", ""), out);
}
} // namespace

TEST(SceneData, NoNodeOfAnySceneCarriesTwoComponentsOfOneType) {
    // Two managers of one kind on the boot scene's node would both start (two audio managers
    // playing over each other), and a lookup finds only one of them.
    std::vector<std::string> duplicates;
    // Looks at the files directly in the folder and doesn't enter subfolders.
    for (const auto& e : std::filesystem::directory_iterator(kData + "/Scenes")) {
        std::ifstream in(e.path());
        // Parsing without exceptions gives a discarded value for bad JSON, so the failure can name
        // the file.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << e.path();
        CollectDuplicateComponents(doc, e.path().filename().string(), duplicates);
    }
    EXPECT_TRUE(duplicates.empty()) << ::testing::PrintToString(duplicates);
}

namespace {
// Glowing (additive, visible) pieces of a puppet's pose: the aura and the hand glows.
int Glows(const sky::SkeletonAnimation& sk) {
    int n = 0;
    // Each piece adds 1 or 0. The alpha limit leaves out glows that are still in the pose but
    // faded to nearly nothing.
    for (const sky::PosePiece& p : sk.CapturePose())
        n += p.additive && p.color.a > 0.01f;
    return n;
}
} // namespace

// The hand glows go off in the next pose that does not use them, and an aura means powered up:
// none on the base level at rest, one on every transformed level.
TEST_F(ContentData, GlowsLastOnlyAsLongAsTheirPoseAndOnlyATransformedLevelRestsInAnAura) {
    sky::Node* n = engine->activeScene()->CreateRoot("puppet");
    auto* sk = n->AddComponent<sky::SkeletonAnimation>();
    sk->skeletonData = "Skeletons/Fighter";
    ASSERT_TRUE(sk->Load());
    // Loops the animation, so it is still running after the given number of frames even if it is
    // short.
    auto play = [&](const char* anim, int frames) {
        sk->SetAnimation(0, anim, true);
        for (int i = 0; i < frames; ++i)
            engine->Step(1.0f / 30);
    };
    ASSERT_TRUE(sk->SetSkin("kairen_0"));
    // The slots go back to their setup pose after each change of skin, before any glow is counted.
    sk->SetSlotsToSetupPose();
    play("idle_3_1", 5);
    EXPECT_EQ(Glows(*sk), 0) << "the base level at rest";
    play("Skill_Ultimate_1", 30);
    // Shows that Glows() does find lit hands; without this, the zeros expected below would prove
    // little.
    EXPECT_GT(Glows(*sk), 0) << "the ultimate lights the hands";
    // The ultimate is replayed before each animation, so each starts from lit hands and has three
    // frames, 0.1 seconds, to put them out.
    for (const char* next : {"idle_3_1", "Move_Forward", "Block", "Atk_Combo_0", "Hit_Normal_0"}) {
        play("Skill_Ultimate_1", 30);
        play(next, 3);
        EXPECT_EQ(Glows(*sk), 0) << next << " after the ultimate";
    }
    ASSERT_TRUE(sk->SetSkin("kairen_1"));
    sk->SetSlotsToSetupPose();
    play("idle_3_1", 5);
    // Uses the same idle as the base level check above, so the difference comes from the skin and
    // not from the pose.
    EXPECT_GT(Glows(*sk), 0) << "a transformed level rests in its aura";
}
