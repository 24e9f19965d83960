// Skeletal 2D animation: our own small runtime for puppets made of bones and procedural shapes.
//
// Data (data/Skeletons/<name>.json):
// {
//   "bones": [{"name": "root"}, {"name": "torso", "parent": "root", "x": 0, "y": 40, "rotation": 90,
//              "length": 50, "scaleX": 1, "scaleY": 1}, ...],                  // parents come first
//   "slots": [{"name": "torso", "bone": "torso", "attachment": "torso", "color": "#ffffff"}, ...], // draw
//   order "skins": {"default": {"torso": {"torso": {"type": "box", "x": 25, "y": 0, "width": 50, "height":
//   30,
//                                             "rotation": 0, "color": "#3050c0", "radius": 6}}}, ...},
//   // attachment types: "box" (rounded with radius), "ellipse" (width/height), "polygon" ("points":
//   [x,y,...]),
//   // "capsule" (width/height); each may carry "outline": "#RRGGBB", "additive": true (glow).
//   // A named skin adds to / replaces the default skin's attachments slot by slot.
//   "animations": {"idle": {"duration": 1.0,
//       "bones": {"torso": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 5}],
//                           "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y":
//                           1}]}},
//       "slots": {"fx": {"attachment": [{"time": 0, "name": null}], "color": [{"time": 0, "color":
//       "#ffffffff"}]}}, "events": [{"time": 0.3, "name": "Hit"}]}}
// }
// Bone timeline values are offsets from the set-up pose (rotate and translate add to it, scale
// multiplies it); keys interpolate linearly. Slot attachment keys step (the last key at or before the
// time wins; "name": null hides the slot); colour keys interpolate and multiply the attachment colour.
// Slots an animation does not key keep their state until SetSlotsToSetupPose. Events fire once each
// as the time passes them (also across a loop wrap); start fires in SetAnimation, complete at each
// loop end and once at the end of a one-shot, which then holds its last pose. A missing "duration"
// is the time of the last key. Polygons must be convex. Problems in the data are logged with the
// file and the key, and the skeleton stays empty (it draws nothing).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace sky {

class StateArchive;

struct SkeletonData; // parsed, shared between instances

struct TrackEntry {
    std::string animation;
    bool loop = false;
    float time = 0; // seconds into the animation
    float duration = 0;
};
struct AnimEvent {
    std::string name;
    float time = 0;
};

// A 2D affine map: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
};

// One drawn piece of a pose, for after-images: the attachment's outline in its bone's space
// (owned by the skeleton data the snapshot holds) and the map that places it in the world, so
// a snapshot costs one transform per piece; the world points are made only when drawn.
struct PosePiece {
    int shape = 0;                                  // 0 box, 1 ellipse, 2 polygon, 3 capsule
    const std::vector<Vec2>* shapePoints = nullptr; // bone space
    Affine2 toWorld;
    Color color, outline;
    bool additive = false;
    size_t size() const { return shapePoints ? shapePoints->size() : 0; }
    Vec2 Point(size_t i) const { return toWorld((*shapePoints)[i]); }
    std::vector<Vec2> WorldPoints() const;
};
struct PoseSnapshot {
    std::shared_ptr<const SkeletonData> data; // keeps the pieces' shapes alive
    std::vector<PosePiece> pieces;
    size_t size() const { return pieces.size(); }
    bool empty() const { return pieces.empty(); }
    const PosePiece& operator[](size_t i) const { return pieces[i]; }
    auto begin() const { return pieces.begin(); }
    auto end() const { return pieces.end(); }
};

class SkeletonAnimation : public Component {
public:
    std::string skeletonData; // asset path, e.g. "Skeletons/Fighter"
    std::string initialSkin = "default";
    std::string initialAnimation;
    bool initialLoop = true;
    float timeScale = 1;
    Color tint = Color::white();
    int sortingOrder = 0;
    // False for a puppet shown inside a canvas (UIPuppet draws it there): it plays but draws
    // nothing in the world.
    bool drawInWorld = true;

    bool Load(); // loads skeletonData (Awake calls it); false with a logged error when missing
    // Plays on track 0, replacing what plays; fires start (and complete of the old one is not fired).
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    const TrackEntry* current() const;
    const std::string& AnimationName() const; // empty when nothing plays
    bool HasAnimation(const std::string& name) const;
    bool SetSkin(const std::string& skinName);
    const std::string& skin() const { return skin_; }
    void SetSlotsToSetupPose();
    void SetToSetupPose();
    PoseSnapshot CapturePose() const;
    void CapturePose(PoseSnapshot& into) const; // reuses `into`'s storage
    // The same pieces in the skeleton's own space (no node transform), for drawing elsewhere.
    PoseSnapshot CaptureLocalPose() const;
    // Stops playing (keeps the pose).
    void ClearTracks();

    // Notifications: start of an animation, completion (each loop end for looping ones), events.
    std::function<void(const TrackEntry&)> onStart, onComplete;
    std::function<void(const TrackEntry&, const AnimEvent&)> onEvent;

    void Reflect(Fields& f) override;
    void Awake() override;
    void Update() override;
    bool IsRenderable() const override { return drawInWorld; }
    int SortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& ctx) override;

    // What plays and how far, for a saved simulation: the events an animation fires drive the
    // fight, so a restored skeleton fires the rest of them at the same frames again.
    void Persist(StateArchive& ar);

    struct State;
    SkeletonAnimation();
    ~SkeletonAnimation() override;

private:
    std::string skin_;
    std::unique_ptr<State> st_;
};

} // namespace sky
