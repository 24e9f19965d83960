// Win rates of a scripted player of fixed skill against each difficulty: N headless fights per
// difficulty, each with its own seed, fighters and stage. Prints one row per difficulty.
//
//   winrate [fights-per-difficulty] [max-seconds-per-fight]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/HeadlessBattle.h"
#include "battle/InGameManager.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    int fights = argc > 1 ? std::atoi(argv[1]) : 12;
    int maxSeconds = argc > 2 ? std::atoi(argv[2]) : 240;
    if (fights < 1 || maxSeconds < 10) {
        std::fprintf(stderr, "usage: winrate [fights-per-difficulty >= 1] [max-seconds-per-fight >= 10]\n");
        return 2;
    }
    sky::Log::SetConsole(false);
    std::string root = (std::filesystem::temp_directory_path() / "skyclash-winrate").string();
    const char* names[] = {"EASY", "MEDIUM", "HARD", "HELL"};
    // Fighters anyone can pick at the start; the opponent is a different one of the roster.
    const int players[] = {0, 1, 2, 3, 11};
    const int roster = 12;

    std::printf("%-8s %6s %6s %6s %8s %10s %12s\n", "level", "fights", "wins", "losses", "undecided",
                "win rate", "avg seconds");
    for (int d = 0; d < 4; ++d) {
        int wins = 0, losses = 0, open = 0;
        double seconds = 0;
        for (int i = 0; i < fights; ++i) {
            uint64_t seed = 1000 * (d + 1) + static_cast<uint64_t>(i);
            int player = players[i % 5];
            int npc = (player + 1 + (i * 7) % (roster - 1)) % roster;
            HeadlessBattle::Options o;
            o.seed = seed;
            o.home = root + "/" + std::to_string(seed);
            std::filesystem::remove_all(o.home);
            o.request.player = player;
            o.request.npc = npc;
            o.request.map = i % 5;
            o.request.mode = GameMode::VERSUS;
            o.request.difficulty = static_cast<GameDifficulty>(d);
            o.bot = BotSkill{};
            HeadlessBattle run(o);
            bool decided = run.RunToEnd(int64_t{maxSeconds} * 30);
            if (!run.dataError().empty()) {
                std::fprintf(stderr, "data error: %s\n", run.dataError().c_str());
                return 1;
            }
            InGameManager* b = run.battle();
            if (decided && b && b->battleEnded) {
                (b->battleWon ? wins : losses)++;
                seconds += run.frame() / 30.0;
            } else {
                ++open;
            }
        }
        int decidedCount = wins + losses;
        std::printf("%-8s %6d %6d %6d %8d %9.0f%% %12.1f\n", names[d], fights, wins, losses, open,
                    fights ? 100.0 * wins / fights : 0.0, decidedCount ? seconds / decidedCount : 0.0);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(root);
    return 0;
}
