// Synthesises every sound of the game into 16-bit 44.1 kHz mono WAV files:
//   <out>/Audio/Sfx/<SoundIndex>.wav, <out>/Audio/Menu/<MenuSoundIndex>.wav,
//   <out>/Audio/Music/<MusicIndex>.wav (seamless loops), <out>/Audio/Cue/DISTANCE.wav (the
//   distance tone).
// The sound indexes are the list: every name they hold gets a clip, so the build keeps no copy.
// Usage: sfxgen OUT_DIR (the build's generated data folder). Deterministic: the same program
// writes the same bytes.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/MenuSoundIndexJson.h"
#include "audio/MusicIndexJson.h"
#include "foundation/SoundIndexJson.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
using Buf = std::vector<float>;

// ---------------------------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------------------------

struct Noise { // xorshift: the same noise on every run
    // Zero is the one state xorshift cannot leave, so a zero seed is replaced by 1 below.
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing by 2^31 maps the 32-bit state onto 0 to 2, and the subtraction centres it: a
        // state of 2^31 gives 0, and the results span -1 to 1.
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

int Samples(double seconds) {
    // The fraction is cut off, not rounded: 0.002 s is 88.2 samples and yields 88.
    return static_cast<int>(seconds * kRate);
}

// A resonant state-variable filter; one instance per voice.
struct Svf {
    // The filter's memory between samples. Sharing an instance between two sounds would let one
    // ring into the other.
    double low = 0, band = 0;
    // Returns {low, band, high} for cutoff (Hz) and damping q (0.1 sharp .. 1.4 soft).
    struct Out {
        double low, band, high;
    };
    Out Step(double in, double cutoff, double q) {
        // The cap holds the cutoff at 9702 Hz, which keeps f below 1.28; this form of filter grows
        // without bound when f gets too large.
        double f = 2 * std::sin(kPi * std::min(cutoff, kRate * 0.22) / kRate);
        // The order is part of the filter: low takes the band of the previous sample, high takes
        // the new low, and band then takes the new high.
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        return {low, band, high};
    }
};

struct OnePole {
    double y = 0;
    double Low(double x, double cutoff) {
        // The share of the distance to the input covered per sample. At 2400 Hz it is about 0.29.
        // It stays between 0 and 1 for a positive cutoff, so the output cannot overshoot its
        // input.
        double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

double Saw(double phase) {
    // Phase counts cycles, not radians, in this and the next two waves. Taking off the floor keeps
    // the fraction, so a phase may grow without limit: 0.25 and 7.25 both give -0.5.
    return 2 * (phase - std::floor(phase)) - 1;
}
double Square(double phase, double duty = 0.5) {
    // The duty is the share of the cycle spent at +1, so 0.4 is high for 40 percent and low for
    // the rest.
    return (phase - std::floor(phase)) < duty ? 1 : -1;
}
double Tri(double phase) {
    double p = phase - std::floor(phase);
    // Climbs from -1 at the start of the cycle to 1 at its middle, then falls back to -1.
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}
double Exp(double t, double decay) {
    // decay is the time constant in seconds: after one decay about 37 percent is left, after seven
    // about 0.1 percent.
    return std::exp(-t / decay);
}
// Attack then exponential decay.
double Env(double t, double attack, double decay) {
    // The level reaches 1 exactly at the end of the attack. An attack of 0 skips this branch at t
    // = 0, so nothing is divided by zero.
    if (t < attack) return t / attack;
    return Exp(t - attack, decay);
}
double MidiHz(double note) {
    // Note 69 is the A at 440 Hz and 12 notes make an octave, so note 57 gives 220 Hz. Fractional
    // notes work too.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A pitched thump: the body of a punch or a kick drum.
void Thump(Buf& b, int at, double f0, double f1, double sweep, double decay, double gain) {
    // Phase is summed sample by sample because the pitch moves; multiplying the current pitch by t
    // would bend it wrongly.
    double ph = 0;
    // Seven decays take the tail down to about a thousandth, so stopping there makes no click. The
    // loop also stops at the end of the buffer: a building block adds to what is there and never
    // lengthens the clip.
    int n = Samples(decay * 7);
    for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch falls from f0 towards f1 with its own time constant. The music's kick, 150 to
        // 48 with sweep 0.03, has dropped to about 86 Hz after 30 ms.
        double f = f1 + (f0 - f1) * Exp(t, sweep);
        ph += f / kRate;
        b[at + i] += static_cast<float>(gain * std::sin(2 * kPi * ph) * Env(t, 0.002, decay));
    }
}

// A burst of filtered noise: the slap of a hit, a snare, a hat.
void Burst(Buf& b, int at, double seconds, double cutoff, double q, int mode, double decay, double gain,
           uint32_t seed) {
    // Noise and filter start afresh in each call, so the same arguments and seed give the same
    // burst wherever it is used.
    Noise nz(seed);
    Svf f;
    int n = Samples(seconds);
    for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
        double t = static_cast<double>(i) / kRate;
        auto o = f.Step(nz(), cutoff, q);
        // Mode 0 takes the dull low part, 1 the band around the cutoff, and any other value the
        // bright high part.
        double v = mode == 0 ? o.low : mode == 1 ? o.band : o.high;
        b[at + i] += static_cast<float>(gain * v * Env(t, 0.001, decay));
    }
}

// Band-passed noise whose centre sweeps: whooshes and swings.
void Whoosh(Buf& b, int at, double seconds, double fStart, double fEnd, double gain, uint32_t seed,
            double q = 0.5) {
    Noise nz(seed);
    Svf f;
    int n = Samples(seconds);
    for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
        double u = static_cast<double>(i) / n;
        // The centre moves by equal ratios, which the ear hears as an even sweep: from 300 to 5200
        // Hz it passes about 1250 halfway. Both ends must be above zero.
        double cut = fStart * std::pow(fEnd / fStart, u);
        // The power pulls the peak forward to about 31 percent of the length. The level starts at
        // zero and comes back close to it, so the sweep needs no further envelope.
        double env = std::sin(kPi * std::pow(u, 0.6)); // swells, then fades
        b[at + i] += static_cast<float>(gain * f.Step(nz(), cut, q).band * env);
    }
}

// A tone whose pitch glides exponentially from f0 to f1; wave 0 sine, 1 saw, 2 square, 3 triangle.
void Glide(Buf& b, int at, double seconds, double f0, double f1, int wave, double attack, double release,
           double gain, double cutoff = 8000) {
    double ph = 0;
    OnePole lp;
    int n = Samples(seconds);
    for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / seconds;
        // Equal ratios in equal times, so f0 equal to f1 holds a steady note. Both must be above
        // zero for the ratio to make sense.
        ph += f0 * std::pow(f1 / f0, u) / kRate;
        double v = wave == 0   ? std::sin(2 * kPi * ph)
                   : wave == 1 ? Saw(ph)
                   : wave == 2 ? Square(ph)
                               : Tri(ph);
        // Two straight ramps multiplied: up over the attack, and down to zero over the last
        // release seconds. If they overlap, the tone never reaches full level.
        double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
        b[at + i] += static_cast<float>(gain * lp.Low(v, cutoff) * env);
    }
}

// Inharmonic partials: the ring of a block or a counter.
void Ring(Buf& b, int at, std::initializer_list<double> partials, double decay, double gain) {
    int n = Samples(decay * 6);
    int k = 0;
    for (double f : partials) {
        // Each later partial is quieter and dies sooner: the second has gain / 1.6 and decay /
        // 1.3, the fourth gain / 2.8 and decay / 1.9. The list therefore starts with the partial
        // that should last.
        double g = gain / (1 + k * 0.6);
        for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
            double t = static_cast<double>(i) / kRate;
            b[at + i] +=
                static_cast<float>(g * std::sin(2 * kPi * f * t) * Env(t, 0.001, decay / (1 + k * 0.3)));
        }
        ++k;
    }
}

// Soft limiter: keeps peaks under the ceiling without audible clipping.
float Soft(float x, float ceiling) {
    // Small samples pass almost unchanged, and the output cannot exceed the ceiling. A sample
    // right at the ceiling comes out at about 76 percent of it, so loud material is rounded well
    // before the limit.
    return ceiling * std::tanh(x / ceiling);
}

// Brings a clip to a common loudness: the loudest 50 ms window reaches `rmsTarget`, then a soft
// limiter holds the peaks under `ceiling`. Effects and interface sounds then sit at one level.
void Normalise(Buf& b, double rmsTarget, float ceiling) {
    const int w = Samples(0.05);
    double best = 0, acc = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        acc += b[i] * b[i];
        // acc is a running sum of squares over the last 2205 samples: each new sample goes in and
        // the one a window behind comes out, so the whole clip takes a single pass.
        if (i >= static_cast<size_t>(w)) acc -= b[i - w] * b[i - w];
        best = std::max(best, acc);
    }
    // A clip shorter than the window is divided by its own length, and the inner max avoids a
    // division by zero for an empty one.
    double rms = std::sqrt(best / std::min<double>(w, std::max<size_t>(b.size(), 1)));
    // A silent clip is left as it is, since no gain could bring it to the target.
    if (rms < 1e-9) return;
    // The gain aims at the target before limiting, so a clip with strong peaks ends up somewhat
    // below it.
    float g = static_cast<float>(rmsTarget / rms);
    for (float& s : b)
        s = Soft(s * g, ceiling);
}

// Short fades at both ends so no clip starts or stops with a click.
void Fades(Buf& b, double in = 0.002, double out = 0.01) {
    // Both lengths are held to the clip's size, so a very short or empty clip is not indexed
    // outside its bounds. The defaults are 88 samples in and 441 out, and the outermost sample at
    // each end becomes exactly 0.
    int ni = std::min<int>(Samples(in), static_cast<int>(b.size()));
    int no = std::min<int>(Samples(out), static_cast<int>(b.size()));
    for (int i = 0; i < ni; ++i)
        b[i] *= static_cast<float>(i) / ni;
    for (int i = 0; i < no; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / no;
}

bool WriteWav(const std::filesystem::path& path, const Buf& b) {
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    // The numbers are written as they lie in memory, while the WAV format wants the low byte
    // first, so this relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t data = static_cast<uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data chunk's
    // header, which makes 36, plus the samples.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    // Bytes per second, then bytes per frame, then bits per sample. All follow from one channel of
    // two-byte samples and must change together with it.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    std::vector<int16_t> pcm(b.size());
    // The clamp comes before the conversion because a value beyond 1 would not fit 16 bits.
    // Scaling by 32767 keeps both signs even.
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    // Closing flushes what is still buffered, so a full disk can show up only here.
    return std::fclose(f) == 0;
}

// ---------------------------------------------------------------------------------------------
// Fighter effects
// ---------------------------------------------------------------------------------------------

Buf Clip(double seconds) {
    // Clips start silent because the building blocks add to them. The length fixed here is also
    // where overlong layers are cut.
    return Buf(static_cast<size_t>(Samples(seconds)), 0.0f);
}

Buf Punch(double body, double weight, double tail, uint32_t seed) {
    Buf b = Clip(0.25 + tail);
    Burst(b, 0, 0.04, 3500, 0.6, 2, 0.012, 0.9, seed);                 // the slap
    Burst(b, 0, 0.12, 1200, 0.9, 0, 0.03 + tail * 0.1, 0.8, seed + 1); // the meat
    // The thump drops from 2.6 times the body pitch to the body pitch itself, and weight makes it
    // longer and louder: HIT_4 goes from 182 to 70 Hz with decay 0.1 and gain 1.22.
    Thump(b, 0, body * 2.6, body, 0.02, 0.06 + weight * 0.05, 0.9 + weight * 0.4);
    // The rumble starts 20 ms late so it does not blur the slap. Each noise layer takes its own
    // seed, or they would carry the same noise.
    if (tail > 0) Burst(b, Samples(0.02), tail, 600, 1.0, 0, tail * 0.35, 0.35, seed + 2);
    return b;
}

Buf Swing(double fStart, double fEnd, double seconds, double low, uint32_t seed) {
    Buf b = Clip(seconds);
    Whoosh(b, 0, seconds, fStart, fEnd, 1.0, seed, 0.7);
    // A low of 0 means air only. Otherwise a sine falls to low during the first 80 percent: ATK_3
    // glides from 144 to 90 Hz.
    if (low > 0) Glide(b, 0, seconds * 0.8, low * 1.6, low, 0, 0.01, seconds * 0.5, 0.25);
    return b;
}

std::map<std::string, std::function<Buf()>> FighterSounds() {
    // The keys must equal the names that NameOf gives for SoundIndex, as main looks them up by
    // name. The values are functions, so a clip is synthesised only when it is asked for.
    std::map<std::string, std::function<Buf()>> m;
    m["TELEPORT"] = [] {
        Buf b = Clip(0.38);
        Whoosh(b, 0, 0.36, 300, 5200, 1.0, 11, 0.35);
        Glide(b, 0, 0.3, 700, 2600, 3, 0.01, 0.12, 0.25);
        return b;
    };
    m["KI_CHARGE_START"] = [] {
        Buf b = Clip(0.7);
        Glide(b, 0, 0.7, 140, 520, 1, 0.05, 0.25, 0.45, 2200);
        // A second saw slightly off the first makes the tone beat, from 1.5 times a second at the
        // start to 6 at the end.
        Glide(b, 0, 0.7, 141.5, 526, 1, 0.05, 0.25, 0.35, 2200);
        Whoosh(b, 0, 0.7, 400, 3000, 0.6, 12, 0.8);
        return b;
    };
    m["KI_CHARGE_LOOP"] = [] {
        // The hum fits a whole number of cycles in the loop; the signal runs on past the loop's
        // end and that overhang is cross-faded into the start, so the seam cannot be heard.
        const double len = 2.0;
        const int n = Samples(len), x = Samples(0.3);
        Buf s(static_cast<size_t>(n + x));
        Noise nz(13);
        Svf f;
        OnePole lp;
        for (int i = 0; i < n + x; ++i) {
            double t = static_cast<double>(i) / kRate;
            double v = 0;
            // Over 2 s these make 220, 221, 330 and 440 whole cycles, and the 6 Hz tremolo makes
            // 12. A new length or pitch must keep the counts whole.
            for (double hz : {110.0, 110.5, 165.0, 220.0})
                v += Saw(hz * t) * (hz > 200 ? 0.15 : 0.3);
            double trem = 0.75 + 0.25 * std::sin(2 * kPi * 6 * t);
            double hiss = f.Step(nz(), 900, 0.7).band;
            s[static_cast<size_t>(i)] = static_cast<float>(lp.Low((v * 0.5 + hiss * 1.2) * trem, 1800));
        }
        Buf b(s.begin(), s.begin() + n);
        // The first sample is taken entirely from s[n], the one that follows the loop's last
        // sample, so playback runs on smoothly. By the end of the fade the loop is back on its own
        // start.
        for (int i = 0; i < x; ++i) {
            double u = static_cast<double>(i) / x;
            b[static_cast<size_t>(i)] =
                static_cast<float>(s[static_cast<size_t>(i)] * u + s[static_cast<size_t>(n + i)] * (1 - u));
        }
        return b;
    };
    m["JUMP"] = [] { return Swing(500, 1800, 0.22, 0, 14); };
    m["ATK_1"] = [] { return Swing(2600, 700, 0.18, 0, 15); };
    m["ATK_2"] = [] { return Swing(3200, 900, 0.2, 0, 16); };
    // The heavy swing: longer and lower than the two before, and the only attack with a tone under
    // the air.
    m["ATK_3"] = [] { return Swing(2000, 350, 0.32, 90, 17); };
    m["HIT_1"] = [] { return Punch(95, 0.2, 0.0, 21); };
    m["HIT_2"] = [] { return Punch(120, 0.1, 0.0, 22); };
    m["HIT_3"] = [] { // a blocked blow: a dull knock with a metallic ring
        Buf b = Clip(0.45);
        Burst(b, 0, 0.03, 5000, 0.5, 2, 0.008, 0.7, 23);
        Thump(b, 0, 300, 180, 0.01, 0.03, 0.5);
        Ring(b, 0, {930, 1410, 2280, 3170}, 0.09, 0.45);
        return b;
    };
    m["HIT_4"] = [] { return Punch(70, 0.8, 0.25, 24); };
    m["HIT_5"] = [] {
        Buf b = Punch(55, 1.2, 0.6, 25);
        // On its own this thump would run 1.75 s, but the clip from Punch is 0.85 s long and cuts
        // it; the closing fade in main smooths the end.
        Thump(b, Samples(0.01), 90, 32, 0.08, 0.25, 0.8);
        return b;
    };
    m["NORMAL_SKILL"] = [] {
        Buf b = Clip(0.4);
        Glide(b, 0, 0.3, 1500, 260, 2, 0.005, 0.12, 0.35, 3500);
        Glide(b, 0, 0.3, 1510, 262, 1, 0.005, 0.12, 0.3, 3500);
        Burst(b, 0, 0.25, 2500, 0.8, 1, 0.06, 0.6, 26);
        return b;
    };
    m["FINAL_SKILL_CHARGE"] = [] {
        const double len = 1.3;
        Buf b = Clip(len);
        double ph1 = 0, ph2 = 0;
        Noise nz(27);
        Svf f;
        for (size_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate, u = t / len;
            // A vibrato of 4 percent either way that quickens as the charge builds.
            double vib = 1 + 0.04 * std::sin(2 * kPi * (4 + 18 * u) * t);
            // The pitch climbs by equal ratios from 90 to 540 Hz, and the second voice follows a
            // fifth above at 1.5 times. Both keep a running phase because the pitch changes at
            // every sample.
            double hz = 90 * std::pow(6.0, u) * vib;
            ph1 += hz / kRate;
            ph2 += hz * 1.5 / kRate;
            double tone = std::sin(2 * kPi * ph1) * 0.5 + Tri(ph2) * 0.25;
            double hiss = f.Step(nz(), 600 + 4000 * u, 0.6).band * 0.8 * u;
            // The level rises from 0.4 to full and does not come down, so the clip stops at its
            // loudest and relies on the short fade in main.
            b[i] = static_cast<float>((tone + hiss) * std::min(1.0, t / 0.1) * (0.4 + 0.6 * u));
        }
        return b;
    };
    m["FINAL_SKILL_LAUNCH"] = [] {
        const double len = 1.9;
        Buf b = Clip(len);
        Thump(b, 0, 160, 38, 0.1, 0.35, 1.0);
        Burst(b, 0, 0.3, 4000, 0.7, 2, 0.06, 0.5, 28);
        Noise nz(29);
        Svf f;
        OnePole lp;
        for (size_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double env = std::min(1.0, t / 0.04) * Exp(t, 0.8);
            // The 55 and 55.4 Hz saws drift against each other, which makes the roar slowly swell.
            double roar = 0;
            for (double hz : {55.0, 55.4, 82.5, 110.0, 164.8})
                roar += Saw(hz * t) * 0.22;
            // The noise darkens from 1400 to 800 Hz during the first second and then holds.
            double n = f.Step(nz(), 1400 - 600 * std::min(1.0, t), 0.5).band * 1.2;
            // Adds to the thump and burst already in the clip; a plain assignment would wipe them
            // out.
            b[i] += static_cast<float>(lp.Low(roar + n, 2600) * env);
        }
        return b;
    };
    m["TRANSFORM"] = [] {
        Buf b = Clip(1.8);
        Thump(b, 0, 120, 40, 0.06, 0.3, 0.9);
        Burst(b, 0, 1.2, 2500, 0.8, 0, 0.35, 0.6, 30);
        const double notes[] = {57, 61, 64, 69, 73, 76}; // a rising A major shimmer
        // Each note starts 90 ms after the one before and is 90 ms shorter, so the six pile up and
        // end together at 1.35 s.
        for (int k = 0; k < 6; ++k)
            Glide(b, Samples(0.05 + k * 0.09), 1.3 - k * 0.09, MidiHz(notes[k]), MidiHz(notes[k]) * 1.01, 3,
                  0.01, 0.8, 0.22);
        return b;
    };
    m["COUNTER"] = [] {
        Buf b = Clip(0.5);
        Ring(b, 0, {1760, 2640, 3960}, 0.12, 0.5);
        Whoosh(b, 0, 0.25, 3500, 900, 0.7, 31);
        Burst(b, 0, 0.03, 6000, 0.5, 2, 0.006, 0.6, 32);
        return b;
    };
    m["GROUND_SMASH"] = [] {
        Buf b = Clip(0.8);
        Thump(b, 0, 110, 35, 0.05, 0.18, 1.0);
        Burst(b, 0, 0.7, 700, 1.1, 0, 0.2, 0.9, 33);
        for (int k = 0; k < 6; ++k) // rubble
            Burst(b, Samples(0.08 + k * 0.07), 0.05, 2500 - k * 200, 0.6, 1, 0.015, 0.35, 34 + k);
        return b;
    };
    return m;
}

// ---------------------------------------------------------------------------------------------
// Interface sounds
// ---------------------------------------------------------------------------------------------

Buf Blip(std::initializer_list<double> hz, double step, double each) {
    // Long enough for the last note's start, its length and 20 ms of silence: CHOOSE takes 0.06 +
    // 0.09 + 0.02 = 0.17 s. The list must not be empty, as its unsigned size minus one would wrap.
    Buf b = Clip(step * (hz.size() - 1) + each + 0.02);
    int k = 0;
    for (double f : hz) {
        int at = Samples(step * k++);
        Glide(b, at, each, f, f, 3, 0.002, each * 0.8, 0.5);
        Glide(b, at, each, f * 2, f * 2, 0, 0.002, each * 0.6, 0.15);
    }
    return b;
}

Buf Stab(std::initializer_list<double> midi, double seconds, double bright) {
    Buf b = Clip(seconds);
    for (double n : midi) {
        // A saw with a square 0.4 percent sharper over it thickens each note. A bright of 0
        // filters at 1500 Hz and 1 at 4500.
        Glide(b, 0, seconds, MidiHz(n), MidiHz(n), 1, 0.005, seconds * 0.7, 0.22, 1500 + 3000 * bright);
        Glide(b, 0, seconds, MidiHz(n) * 1.004, MidiHz(n) * 1.004, 2, 0.005, seconds * 0.7, 0.12,
              1500 + 3000 * bright);
    }
    return b;
}

std::map<std::string, std::function<Buf()>> MenuSounds() {
    // Keyed by the names of MenuSoundIndex, with the same contract as the fighter sounds.
    std::map<std::string, std::function<Buf()>> m;
    m["CLICK"] = [] {
        Buf b = Clip(0.07);
        Burst(b, 0, 0.01, 6000, 0.5, 2, 0.002, 0.6, 41);
        Glide(b, 0, 0.05, 1800, 1700, 0, 0.001, 0.04, 0.6);
        return b;
    };
    // CHOOSE steps up from 880 Hz and BACK steps down from it, so the two are told apart by
    // direction.
    m["CHOOSE"] = [] { return Blip({880, 1318.5}, 0.06, 0.09); };
    m["BACK"] = [] { return Blip({880, 587.3}, 0.06, 0.09); };
    m["READY"] = [] {
        Buf b = Stab({57, 64, 69}, 0.8, 0.5);
        Glide(b, 0, 0.5, 220, 440, 0, 0.01, 0.2, 0.3);
        return b;
    };
    m["FIGHT"] = [] {
        Buf b = Stab({62, 66, 69, 74}, 1.0, 1.0);
        Burst(b, 0, 0.9, 7000, 0.6, 2, 0.25, 0.4, 42);
        Thump(b, 0, 140, 45, 0.04, 0.15, 0.8);
        return b;
    };
    m["KO"] = [] {
        Buf b = Clip(1.4);
        Thump(b, 0, 150, 30, 0.15, 0.4, 1.0);
        // The chord must be as long as the clip, because the loop below reads both with one index.
        Buf s = Stab({45, 52, 57}, 1.4, 0.3);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += s[i];
        Burst(b, 0, 1.0, 900, 0.9, 0, 0.3, 0.5, 43);
        return b;
    };
    return m;
}

// ---------------------------------------------------------------------------------------------
// Music: a small sequencer. Notes are written into the loop buffer modulo its length, so the
// tails of the last bar ring on into the first and the loop has no seam.
// ---------------------------------------------------------------------------------------------

struct Track {
    // Tracks fills these fields by position, so a field added or moved here must be moved in each
    // of its rows as well.
    double bpm;
    // The melody is laid out in two-bar phrases, so an odd last bar would have none of its own.
    int bars;
    int key;                 // MIDI note of the tonic
    std::vector<int> scale;  // semitones of the mode
    std::vector<int> chords; // scale degree of each bar's chord (cycled)
    int leadWave;            // 0 sine, 1 saw, 2 square, 3 triangle
    double leadCut;          // lead brightness
    double leadGain, bassGain, padGain, drumGain;
    int bassPattern; // 0 roots on 1 and 3, 1 eighths, 2 sixteenths, 3 drone
    int drumPattern; // 0 soft, 1 four on the floor, 2 backbeat driving, 3 sparse heart
    double density;  // how busy the melody is (0..1)
    uint32_t seed;
};

// Builds one track and is meant to be rendered once: the parts add into mix_, so a second Render
// would lay all the notes over the first.
class Sequencer {
public:
    explicit Sequencer(const Track& t)
        : t_(t), beat_(60.0 / t.bpm), len_(static_cast<size_t>(Samples(beat_ * 4 * t.bars))), mix_(len_, 0) {}

    Buf Render() {
        // Only the melody draws from this generator. The drums count their own seeds, so a change
        // to a drum pattern leaves the tune alone.
        Noise rnd(t_.seed);
        Pad();
        Bass();
        Drums();
        Melody(rnd);
        return mix_;
    }

private:
    int Degree(int deg, int octave = 0) const { // a scale degree (may exceed the scale) to MIDI
        int n = static_cast<int>(t_.scale.size());
        // Division rounded down for negative degrees too, which keeps the index inside the scale.
        // With seven notes, degree -1 gives octave -1 and index 6, the note just below the tonic;
        // degree 9 gives octave 1 and index 2.
        int o = deg >= 0 ? deg / n : -((-deg + n - 1) / n);
        int i = deg - o * n;
        return t_.key + t_.scale[static_cast<size_t>(i)] + 12 * (o + octave);
    }
    int ChordOf(int bar) const { return t_.chords[static_cast<size_t>(bar) % t_.chords.size()]; }

    // Adds a note; wraps around the loop end.
    void Note(double start, double seconds, double hz, int wave, double gain, double cutoff, double attack,
              double decay, double sustain, double release = 0.05) {
        // Two one-pole filters in a row cut the highs more steeply than one. They are local, so
        // notes do not disturb each other.
        OnePole lp, lp2;
        double ph = 0;
        int n = Samples(seconds + release);
        size_t at = static_cast<size_t>(Samples(start));
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            ph += hz / kRate;
            double v = wave == 0   ? std::sin(2 * kPi * ph)
                       : wave == 1 ? Saw(ph) * 0.7 + Saw(ph * 1.005) * 0.3
                       : wave == 2 ? Square(ph, 0.4)
                                   : Tri(ph);
            // After the attack the level falls from 1 towards sustain and not to zero; the line
            // below then ramps it out once the note's own length is over.
            double env = t < attack ? t / attack : sustain + (1 - sustain) * Exp(t - attack, decay);
            if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
            double y = lp2.Low(lp.Low(v, cutoff), cutoff * 1.5);
            // Taking the position modulo the loop length carries a late note, its release or the
            // melody's echo round into the first bar.
            mix_[(at + static_cast<size_t>(i)) % len_] += static_cast<float>(y * env * gain);
        }
    }
    void Kick(double at, double gain) {
        // Drums are made in a clip of their own and then mixed in by Add, because Thump and Burst
        // stop at a buffer's end and would lose the part that has to wrap.
        Buf k = Clip(0.4);
        Thump(k, 0, 150, 48, 0.03, 0.09, 1.0);
        Add(k, at, gain);
    }
    void Snare(double at, double gain, uint32_t seed) {
        Buf s = Clip(0.3);
        Burst(s, 0, 0.25, 4500, 0.7, 1, 0.07, 1.0, seed);
        Thump(s, 0, 320, 190, 0.01, 0.05, 0.45);
        Add(s, at, gain);
    }
    void Hat(double at, double gain, double decay, uint32_t seed) {
        Buf h = Clip(0.15);
        Burst(h, 0, 0.12, 9000, 0.5, 2, decay, 1.0, seed);
        Add(h, at, gain);
    }
    void Tom(double at, double hz, double gain) {
        Buf k = Clip(0.6);
        Thump(k, 0, hz * 1.6, hz, 0.05, 0.16, 1.0);
        Add(k, at, gain);
    }
    void Add(const Buf& s, double at, double gain) {
        size_t a = static_cast<size_t>(Samples(at));
        for (size_t i = 0; i < s.size(); ++i)
            mix_[(a + i) % len_] += static_cast<float>(s[i] * gain);
    }

    void Pad() {
        const double bar = beat_ * 4;
        for (int b = 0; b < t_.bars; ++b) {
            int root = ChordOf(b);
            // Every second degree from the root makes the bar's triad, so the mode decides whether
            // it is major or minor.
            for (int k : {0, 2, 4}) {
                double hz = MidiHz(Degree(root + k, -1));
                // The swell and the release each take 30 percent of a bar, and the release runs
                // into the next bar, so one chord melts into the following one.
                Note(b * bar, bar, hz, 1, t_.padGain, 900, bar * 0.3, 1.0, 0.8, bar * 0.3);
                Note(b * bar, bar, hz * 1.003, 3, t_.padGain * 0.6, 1400, bar * 0.3, 1.0, 0.8, bar * 0.3);
            }
        }
    }

    void Bass() {
        const double bar = beat_ * 4;
        for (int b = 0; b < t_.bars; ++b) {
            // The bass sits two octaves under the key. Four scale degrees up is the chord's fifth,
            // used for passing notes.
            double hz = MidiHz(Degree(ChordOf(b), -2));
            double fifth = MidiHz(Degree(ChordOf(b) + 4, -2));
            switch (t_.bassPattern) {
            case 0:
                for (int q : {0, 2})
                    Note(b * bar + q * beat_, beat_ * 1.6, hz, 3, t_.bassGain, 600, 0.01, 0.3, 0.5);
                break;
            case 1:
                for (int e = 0; e < 8; ++e)
                    Note(b * bar + e * beat_ / 2, beat_ * 0.42, (e == 6 ? fifth : hz), 1, t_.bassGain, 700,
                         0.005, 0.12, 0.4);
                break;
            case 2:
                // Sixteenths 2, 6, 10 and 14 jump an octave up, and 6 and 14 also take the fifth,
                // so those two play the fifth an octave higher.
                for (int s = 0; s < 16; ++s)
                    Note(b * bar + s * beat_ / 4, beat_ * 0.2,
                         (s % 8 == 6 ? fifth : hz) * (s % 4 == 2 ? 2 : 1), 1, t_.bassGain, 900, 0.003, 0.08,
                         0.3);
                break;
            default:
                Note(b * bar, bar, hz, 0, t_.bassGain, 400, bar * 0.2, 2.0, 0.9, 0.2);
                break;
            }
        }
    }

    void Drums() {
        const double bar = beat_ * 4;
        // The seed moves on with each snare and hat, so repeated hits differ slightly while the
        // track stays the same from run to run.
        uint32_t seed = t_.seed * 7 + 1;
        for (int b = 0; b < t_.bars; ++b) {
            double t0 = b * bar;
            // The last bar of every eight. Only the driving and the sparse patterns act on it.
            bool fill = b % 8 == 7;
            switch (t_.drumPattern) {
            case 0: // soft: kick on 1, rim on 3, gentle hats
                Kick(t0, t_.drumGain * 0.7);
                Snare(t0 + 2 * beat_, t_.drumGain * 0.25, seed++);
                for (int e = 0; e < 8; ++e)
                    Hat(t0 + e * beat_ / 2, t_.drumGain * (e % 2 ? 0.12 : 0.2), 0.02, seed++);
                break;
            case 1: // four on the floor
                for (int q = 0; q < 4; ++q)
                    Kick(t0 + q * beat_, t_.drumGain);
                for (int q : {1, 3})
                    Snare(t0 + q * beat_, t_.drumGain * 0.6, seed++);
                for (int e = 0; e < 8; ++e)
                    Hat(t0 + e * beat_ / 2 + beat_ / 4 * (e % 2 ? 0 : 0), t_.drumGain * (e % 2 ? 0.35 : 0.18),
                        e % 2 ? 0.05 : 0.02, seed++);
                break;
            case 2: // driving backbeat with sixteenth hats and fills
                for (double q : {0.0, 1.5, 2.0, 2.75})
                    Kick(t0 + q * beat_, t_.drumGain);
                for (int q : {1, 3})
                    Snare(t0 + q * beat_, t_.drumGain * 0.75, seed++);
                for (int s = 0; s < 16; ++s)
                    Hat(t0 + s * beat_ / 4, t_.drumGain * (s % 4 == 2 ? 0.3 : 0.14), 0.018, seed++);
                // Four sixteenths over the last beat, rising from 0.35 to 0.65 of the drum level,
                // on top of the normal snare of that beat.
                if (fill)
                    for (int s = 0; s < 4; ++s)
                        Snare(t0 + 3 * beat_ + s * beat_ / 4, t_.drumGain * (0.35 + 0.1 * s), seed++);
                break;
            default: // sparse heartbeat and low toms
                Kick(t0, t_.drumGain * 0.9);
                Kick(t0 + beat_ * 0.4, t_.drumGain * 0.6);
                if (b % 2 == 1) Tom(t0 + 2.5 * beat_, 90, t_.drumGain * 0.5);
                // Three toms of 140, 120 and 90 + 10 = 100 Hz spread evenly over the last beat.
                if (fill)
                    for (int s = 0; s < 3; ++s)
                        Tom(t0 + 3 * beat_ + s * beat_ / 3, 140 - 20 * s, t_.drumGain * 0.45);
                Hat(t0 + 3 * beat_, t_.drumGain * 0.12, 0.05, seed++);
                break;
            }
        }
    }

    // Melody in phrases of two bars, sung as A B A' B' so it is memorable: the phrases share a
    // rhythm and land on chord tones on the strong beats.
    void Melody(Noise& rnd) {
        const double bar = beat_ * 4;
        struct Ev {
            double beat, len;
            int deg;
        };
        auto make = [&](int firstBar) {
            std::vector<Ev> ph;
            double pos = 0;
            // The line starts from the fifth of the first chord; the strong first beat then
            // settles it on a chord tone.
            int deg = ChordOf(firstBar) + 4;
            while (pos < 8 - 1e-9) {
                double r = (rnd() + 1) * 0.5;
                // Higher density favours short notes. At 0.8, a draw under 0.48 gives half a beat,
                // under 0.8 one beat, under 0.9 one and a half, and the rest two.
                double len = r < t_.density * 0.6 ? 0.5 : r < t_.density ? 1.0 : r < 0.9 ? 1.5 : 2.0;
                // The last note is cut to the eight beats of the phrase, so phrases never overlap.
                len = std::min(len, 8 - pos);
                int barIdx = firstBar + static_cast<int>(pos / 4);
                // Beats 1 and 3 of each bar. The lengths are multiples of a half, so the tolerance
                // only guards the comparison.
                bool strong = std::fmod(pos, 2.0) < 1e-9;
                if (strong) { // nearest chord tone
                    int root = ChordOf(barIdx);
                    int bestDeg = deg;
                    int best = 99;
                    // Tries the triad in three octaves, at root + k plus 0, 7 or 14. Seven degrees
                    // count as an octave, so the scale must have seven notes. On a tie the
                    // candidate found first stays.
                    for (int o = -7; o <= 7; o += 7)
                        for (int k : {0, 2, 4}) {
                            int cand = root + k + o + 7;
                            if (std::abs(cand - deg) < best) {
                                best = std::abs(cand - deg);
                                bestDeg = cand;
                            }
                        }
                    deg = bestDeg;
                } else {
                    double s = rnd();
                    // Off the strong beats the line wanders mostly by single steps: 35 percent
                    // down one, 30 up one, 15 up two and 20 down two.
                    deg += s < -0.3 ? -1 : s < 0.3 ? 1 : s < 0.6 ? 2 : -2;
                }
                // Keeps the lead in a singable range, between the fourth degree and the tonic two
                // octaves up. The held value is also where the next step starts.
                deg = std::clamp(deg, 3, 14);
                // Strong beats always sound; about one in eight of the others is a rest. The draw
                // happens only on weak beats, so changing the order of this test would change
                // every later note.
                bool rest = !strong && rnd() > 0.75;
                if (!rest) ph.push_back({pos, len, deg});
                pos += len;
            }
            return ph;
        };
        // Both phrases draw from one generator, a first, so swapping them gives another tune. b is
        // fitted to the chords of bars 2 and 3, which suits its later returns as long as the
        // chords repeat every four bars.
        std::vector<Ev> a = make(0), b = make(2);
        const int phrases = t_.bars / 2;
        for (int p = 0; p < phrases; ++p) {
            int kind = p % 4; // A B A' B': the chord cycle spans two phrases
            const std::vector<Ev>& src = kind % 2 == 0 ? a : b;
            for (size_t i = 0; i < src.size(); ++i) {
                // A copy, so the changed endings below leave the stored phrase as it was for its
                // next return.
                Ev e = src[i];
                if (kind == 2 && i + 1 == src.size()) e.deg -= 2; // a varied return
                // Degree 7 is the tonic one octave above the key, which closes the group of four
                // phrases.
                if (kind == 3 && i + 1 == src.size()) e.deg = 7;  // home on the tonic
                double start = p * 2 * bar + e.beat * beat_;
                double hz = MidiHz(Degree(e.deg, 0));
                Note(start, e.len * beat_ * 0.9, hz, t_.leadWave, t_.leadGain, t_.leadCut, 0.01, 0.35, 0.55,
                     0.08);
                // a soft echo a dotted eighth later gives the lead some space
                Note(start + beat_ * 0.75, e.len * beat_ * 0.7, hz, t_.leadWave, t_.leadGain * 0.25,
                     t_.leadCut * 0.6, 0.01, 0.3, 0.4, 0.08);
            }
        }
    }

    // Members are initialised in this order: beat_ needs the tempo, len_ needs beat_ and mix_
    // needs len_, so the order has to stay.
    Track t_;
    double beat_;
    size_t len_;
    Buf mix_;
};

// Semitones above the tonic, seven to a scale, as the melody's octave steps expect.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};

std::map<std::string, Track> Tracks() {
    // Each bar count is a multiple of the four-chord cycle, so a loop ends on the last chord and
    // restarts on the first.
    return {
        // calm menu: slow, soft pads, a gentle triangle lead
        {"MAIN", {84, 16, 57, kMinor, {0, 5, 2, 6}, 3, 2400, 0.22, 0.35, 0.09, 0.5, 0, 0, 0.3, 101}},
        // bright and upbeat: major key, square lead, four on the floor
        {"ARCADE", {128, 24, 62, kMajor, {0, 4, 5, 3}, 2, 3200, 0.16, 0.4, 0.06, 0.7, 1, 1, 0.7, 202}},
        // tense versus: minor, staccato sixteenth bass
        {"VERUS", {112, 20, 50, kMinor, {0, 5, 3, 4}, 1, 2200, 0.14, 0.35, 0.07, 0.7, 2, 1, 0.55, 303}},
        // suspense before the fight: drones, heartbeat, sparse bell-like lead
        {"PREPARE", {90, 12, 52, kPhrygian, {0, 1, 0, 6}, 0, 3000, 0.2, 0.45, 0.1, 0.8, 3, 3, 0.15, 404}},
        // the fight: fast, driving saw bass and backbeat
        {"BATTLE", {150, 28, 57, kMinor, {0, 5, 6, 4}, 1, 3000, 0.15, 0.4, 0.06, 0.8, 1, 2, 0.8, 505}},
    };
}

template <class E> std::string NameOf(E e) {
    // The index headers' JSON conversion supplies the name, which must be a string or get throws.
    return nlohmann::json(e).template get<std::string>();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path audio = std::filesystem::path(argv[1]) / "Audio";
    int failures = 0;
    // The clip comes by value, so it can be changed freely. Fades run after the loudness step, and
    // loops skip them because a dip at both ends would be heard at every repeat.
    auto emit = [&](const std::filesystem::path& p, Buf b, double rms, float ceiling, bool loop) {
        Normalise(b, rms, ceiling);
        if (!loop) Fades(b);
        if (!WriteWav(p, b)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", p.string().c_str());
            ++failures;
        }
    };

    auto sfx = FighterSounds();
    // Starts at 1, so the value 0 gets no clip. GROUND_SMASH is the upper bound: a sound added
    // after it is reached only once this bound moves.
    for (int i = 1; i <= static_cast<int>(SoundIndex::GROUND_SMASH); ++i) {
        std::string name = NameOf(static_cast<SoundIndex>(i));
        auto it = sfx.find(name);
        // A name without a recipe is reported and counted, and the loop goes on, so one run lists
        // all the gaps.
        if (it == sfx.end()) {
            std::fprintf(stderr, "sfxgen: no sound made for SoundIndex %s\n", name.c_str());
            ++failures;
            continue;
        }
        bool loop = name == "KI_CHARGE_LOOP";
        emit(audio / "Sfx" / (name + ".wav"), it->second(), loop ? 0.2 : 0.3, 0.9f, loop);
    }
    auto menu = MenuSounds();
    // Unlike the fighter sounds, this index counts from 0. CHOOSE has to stay the last value for
    // the loop to reach them all.
    for (int i = 0; i <= static_cast<int>(MenuSoundIndex::CHOOSE); ++i) {
        std::string name = NameOf(static_cast<MenuSoundIndex>(i));
        auto it = menu.find(name);
        if (it == menu.end()) {
            std::fprintf(stderr, "sfxgen: no sound made for MenuSoundIndex %s\n", name.c_str());
            ++failures;
            continue;
        }
        emit(audio / "Menu" / (name + ".wav"), it->second(), 0.22, 0.85f, false);
    }
    // The distance tone: a soft sine blip with a round onset, repeated faster as the fighters
    // close in and pitched by their height (battle/FightSounds.cpp). Quiet: it sits under the fight.
    {
        Buf b = Clip(0.1);
        // Rises over 15 ms and falls over the last 70 of its 90, so it is at full level for only
        // about 5 ms. The clip is 10 ms longer than the tone.
        Glide(b, 0, 0.09, 660, 660, 0, 0.015, 0.07, 0.5, 3000);
        emit(audio / "Cue" / "DISTANCE.wav", b, 0.12, 0.6f, false);
    }
    auto tracks = Tracks();
    for (int i = 0; i <= static_cast<int>(MusicIndex::BATTLE); ++i) {
        std::string name = NameOf(static_cast<MusicIndex>(i));
        auto it = tracks.find(name);
        if (it == tracks.end()) {
            std::fprintf(stderr, "sfxgen: no track made for MusicIndex %s\n", name.c_str());
            ++failures;
            continue;
        }
        Buf b = Sequencer(it->second).Render();
        // music sits under the effects: whole-track loudness, not the loudest moment
        double acc = 0;
        for (float s : b)
            acc += s * s;
        // The average over the whole track is brought to 0.14. A silent track keeps a gain of 1,
        // which avoids dividing by zero.
        double rms = std::sqrt(acc / static_cast<double>(b.size()));
        float g = rms > 1e-9 ? static_cast<float>(0.14 / rms) : 1.0f;
        for (float& s : b)
            s = Soft(s * g, 0.9f);
        // Written without fades, since the notes already wrap round the loop's end.
        if (!WriteWav(audio / "Music" / (name + ".wav"), b)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
