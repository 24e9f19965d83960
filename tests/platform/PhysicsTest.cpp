// Ray casts, box casts and overlaps against rotated, masked colliders.
#include <cmath>

#include "EngineFixture.h"
#include "platform/Physics.h"

using namespace sky;
using skytest::EngineTest;

// Places box colliders on new nodes and checks what the static Physics2D queries report about
// them. The expected numbers are plane geometry worked out by hand, so a change in what a hit's
// point, normal or distance means shows up here. The queries run straight after the nodes are set
// up, with no engine step between, so new colliders and later changes to them must count at once.
class Physics : public EngineTest {
protected:
    BoxCollider2D* Box(const char* name, Vec2 pos, Vec2 size, float angle = 0, int layer = 0) {
        Node* n = engine->CreateNode(name);
        n->setLocalPosition(pos);
        n->setLocalEulerAngles({0, 0, angle});
        n->layer = layer;
        auto* c = n->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
    static constexpr LayerMask kAll = ~0u;
};

TEST_F(Physics, RayHitPointAndNormalOnARotatedBox) {
    Box("R", {0, 0}, {2, 2}, 30);
    auto h = Physics2D::Raycast({-10, 0}, {1, 0}, 20, kAll);
    ASSERT_TRUE(h);
    // The face that is hit lies 1 from the centre along its tilted normal, so on y = 0 it is met
    // at x = -1 / cos 30 = -1.155, which is 8.845 from the start. That is why a length of 8 misses
    // below.
    EXPECT_NEAR(h.point.x, -1 / std::cos(30 * kDeg2Rad), 1e-3);
    EXPECT_NEAR(h.point.y, 0, 1e-4);
    EXPECT_NEAR(h.normal.x, -std::cos(30 * kDeg2Rad), 1e-3);
    EXPECT_NEAR(h.normal.y, -0.5f, 1e-3);
    EXPECT_NEAR(h.distance, 10 - 1 / std::cos(30 * kDeg2Rad), 1e-3);
    EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {1, 0}, 8, kAll)); // too short
    EXPECT_FALSE(Physics2D::Raycast({-10, 5}, {1, 0}, 20, kAll));
    // A ray that starts inside a box hits at distance 0 instead of at the far face.
    auto inside = Physics2D::Raycast({0.2f, 0}, {1, 0}, 5, kAll);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(Physics, MasksLayersDisabledAndInactiveCollidersFilterResultsSortedByDistance) {
    // Made in the order far, near, middle, so creation order cannot pass for distance order.
    Box("Far", {8, 0}, {1, 1}, 0, 3);
    Box("Near", {2, 0}, {1, 1}, 0, 3);
    Box("Mid", {5, 0}, {1, 1}, 0, 3);
    Box("OtherLayer", {3.5f, 0}, {1, 1}, 0, 9);
    BoxCollider2D* off = Box("Off", {1, 0}, {1, 1}, 0, 3);
    off->SetEnabled(false);
    Box("Inactive", {1.2f, 0}, {1, 1}, 0, 3)->node()->SetActive(false);
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 100, LayerBit(3));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].node()->name(), "Near");
    EXPECT_EQ(hits[1].node()->name(), "Mid");
    EXPECT_EQ(hits[2].node()->name(), "Far");
    // Into a list kept between frames: the same hits, whatever the list held before.
    std::vector<RaycastHit2D> kept;
    // Leaves a layer 9 hit in the list, which the next call must replace and not add to.
    Physics2D::RaycastAll({0, 0}, {1, 0}, 100, LayerBit(9), kept);
    Physics2D::RaycastAll({0, 0}, {1, 0}, 100, LayerBit(3), kept);
    ASSERT_EQ(kept.size(), hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(kept[i].collider, hits[i].collider) << i;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerBit(9)).node()->name(), "OtherLayer");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerBit(4)));
    off->SetEnabled(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerBit(3)).node()->name(), "Off");
}

TEST_F(Physics, OverlapHonoursRotationOfBothBoxesAndMirroredNodes) {
    Box("Diagonal", {0, 0}, {10, 1}, 45);
    EXPECT_NE(Physics2D::OverlapBox({3, 3}, {1, 1}, 0, kAll), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({3, -3}, {1, 1}, 0, kAll), nullptr);
    // Unturned, this query would span x -2 to 8 and y -3.25 to -2.75 and just miss the diagonal.
    EXPECT_NE(Physics2D::OverlapBox({3, -3}, {10, 0.5f}, -45, kAll), nullptr); // the query turned too
    BoxCollider2D* m = Box("Mirrored", {20, 0}, {2, 2});
    m->offset = {3, 0};
    m->node()->setLocalEulerAngles({0, 180, 0}); // the offset is mirrored to x = 17
    EXPECT_NE(Physics2D::OverlapBox({17, 0}, {0.5f, 0.5f}, 0, kAll), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({23, 0}, {0.5f, 0.5f}, 0, kAll), nullptr);
}

TEST_F(Physics, BoxCastSweepsToTheFirstContactAndZeroDistanceIsAnOverlap) {
    Box("Wall", {0, 0}, {2, 2});
    auto h = Physics2D::BoxCast({-10, 0}, {2, 2}, 0, {1, 0}, 20, kAll);
    ASSERT_TRUE(h);
    // The distance is how far the box's centre moves: its front edge starts at x = -9 and meets
    // the wall at -1 after 8.
    EXPECT_NEAR(h.distance, 8, 0.05);
    EXPECT_NEAR(h.point.x, -1, 0.05);
    EXPECT_NEAR(h.normal.x, -1, 1e-3);
    EXPECT_FALSE(Physics2D::BoxCast({-10, 0}, {2, 2}, 0, {1, 0}, 7, kAll));
    auto o = Physics2D::BoxCast({1.5f, 0.5f}, {2, 2}, 0, {0, 0}, 0, kAll);
    ASSERT_TRUE(o);
    EXPECT_EQ(o.distance, 0);
    EXPECT_GE(o.point.x, 0.5f - 0.05f); // inside both boxes
    EXPECT_LE(o.point.x, 1.0f + 0.05f);
    EXPECT_FALSE(Physics2D::BoxCast({5, 0}, {2, 2}, 0, {0, 0}, 0, kAll));
}
