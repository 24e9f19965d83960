// Rectangles of widgets from anchors, pivots, positions, sizes and the node transform.
#include <functional>

#include "platform/Renderer.h"
#include "tests/platform/UiFixture.h"

namespace {

using sky::Rect;
using sky::Vec2;

// Checks where widgets land on a 1280 by 720 canvas with its origin at the lower left and y
// pointing up, and when a text has to be laid out again. The layout tests hang small trees of
// nodes under canvasNode, set the RectTransform fields directly and compare WorldRect() with
// literal rectangles, to within 0.01. No frame is stepped in between, so WorldRect() has to
// reflect a field or transform change at once. The text test calls Draw() itself, with a renderer
// that draws nothing and records what it was asked.
void ExpectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, AnchorsPivotsAndSizesPlaceARectInTheCanvas) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect want;
    };
    // The pivot lands on the anchor point plus pos, and the size is the anchor span plus size.
    // Centred: the anchor is (640, 360), the pivot goes to (650, 380), and taking off half of 100
    // by 50 gives (600, 355). Stretched: the span is the whole canvas, so -20 leaves 1260 by 700,
    // ten units in on each side. The top bar stretches in x only, so its height is 0 + 80, hanging
    // down from 720 to 640.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 355, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}, {5, 5, 40, 30}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1170, 670, 100, 40}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
    };
    for (const Case& c : cases) {
        sky::Node* n = canvasNode->CreateChild(c.what);
        auto* rt = n->AddComponent<sky::RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        ExpectRect(rt->WorldRect(), c.want, c.what);
    }
}

TEST_F(LayoutTest, NestedRectsAreRelativeToTheirParent) {
    sky::Node* panel = Box(canvasNode, "Panel", {100, 100}, {400, 200}, {0, 0});
    panel->GetComponent<sky::RectTransform>()->pivot = {0, 0};
    sky::Node* inner = panel->CreateChild("Inner");
    auto* irt = inner->AddComponent<sky::RectTransform>();
    irt->anchorMin = {0, 0};
    irt->anchorMax = {1, 1};
    irt->sizeDelta = {-20, -20};
    // The anchor (0, 1) is the top-left corner of the inner rect, (110, 290). With the pivot on
    // the label's own top-left corner, its lower edge is at 290 - 20 = 270.
    sky::Node* label = Box(inner, "Label", {0, 0}, {50, 20}, {0, 1});
    label->GetComponent<sky::RectTransform>()->pivot = {0, 1};
    // A plain node (no RectTransform) fills its parent.
    sky::Node* plain = inner->CreateChild("Plain");
    // The plain node passes on the inner rect unchanged, so the anchor (1, 0) is its lower-right
    // corner, (490, 110). The centred pivot then takes 5 off both coordinates.
    sky::Node* under = Box(plain, "Under", {0, 0}, {10, 10}, {1, 0});

    ExpectRect(irt->WorldRect(), {110, 110, 380, 180}, "inner");
    ExpectRect(label->GetComponent<sky::RectTransform>()->WorldRect(), {110, 270, 50, 20}, "label");
    ExpectRect(under->GetComponent<sky::RectTransform>()->WorldRect(), {485, 105, 10, 10},
               "under a plain node");
}

TEST_F(LayoutTest, NodeScaleRotationAndPositionMoveTheRect) {
    sky::Node* parent = Box(canvasNode, "Scaled", {0, 0}, {100, 100});
    parent->setLocalScale({2, 2, 1});
    // A parent's scale multiplies the child's offset as well as its size: 25 becomes 50, so the
    // centre is at (690, 360) and the 10 by 10 box covers 20 by 20.
    sky::Node* child = Box(parent, "Child", {25, 0}, {10, 10});
    ExpectRect(parent->GetComponent<sky::RectTransform>()->WorldRect(), {540, 260, 200, 200},
               "scaled parent");
    ExpectRect(child->GetComponent<sky::RectTransform>()->WorldRect(), {680, 350, 20, 20},
               "child of a scaled parent");
    EXPECT_NEAR(child->GetComponent<sky::RectTransform>()->size().x, 10, 0.01f) << "size() is unscaled";

    sky::Node* turned = Box(canvasNode, "Turned", {0, 0}, {100, 50});
    turned->setLocalEulerAngles({0, 0, 90});
    // WorldRect() is the upright box around the turned widget: 100 by 50 about (640, 360) becomes
    // 50 by 100.
    ExpectRect(turned->GetComponent<sky::RectTransform>()->WorldRect(), {615, 310, 50, 100},
               "turned a quarter");
    // These two points tell a turned frame from an unturned one. (640, 400) is inside only after
    // the turn, as the unturned box ends at y = 385; (685, 360) is inside only before it, as the
    // turned box ends at x = 665.
    EXPECT_TRUE(sky::FrameOf(turned).Contains({640, 400}));
    EXPECT_FALSE(sky::FrameOf(turned).Contains({685, 360}));

    // Views park off-screen by moving their node; everything under them goes along.
    sky::Node* view = canvasNode->CreateChild("View");
    sky::Node* title = Box(view, "Title", {0, 0}, {200, 40});
    view->setLocalPosition({-1000000, 0, 0});
    EXPECT_LT(title->GetComponent<sky::RectTransform>()->WorldRect().x, -900000);
    view->setLocalPosition({0, 0, 0});
    ExpectRect(title->GetComponent<sky::RectTransform>()->WorldRect(), {540, 340, 200, 40}, "back on screen");
}

TEST_F(LayoutTest, ZeroOrNegativeSizesGiveAnEmptyRectThatHitsNothing) {
    // With both anchors on one point the span is 0, so the width would come out as -50; it has to
    // be clamped to exactly 0.
    sky::Node* n = Box(canvasNode, "Squashed", {0, 0}, {-50, 10});
    n->AddComponent<sky::Image>();
    EXPECT_EQ(n->GetComponent<sky::RectTransform>()->WorldRect().w, 0);
    sky::Node* flat = Box(canvasNode, "Flat", {0, 0}, {100, 100});
    flat->AddComponent<sky::Image>();
    // At full scale this image would cover the point probed below, so a null result shows that the
    // zero scale took it out of the hit test.
    flat->setLocalScale({0, 0, 1});
    EXPECT_EQ(sky::UI::RaycastAt({640, 360}), nullptr);
}

} // namespace

namespace {

// Measures text as half its size per character and counts the measurements.
struct MeasuringRenderer : sky::Renderer {
    int measures = 0;
    float scale = 1, drawnSize = 0;
    void Clear(sky::Color) override {}
    void SetBlend(sky::Blend) override {}
    void DrawTriangles(const std::vector<sky::Vertex>&, const sky::Texture*, bool) override {}
    void DrawText(const std::string&, Vec2, float size, sky::Color, sky::HAlign, sky::VAlign, bool) override {
        drawnSize = size;
    }
    Vec2 MeasureText(const std::string& s, float size, bool) override {
        ++measures;
        // A 26-character name at size 40 measures 0.5 * 40 * 26 = 520, far wider than the 200 of
        // the box. Bold is ignored here, so switching it shows up in the number of measurements
        // and not in the size.
        return {0.5f * size * static_cast<float>(s.size()), size};
    }
    float TextScale() const override { return scale; }
    std::shared_ptr<sky::Texture> LoadTexture(const std::string&) override { return nullptr; }
    void SetClip(Rect) override {}
};

// A text that shrinks to fit is measured when it is laid out, not at every frame it is drawn, and
// every change that can move its layout lays it out again, to the size a fresh text would take.
TEST_F(LayoutTest, TextIsMeasuredWhenItChangesNotAtEveryFrame) {
    auto* t = engine->CreateNode("Label")->AddComponent<sky::Text>();
    t->text = "A rather long fighter name";
    t->fontSize = 40;
    t->minFontSize = 10;
    sky::UIFrame f;
    f.local = {0, 0, 200, 60};
    MeasuringRenderer r;
    t->Draw(r, f, 1);
    EXPECT_LT(r.drawnSize, 40); // shrunk to fit
    // The first draw had to lay the text out; the count after it is the baseline that the five
    // unchanged draws must not raise.
    const int laidOut = r.measures;
    for (int i = 0; i < 5; ++i)
        t->Draw(r, f, 1);
    EXPECT_EQ(r.measures, laidOut);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up in this order, each applied on top of the ones before. "Short" is 100
    // wide at size 40 and fits the box of 200, then no longer fits once the box is 90. The
    // smallest size changes nothing visible at font size 30, where the text is 75 wide, so there
    // the count alone proves a new layout.
    const Change changes[] = {
        {"text", [&] { t->text = "Short"; }},     {"box", [&] { f.local.w = 90; }},
        {"font size", [&] { t->fontSize = 30; }}, {"smallest size", [&] { t->minFontSize = 20; }},
        {"bold", [&] { t->bold = true; }},        {"text scale", [&] { r.scale = 2; }},
    };
    for (const Change& c : changes) {
        c.apply();
        const int before = r.measures;
        t->Draw(r, f, 1);
        EXPECT_GT(r.measures, before) << c.what;
        // A new component has no earlier layout to reuse, which makes its size the reference. It
        // draws into its own renderer so that its measurements don't mix with those of r.
        auto* fresh = engine->CreateNode("Fresh")->AddComponent<sky::Text>();
        fresh->text = t->text;
        fresh->fontSize = t->fontSize;
        fresh->minFontSize = t->minFontSize;
        fresh->bold = t->bold;
        MeasuringRenderer other;
        other.scale = r.scale;
        fresh->Draw(other, f, 1);
        EXPECT_FLOAT_EQ(r.drawnSize, other.drawnSize) << c.what;
    }
}

} // namespace
