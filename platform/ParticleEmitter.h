// A small particle system for sparks, dust and glows. Template fields (keys = members):
//   "burst" (count emitted at start and on every OnSpawned), "rate" (per second), "duration"
//   (seconds of emission), "loop", "lifetime" [min, max], "speed" [min, max], "spread" (degrees
//   around the node's right axis; 360 = all round), "size" [start, end] world units, "colorStart",
//   "colorEnd", "gravity" (world units/s^2, downwards), "additive", "shape" ("Circle", "Spark" = a
//   streak along the velocity, "Ring"), "sortingOrder", "worldSpace" (particles stay where they
//   were emitted when the node moves). Randomness comes from sky::EffectsRand(): seeded, so runs repeat, and
//   apart from the fight's draws.
#pragma once
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"

namespace sky {

class ParticleEmitter : public Component {
public:
    int burst = 10;
    float rate = 0;
    float duration = 1;
    bool loop = false;
    Vec2 lifetime{0.4f, 0.8f};
    Vec2 speed{50, 150};
    float spread = 360;
    Vec2 size{8, 0};
    Color colorStart = Color::white();
    Color colorEnd = Color::white().WithAlpha(0);
    float gravity = 0;
    bool additive = true;
    std::string shape = "Circle";
    int sortingOrder = 0;
    bool worldSpace = true;

    // Clears the particles and starts emitting again (burst first).
    void Restart();
    void Stop() { emitting_ = false; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void Reflect(Fields& f) override;
    void OnEnable() override { Restart(); }
    void OnSpawned() override { Restart(); }
    void Update() override;
    bool IsRenderable() const override { return true; }
    int SortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& ctx) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age, life;
    };
    void Emit(int count);
    std::vector<Particle> particles_;
    bool emitting_ = false, burstPending_ = false;
    float elapsed_ = 0, carry_ = 0;
};

} // namespace sky
