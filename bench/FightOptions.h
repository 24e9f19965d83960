// The fight both battle benchmarks measure: a versus fight on one stage, the opponent at HARD and
// the player's side played by the bot, in a fresh home whose player has already answered the
// advert question (otherwise the consent dialog covers the fight and the frame measured is mostly
// that dialog). adsAnswered = false leaves the question open, to measure the fight under the dialog.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/HeadlessBattle.h"

inline HeadlessBattle::Options BenchFightOptions(const std::string& homeName, uint64_t seed = 0,
                                                 bool adsAnswered = true) {
    HeadlessBattle::Options o;
    if (seed) o.seed = seed;
    o.home = (std::filesystem::temp_directory_path() / homeName).string();
    std::filesystem::remove_all(o.home);
    std::filesystem::create_directories(o.home);
    if (adsAnswered) std::ofstream(std::filesystem::path(o.home) / "prefs.json") << R"({"AdsConsent": 0})";
    o.request.player = 0;
    o.request.npc = 3;
    o.request.map = 1;
    o.request.mode = GameMode::VERSUS;
    o.request.difficulty = GameDifficulty::HARD;
    o.bot = BotSkill{};
    return o;
}
