// The skyclash program: the game in a window, or --headless for automation and tests.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/Options.h"
#include "platform/StopSignals.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto opts = ParseOptions(args);
    if (!opts.ok()) {
        std::fprintf(stderr, "skyclash: %s\n", opts.error().c_str());
        return 2;
    }
    if (opts.value().version) {
        std::printf("skyclash %s\n", SKYCLASH_VERSION);
        return 0;
    }
    if (opts.value().help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    // A headless run stops on SIGTERM and SIGINT the normal way, also when one comes while it is
    // still setting up or already closing (the window leaves them to SDL, which asks it to quit).
    if (opts.value().headless || !opts.value().replay.empty()) sky::StopSignals::Install();
    return RunGame(opts.value());
}
