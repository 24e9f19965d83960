// Bakes the fighters' menu avatars and intro pictures from their own skeleton and skin, drawn
// with the game's renderer on the headless backend, into the build's generated data folder:
//   <out>/UI/MenuAvatar/<image>.png  head and shoulders, 240 x 240
//   <out>/UI/Intro/<image>.png       the whole fighter in its show-up pose, 360 x 360
// With --preview DIR it also writes review pictures: every stage and a pose sheet per fighter.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/render/Offscreen.h"
#include "foundation/BNDataTable.h"
#include "foundation/CharacterInfo.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"

namespace {

// Averages `factor` x `factor` blocks of the square [x0, x0 + size) x [y0, y0 + size): smooth edges.
sky::PixelImage Downsample(const sky::OffscreenTarget& t, int x0, int y0, int size, int factor) {
    // Integer division drops any remainder, so size should be a multiple of factor: 720 by 3 gives
    // 240 pixels a side and 720 by 2 gives 360.
    int n = size / factor;
    sky::PixelImage img;
    img.width = img.height = n;
    std::vector<uint8_t>& out = img.rgba;
    out.resize(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    // The square must lie inside the target. The callers pass x 280 to 999 and y 0
                    // to 719 of a 1280 x 720 picture.
                    sky::Color c = t.PixelAt(x0 + x * factor + i, y0 + y * factor + j);
                    acc[0] += c.r;
                    acc[1] += c.g;
                    acc[2] += c.b;
                }
            size_t o = (static_cast<size_t>(y) * n + x) * 4;
            // With factor 3, nine samples of 1.0 sum to 9, and 255 * 9 / 9 gives 255. Channels
            // must stay within 0 to 1, or the value no longer fits the byte.
            for (int k = 0; k < 3; ++k)
                out[o + k] = static_cast<uint8_t>(std::lround(255 * acc[k] / (factor * factor)));
            out[o + 3] = 255;
        }
    return img;
}

// A vertical gradient with a soft glow behind the fighter in its energy colour.
void Backdrop(sky::Renderer& r, sky::Color ki) {
    // The energy colour is darkened so the fighter stands out. White gives a bottom of 0.35, 0.35,
    // 0.48, and the extra 0.08 keeps a little blue under any colour.
    sky::Color top{0.05f, 0.06f, 0.12f, 1}, bottom{ki.r * 0.35f, ki.g * 0.35f, ki.b * 0.4f + 0.08f, 1};
    const float W = sky::Renderer::kWidth, H = sky::Renderer::kHeight;
    const int n = 36; // flat bands: the same stylised blend as the stages' skies
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 lets u reach exactly 1 in the last band. Each band runs one unit past
        // its lower edge, so rounding cannot leave a gap before the next.
        float u = i / float(n - 1), y0 = H * i / n, y1 = H * (i + 1) / n + 1;
        sky::Color c = sky::Color::Lerp(top, bottom, u);
        sky::Vec2 q[4] = {{0, y0}, {W, y0}, {W, y1}, {0, y1}};
        r.FillQuad(q, c);
    }
    // The four ellipses, sized 300, 240, 180 and 120, add up where they overlap: the middle gets 4
    // * 0.07 = 0.28 of the colour and the outermost rim only 0.07. Alpha blending must come back
    // afterwards, because the fighter is drawn next with the same renderer.
    r.SetBlend(sky::Blend::Additive);
    for (int i = 0; i < 4; ++i)
        r.FillEllipse({W / 2, H / 2}, {300.0f - i * 60, 300.0f - i * 60}, 0, ki.WithAlpha(0.07f));
    r.SetBlend(sky::Blend::Alpha);
}

// One puppet serves all the pictures. The order is Init once, then for a picture Pose, BeginFrame
// on the target, the backdrop and Draw. The scene holds the node and its component, so both raw
// pointers are good only while engine lives.
struct Baker {
    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::OffscreenTarget> target;
    sky::Node* node = nullptr;
    sky::SkeletonAnimation* skel = nullptr;

    bool Init(const std::string& data) {
        sky::EngineConfig cfg;
        cfg.dataDir = data;
        cfg.homeDir = (std::filesystem::temp_directory_path() / "skyclash-portraits").string();
        engine = std::make_unique<sky::Engine>(cfg, sky::CreateHeadlessBackend());
        target = sky::OffscreenTarget::Create(1280, 720);
        // Stopping here leaves node and skel null, so Pose and Draw may be called only after Init
        // has returned true.
        if (!target) return false;
        node = engine->activeScene()->CreateRoot("puppet");
        skel = node->AddComponent<sky::SkeletonAnimation>();
        // The asset name has to be set before Load, which reads it.
        skel->skeletonData = "Skeletons/Fighter";
        return skel->Load();
    }
    // Poses the puppet: the skin, an animation and how far into it.
    void Pose(const std::string& skin, const std::string& anim, float seconds) {
        skel->SetSkin(skin);
        // The puppet still carries the slots of the picture before, so they are reset after the
        // skin change and before the new animation starts.
        skel->SetSlotsToSetupPose();
        skel->SetAnimation(0, anim, false);
        // Time advances in whole thirtieths, so the pose lands on the first frame at or after the
        // wanted moment: 0.14 s takes five steps and ends near 0.167 s. Step moves the whole
        // engine, not just this skeleton.
        for (float t = 0; t < seconds; t += 1.0f / 30)
            engine->Step(1.0f / 30);
    }
    void Draw(sky::Renderer& r, sky::Vec2 center, float ortho, sky::Vec2 at = {0, 0}) {
        // Draw neither clears nor begins a frame, so several calls can place the puppet at
        // different spots in one picture, as the pose sheet does. A smaller ortho brings the view
        // closer: 44 for the avatar, 84 for the whole fighter.
        node->setPosition({at.x, at.y, 0});
        sky::RenderContext ctx{r, sky::CameraView{center, ortho}};
        skel->Render(ctx);
    }
};

std::string Dir(const std::string& base, const std::string& sub) {
    // Directories that exist already are fine; a real failure throws and ends the program. The
    // returned path ends in a slash, so a file name can be appended directly.
    std::filesystem::create_directories(base + "/" + sub);
    return base + "/" + sub + "/";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: portraits DATA_DIR OUT_DIR [--preview PREVIEW_DIR]\n");
        return 2;
    }
    const std::string data = argv[1], out = argv[2];
    // An empty string means no preview. The flag counts only as the third argument with a
    // directory after it.
    const std::string preview = argc >= 5 && std::string(argv[3]) == "--preview" ? argv[4] : "";
    Baker b;
    if (!b.Init(data)) {
        std::fprintf(stderr, "portraits: cannot load the fighter skeleton\n");
        return 1;
    }
    sky::Assets::SetRoot(data);
    auto fighters = BNDataTable<ConfigFighterRecord>::LoadAs<ConfigFighter>("DataTable/ConfigFighter");
    if (!fighters.ok()) {
        std::fprintf(stderr, "portraits: %s\n", fighters.error().c_str());
        return 1;
    }
    // Failures are counted rather than fatal, so one bad picture does not hold back the rest, but
    // the exit code still tells the build.
    int failures = 0;
    const std::string avatars = Dir(out, "UI/MenuAvatar"), intros = Dir(out, "UI/Intro");
    for (const auto& f : fighters.value()->records) {
        auto levels = f.GetLevelData();
        // A fighter needs at least one level, since front() on an empty list is undefined. Missing
        // character info only costs the colour, which falls back to white.
        auto info = LoadCharacterInfo(levels.front());
        sky::Color ki = info.ok() ? info->kiColor : sky::Color::white();

        b.Pose(f.skin_name, "idle_3_1", 0.3f);
        sky::Renderer& r = b.target->BeginFrame();
        Backdrop(r, ki);
        b.Draw(r, {6, 34}, 44);
        // Cutting at x = 280 centres the 720 square in the 1280 wide target, (1280 - 720) / 2, and
        // uses its full height.
        if (!sky::SavePng(Downsample(*b.target, 280, 0, 720, 3), avatars + f.image + ".png")) ++failures;
        // Each further form in its own skin and energy colour, for the fight's panel after a
        // transformation.
        for (size_t lv = 1; lv < levels.size(); ++lv) {
            auto li = LoadCharacterInfo(levels[lv]);
            if (!li.ok()) continue;
            b.Pose(li->animatorController, "idle_3_1", 0.3f);
            sky::Renderer& rl = b.target->BeginFrame();
            Backdrop(rl, li->kiColor);
            b.Draw(rl, {6, 34}, 44);
            std::string file = avatars + f.image + "_" + std::to_string(lv) + ".png";
            if (!sky::SavePng(Downsample(*b.target, 280, 0, 720, 3), file)) ++failures;
        }

        b.Pose(f.skin_name, "Tranform_2_2", 1.2f);
        sky::Renderer& r2 = b.target->BeginFrame();
        Backdrop(r2, ki);
        b.Draw(r2, {0, 8}, 84);
        if (!sky::SavePng(Downsample(*b.target, 280, 0, 720, 2), intros + f.image + ".png")) ++failures;

        if (!preview.empty()) { // a pose sheet: every level, then the main moves at their key moment
            const std::pair<const char*, float> poses[] = {{"idle_3_1", 0.3f},
                                                           {"Atk_Combo_0", 0.14f},
                                                           {"Atk_Combo_7", 0.15f},
                                                           {"Atk_Combo_2", 0.17f},
                                                           {"Atk_Combo_3", 0.22f},
                                                           {"Atk_Strong_Dash", 0.2f},
                                                           {"Block", 0.2f},
                                                           {"Normal_Skill_0", 0.2f},
                                                           {"Skill_Ultimate_1", 1.5f},
                                                           {"buff_power_2_1_2", 0.5f},
                                                           {"Hit_Normal_0", 0.1f},
                                                           {"Hit_Normal_1", 0.2f},
                                                           {"Hit_die", 1.2f},
                                                           {"Tranform_1_1", 1.0f},
                                                           {"Atk_Combo_1", 0.15f}};
            // The frame begins once for the whole sheet; the puppet is then posed and drawn again
            // for each cell on top of the same backdrop.
            sky::Renderer& r3 = b.target->BeginFrame();
            Backdrop(r3, ki);
            int i = 0;
            for (size_t lv = 0; lv < levels.size(); ++lv, ++i) {
                auto li = LoadCharacterInfo(levels[lv]);
                b.Pose(li.ok() ? li->animatorController : f.skin_name, "Tranform_2_2", 1.2f);
                // Cells run six to a row, 220 apart across and 240 down: i = 7 is column 1 of row
                // 1, at x = -340 and y = -20.
                b.Draw(r3, {0, 0}, 360, {-560.0f + (i % 6) * 220, 220.0f - (i / 6) * 240});
            }
            // The moves start on the second row however many levels there were, which leaves room
            // for up to six levels in the first.
            i = 6;
            for (const auto& [anim, t] : poses) {
                b.Pose(f.skin_name, anim, t);
                b.Draw(r3, {0, 0}, 360, {-560.0f + (i % 6) * 220, 220.0f - (i / 6) * 240});
                ++i;
            }
            b.target->SavePng(Dir(preview, "poses") + f.image + ".png");
        }
    }

    if (!preview.empty()) { // every stage as the battle camera first sees it
        // RenderScene draws the active scene, where the puppet still stands, so it is switched off
        // before the stages are taken.
        b.node->SetActive(false);
        sky::Node* cam = b.engine->activeScene()->CreateRoot("Camera");
        cam->setPosition({0, -420 + 300, -30});
        cam->AddComponent<sky::Camera>()->orthographicSize = 360;
        auto maps = BNDataTable<ConfigBattleMapRecord>::LoadAs<ConfigBattleMap>("DataTable/ConfigBattleMap");
        if (maps.ok())
            for (const auto& m : maps.value()->records) {
                auto root = sky::Assets::Instantiate("Map/" + m.map_asset);
                if (!root.ok()) {
                    std::fprintf(stderr, "portraits: %s\n", root.error().c_str());
                    ++failures;
                    continue;
                }
                sky::Renderer& r = b.target->BeginFrame();
                sky::RenderScene(*b.engine, r);
                b.target->SavePng(Dir(preview, "stages") + m.map_asset + ".png");
                // Each stage goes before the next is loaded, otherwise it would show up in the
                // following pictures too.
                sky::DestroyImmediate(root.value());
            }
    }
    return failures == 0 ? 0 : 1;
}
