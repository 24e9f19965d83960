/*
 * Emits short-lived particles in bursts and at a steady rate, moves and ages them, and draws them
 * with size and colour blended by age. Restart only arms the emitter; the next Update emits the
 * burst, then advances the whole list and drops expired particles. Positions are stored in world
 * space or in the node's own space depending on worldSpace, and Emit and Render must read that
 * flag the same way while particles are alive.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

namespace sky {

void ParticleEmitter::Reflect(Fields& f) {
    f("burst", burst);
    f("rate", rate);
    f("duration", duration);
    f("loop", loop);
    f("lifetime", lifetime);
    f("speed", speed);
    f("spread", spread);
    f("size", size);
    f("colorStart", colorStart);
    f("colorEnd", colorEnd);
    f("gravity", gravity);
    f("additive", additive);
    f("shape", shape);
    f("sortingOrder", sortingOrder);
    f("worldSpace", worldSpace);
    // Checked only when the template sets the key. Render draws a circle for any name it does not
    // know, so a new shape has to be added in both places.
    if (f.Has("shape") && shape != "Circle" && shape != "Spark" && shape != "Ring")
        f.Fail("shape", "unknown shape '" + shape + "'");
}

void ParticleEmitter::Restart() {
    particles_.clear();
    emitting_ = true;
    burstPending_ = true; // emitted on the next update, so a restart twice in a frame bursts once
    elapsed_ = 0;
    carry_ = 0;
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0) return;
    if (particles_.capacity() == 0) {
        // Room for the most particles alive at once, made at the first emission: a pooled emitter
        // then never grows its list again.
        float life = std::max(lifetime.x, lifetime.y);
        // Bursts that can overlap in a looping emitter: with life 0.8 and duration 0.5 that is 1 +
        // 2 = 3. With burst 10 and rate 20 the peak is then 30 + 16 + 1 = 47.
        float bursts = loop && duration > 0 ? 1 + std::ceil(life / duration) : 1;
        float peak = static_cast<float>(std::max(0, burst)) * bursts + std::max(0.0f, rate) * life + 1;
        particles_.reserve(static_cast<size_t>(std::clamp(peak, 16.0f, 2000.0f)));
    }
    Vec3 right = node()->right();
    // World-space particles need the node's heading added now; local ones get it from
    // TransformPoint when drawn. A heading of 90 with spread 60 gives angles from 60 to 120.
    float base = worldSpace ? std::atan2(right.y, right.x) * kRad2Deg : 0;
    Vec2 origin = worldSpace ? node()->position().xy() : Vec2{0, 0};
    for (int i = 0; i < count && particles_.size() < 2000; ++i) {
        float a = (base + EffectsRand().Range(-spread * 0.5f, spread * 0.5f)) * kDeg2Rad;
        float s = EffectsRand().Range(speed.x, speed.y);
        // The minimum keeps the age / life division in Render finite.
        float life = std::max(0.01f, EffectsRand().Range(lifetime.x, lifetime.y));
        particles_.push_back({origin, Vec2{std::cos(a), std::sin(a)} * s, 0, life});
    }
}

void ParticleEmitter::Update() {
    float dt = Time().deltaTime;
    if (burstPending_) {
        burstPending_ = false;
        Emit(burst);
    }
    if (emitting_) {
        elapsed_ += dt;
        if (rate > 0) {
            // Keeps the fraction between frames: rate 30 at 60 frames per second adds 0.5 each
            // time, so one particle appears every second frame instead of none.
            carry_ += rate * dt;
            int n = static_cast<int>(carry_);
            carry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= duration) {
            if (loop) {
                elapsed_ = 0;
                Emit(burst);
            } else
                emitting_ = false;
        }
    }
    for (auto& p : particles_) {
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEmitter::Render(RenderContext& ctx) {
    if (particles_.empty()) return;
    Renderer& r = ctx.r;
    r.SetBlend(additive ? Blend::Additive : Blend::Alpha);
    float ppu = ctx.camera.unitsToPixels();
    for (const auto& p : particles_) {
        float t = Clamp01(p.age / p.life);
        float sz = Lerp(size.x, size.y, t) * ppu;
        Color c = Color::Lerp(colorStart, colorEnd, t);
        Vec3 w = worldSpace ? Vec3(p.pos) : node()->TransformPoint(Vec3(p.pos));
        Vec2 s = ctx.camera.WorldToScreen(w);
        if (shape == "Spark") {
            Vec3 tail = worldSpace ? Vec3(p.pos - p.vel * 0.06f)
                                   : node()->TransformPoint(Vec3(p.pos - p.vel * 0.06f));
            r.DrawLine(ctx.camera.WorldToScreen(tail), s, std::max(1.0f, sz * 0.35f), c);
        } else if (shape == "Ring") {
            const int seg = 16;
            float rad = sz * 0.5f;
            for (int i = 0; i < seg; ++i) {
                float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
                r.DrawLine(s + Vec2{std::cos(a0), std::sin(a0)} * rad,
                           s + Vec2{std::cos(a1), std::sin(a1)} * rad, std::max(1.0f, sz * 0.08f), c);
            }
        } else {
            r.FillCircle(s, sz * 0.5f, c, 12);
        }
    }
    r.SetBlend(Blend::Alpha);
}

SKY_REGISTER_COMPONENT(ParticleEmitter);

} // namespace sky
