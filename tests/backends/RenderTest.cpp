// Software rendering of canvases: a screenshot written through the headless backend, fills,
// group alpha and grayscale sprites checked pixel by pixel.
#include <cmath>

#include "backends/render/Offscreen.h"
#include "tests/platform/UiFixture.h"

namespace {

using sky::Color;
using sky::Vec2;

// Compares the colour channels one by one and leaves alpha out. The default tolerance of 0.06 is
// about 15 steps of 255, room for rounding and blending but far less than the gaps between the
// colours these tests tell apart.
bool Near(Color got, Color want, float tol = 0.06f) {
    return std::fabs(got.r - want.r) < tol && std::fabs(got.g - want.g) < tol &&
           std::fabs(got.b - want.b) < tol;
}
std::string Str(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class RenderTest : public uitest::UiTest {
protected:
    // The position is an offset from the parent's centre, so on the 1280x720 canvas {-400, 200}
    // puts the centre at canvas point (240, 560), which is where the checks sample.
    sky::Image* Solid(sky::Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color c) {
        auto* img = Box(parent, name, pos, size)->AddComponent<sky::Image>();
        img->color = c;
        return img;
    }
    // Canvas point -> pixel of the 1280x720 image (y down).
    static Color At(const sky::PixelImage& img, Vec2 canvas) {
        // Canvas y runs up and image rows run down, so canvas (10, 10) reads row 710. A canvas y
        // of 0 would give row 720, one past the last row, so sample points need a y above 0.
        return img.At(static_cast<int>(canvas.x), static_cast<int>(720 - canvas.y));
    }
};

TEST_F(RenderTest, AScreenshotShowsShapesTextAndFadedPanels) {
    Solid(canvasNode, "Sky", {0, 0}, {1280, 720}, {0.1f, 0.2f, 0.5f, 1});
    Solid(canvasNode, "Red", {-400, 200}, {200, 100}, {1, 0, 0, 1});
    auto* disc = Solid(canvasNode, "Disc", {400, 200}, {160, 160}, {0, 1, 0, 1});
    disc->shape = sky::Image::Shape::Circle;
    sky::Node* faded = Box(canvasNode, "Faded", {0, -250}, {200, 100});
    // The alpha sits on the parent while the white child stays opaque, so the half-white checked
    // below can come only from the group's alpha reaching its children.
    faded->AddComponent<sky::CanvasGroup>()->alpha = 0.5f;
    Solid(faded, "White", {0, 0}, {200, 100}, Color::white());
    sky::Node* title = Box(canvasNode, "Title", {0, 0}, {800, 120});
    auto* text = title->AddComponent<sky::Text>();
    text->text = "SKYCLASH";
    text->fontSize = 96;
    text->bold = true;
    text->color = {1, 1, 0.2f, 1};

    std::string png = (dir / "shot.png").string();
    // Asks for the third frame. The two steps that follow must leave no file, and the one after
    // them must write it.
    engine->backend()->RequestScreenshot(3, png);
    Steps(2);
    EXPECT_FALSE(std::filesystem::exists(png)) << "only the requested frame is drawn";
    Steps(1);
    auto img = sky::LoadPng(png);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width, 1280);
    EXPECT_EQ(img->height, 720);

    Color sky{0.1f, 0.2f, 0.5f, 1};
    EXPECT_TRUE(Near(At(img.value(), {10, 10}), sky)) << Str(At(img.value(), {10, 10}));
    EXPECT_TRUE(Near(At(img.value(), {240, 560}), {1, 0, 0, 1})) << Str(At(img.value(), {240, 560}));
    EXPECT_TRUE(Near(At(img.value(), {1040, 560}), {0, 1, 0, 1}));
    // The point is about 106 from the centre, outside the radius of 80 but still inside the
    // 160x160 box, so a disc drawn as a plain square fails here.
    EXPECT_TRUE(Near(At(img.value(), {1040 + 75, 560 + 75}), sky)) << "the disc's corner is sky, not green";
    // Half white over the sky colour is (0.55, 0.6, 0.75). The panel's centre is at canvas (640,
    // 110), 250 below the middle.
    Color halfWhite = Color::Lerp(sky, Color::white(), 0.5f);
    EXPECT_TRUE(Near(At(img.value(), {640, 110}), halfWhite)) << Str(At(img.value(), {640, 110}));

    int yellow = 0;
    // Scans the title's 800x120 box. Counting pixels instead of sampling fixed points keeps the
    // check free of exact glyph shapes; 3000 is about 3% of the 96000 scanned.
    for (int y = 300; y < 420; ++y)
        for (int x = 240; x < 1040; ++x) {
            Color c = img->At(x, y);
            yellow += c.r > 0.8f && c.g > 0.8f && c.b < 0.5f;
        }
    EXPECT_GT(yellow, 3000) << "the title's letters are drawn";
}

TEST_F(RenderTest, FillAmountsCutTheImageFromItsOrigin) {
    using FM = sky::Image::FillMethod;
    struct Case {
        const char* what;
        FM method;
        int origin;
        float amount;
        Vec2 filled, empty; // offsets from the centre of a 200x200 image, canvas units
    };
    // Offsets run from -100 to 100 with y up. The bottom quarter fills -100 to -50, so -80 is
    // white and -20 is not. Three quarters clockwise from the top leave just the top-left quadrant
    // empty, hence {-50, 50}.
    const Case cases[] = {
        {"left half", FM::Horizontal, 0, 0.5f, {-50, 0}, {50, 0}},
        {"right half", FM::Horizontal, 1, 0.5f, {50, 0}, {-50, 0}},
        {"bottom quarter", FM::Vertical, 0, 0.25f, {0, -80}, {0, -20}},
        {"top quarter", FM::Vertical, 1, 0.25f, {0, 80}, {0, 20}},
        {"quarter clockwise from the bottom", FM::Radial360, 0, 0.25f, {-50, -50}, {50, -50}},
        {"three quarters from the top", FM::Radial360, 2, 0.75f, {-50, -50}, {-50, 50}},
        {"nothing", FM::Horizontal, 0, 0.0f, {0, 0}, {-90, 0}},
    };
    auto target = sky::OffscreenTarget::Create();
    ASSERT_TRUE(target);
    for (const Case& c : cases) {
        // The target is shared by the cases, so each frame has to start black: the left half
        // painted by the first case is where the second expects nothing.
        sky::Renderer& r = target->BeginFrame();
        sky::Image img;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        // The rectangle is centred on (640, 360), the point the offsets in px are measured from.
        img.Draw(r, sky::Rect{540, 260, 200, 200}, 1);
        auto px = [&](Vec2 off) {
            return target->PixelAt(static_cast<int>(640 + off.x), static_cast<int>(360 - off.y));
        };
        // With an amount of 0 there is no filled point to sample, so that row's first offset is
        // just a filler.
        if (c.amount > 0) {
            EXPECT_TRUE(Near(px(c.filled), Color::white())) << c.what << " filled " << Str(px(c.filled));
        }
        EXPECT_TRUE(Near(px(c.empty), Color::black())) << c.what << " empty " << Str(px(c.empty));
    }
}

TEST_F(RenderTest, SpritesLoadFromPngAndGreyOut) {
    // Make a small orange PNG to load back as a sprite.
    auto painter = sky::OffscreenTarget::Create(64, 32);
    ASSERT_TRUE(painter);
    // Two triangles sharing the diagonal from (0, 0) to (64, 32) cover the whole 64x32 target,
    // leaving no unpainted pixels in the sprite.
    painter->BeginFrame().DrawTriangles({{{0, 0}, {1, 0.5f, 0, 1}, {}},
                                         {{64, 0}, {1, 0.5f, 0, 1}, {}},
                                         {{64, 32}, {1, 0.5f, 0, 1}, {}},
                                         {{0, 0}, {1, 0.5f, 0, 1}, {}},
                                         {{64, 32}, {1, 0.5f, 0, 1}, {}},
                                         {{0, 32}, {1, 0.5f, 0, 1}, {}}});
    std::filesystem::create_directories(dir / "UI");
    // The sprite name "UI/Badge" stands for this file under the data folder, so it is saved before
    // any image asks for it.
    ASSERT_TRUE(painter->SavePng((dir / "UI" / "Badge.png").string()));

    auto* color = Box(canvasNode, "Color", {-200, 0}, {200, 200})->AddComponent<sky::Image>();
    color->SetSprite("UI/Badge");
    color->preserveAspect = true; // 2:1 inside a square: bands above and below stay empty
    auto* gray = Box(canvasNode, "Gray", {200, 0}, {200, 100})->AddComponent<sky::Image>();
    gray->SetSprite("UI/Badge");
    gray->grayscale = true;
    auto* missing = Box(canvasNode, "Missing", {0, 250}, {100, 100})->AddComponent<sky::Image>();
    missing->SetSprite("UI/NoSuchImage");

    std::string png = (dir / "sprites.png").string();
    engine->backend()->RequestScreenshot(1, png);
    Steps(1);
    auto img = sky::LoadPng(png);
    ASSERT_TRUE(img.ok()) << img.error();
    Color orange{1, 0.5f, 0, 1};
    EXPECT_TRUE(Near(At(img.value(), {440, 360}), orange)) << Str(At(img.value(), {440, 360}));
    // The 2:1 sprite fits as 200x100, canvas y 310 to 410. The sample at 445 is inside the 200x200
    // box but above that band.
    EXPECT_TRUE(Near(At(img.value(), {440, 445}), Color::black()))
        << "aspect kept: " << Str(At(img.value(), {440, 445}));
    Color g = At(img.value(), {840, 360});
    EXPECT_NEAR(g.r, g.g, 0.02f);
    EXPECT_NEAR(g.g, g.b, 0.02f);
    // Equal channels alone would also pass for black, so the brightness is checked too; a plain
    // average of the orange is 0.5.
    EXPECT_GT(g.r, 0.4f) << Str(g);
    EXPECT_EQ(missing->texture(), nullptr);
}

} // namespace
