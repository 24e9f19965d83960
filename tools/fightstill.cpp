// Bakes the picture the controls layout editor shows under the controls: the first stage as a
// fight starts, both fighters in place, without the overlay, drawn at 16:9 and halved:
// <out>/UI/FightStill.png, 640 x 360.
// It plays the real battle headless, so the picture follows the stages and fighters as they are.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "automation/HeadlessBattle.h"
#include "backends/render/Offscreen.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720; // 16:9: a wider screen shows it cut at the top and bottom

// Averages 2 x 2 blocks of the whole target: smooth edges at half the size.
sky::PixelImage Halved(const sky::OffscreenTarget& t) {
    sky::PixelImage img;
    img.width = kWidth / 2;
    img.height = kHeight / 2;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float acc[3] = {0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    sky::Color c = t.PixelAt(x * 2 + i, y * 2 + j);
                    acc[0] += c.r;
                    acc[1] += c.g;
                    acc[2] += c.b;
                }
            size_t o = (static_cast<size_t>(y) * img.width + x) * 4;
            for (int k = 0; k < 3; ++k)
                img.rgba[o + k] = static_cast<uint8_t>(std::lround(255 * acc[k] / 4));
            img.rgba[o + 3] = 255;
        }
    return img;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fightstill DATA_DIR OUT_DIR\n");
        return 2;
    }
    const std::string data = argv[1], out = argv[2];
    sky::Log::SetConsole(true, sky::LogLevel::Error);
    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("skyclash-fightstill-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(home);
    int status = 1;
    {
        auto request = BattleRequest::Parse("mode=VERSUS,map=0");
        if (!request.ok()) {
            std::fprintf(stderr, "fightstill: %s\n", request.error().c_str());
            return 1;
        }
        sky::Renderer::SetCanvas({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        HeadlessBattle::Options o;
        o.request = request.value();
        o.home = home.string();
        o.dataDir = data;
        HeadlessBattle run(o);
        // The fighters in place and the camera settled, before anyone moves.
        for (int i = 0; i < 900 && !(run.battle() && run.battle()->playerP1 && run.battle()->npcP2); ++i)
            run.Step();
        sky::Ads::RecordConsent(true); // the first start's question would cover the picture
        for (int i = 0; i < 150; ++i)
            run.Step();
        auto target = sky::OffscreenTarget::Create(kWidth, kHeight);
        if (!run.battle() || !InGameGUI::IsInstanceValid() || !target) {
            std::fprintf(stderr, "fightstill: the battle did not start: %s\n", run.dataError().c_str());
        } else {
            InGameGUI::I()->node()->SetActive(false); // the picture is the fight, not its overlay
            sky::RenderScene(run.engine(), target->BeginFrame());
            std::filesystem::create_directories(out + "/UI");
            status = sky::SavePng(Halved(*target), out + "/UI/FightStill.png") ? 0 : 1;
        }
    }
    std::filesystem::remove_all(home);
    return status;
}
