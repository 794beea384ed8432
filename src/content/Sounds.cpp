#include "content/Sounds.h"

// Sections: oscillators and noise | notes and filtered noise | finishing | the sounds | the loop | lookup
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/Log.h"

namespace Sounds {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;
using Buf = std::vector<float>;

// ---- Oscillators and noise
// A one-cycle table read with a 32-bit phase: 12 bits of index, 20 of interpolation.
struct Wave {
    std::array<float, 4097> v{};
    float At(uint32_t phase) const {
        uint32_t i = phase >> 20;
        float f = (float)(phase & 0xFFFFF) * (1.f / 1048576.f);
        return v[i] + (v[i + 1] - v[i]) * f;
    }
};
struct Harmonic {
    int number;
    float amp;
};
Wave MakeWave(std::initializer_list<Harmonic> hs) {
    Wave w;
    for (int i = 0; i <= 4096; ++i) {
        double t = kTwoPi * i / 4096.0, s = 0;
        for (auto h : hs) s += h.amp * std::sin(h.number * t);
        w.v[i] = (float)s;
    }
    return w;
}
const Wave& Sine() {
    static const Wave w = MakeWave({{1, 1.f}});
    return w;
}
inline uint32_t PhaseStep(double hz) { return (uint32_t)(int64_t)std::llround(hz * 4294967296.0 / kRate); }
inline int Samples(double seconds) { return (int)std::lround(seconds * kRate); }
inline float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// out[i] += amp * in[i], and the largest |v|, written with four independent lanes so that -O2 keeps them
// vectorised (a plain loop with an unknown count stays scalar there).
void MixInto(float* __restrict out, const float* __restrict in, int n, float amp) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        out[i] += amp * in[i];
        out[i + 1] += amp * in[i + 1];
        out[i + 2] += amp * in[i + 2];
        out[i + 3] += amp * in[i + 3];
    }
    for (; i < n; ++i) out[i] += amp * in[i];
}
float Peak(const Buf& b) {
    float m[4] = {0, 0, 0, 0};
    size_t i = 0, n = b.size();
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) m[k] = std::fabs(b[i + k]) > m[k] ? std::fabs(b[i + k]) : m[k];
    for (; i < n; ++i) m[0] = std::max(m[0], std::fabs(b[i]));
    return std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
}
void Scale(Buf& b, float g) {
    for (float& v : b) v *= g;
}

// Attack and release ramps (smoothstep-shaped) of a count-sample sound; 1 between them.
struct Gate {
    int count, att, rel;
    float invAtt, invRel;
    Gate(int n, int a, int r) : count(n), att(std::max(1, a)), rel(std::max(1, r)), invAtt(1.f / att), invRel(1.f / rel) {}
    float At(int i) const {
        float g = 1;
        if (i < att) g = Smooth(i * invAtt);
        if (i > count - rel) g *= Smooth((count - i) * invRel);
        return g;
    }
};

// Our own generator (xorshift32): the shared Random must not move when a sound is made.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (float)(int32_t)s * (1.f / 2147483648.f);
    }
};

// Zavalishin's state-variable filter: stable under fast cutoff sweeps.
struct Svf {
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    void Set(float hz, float q) {
        float g = (float)std::tan(3.14159265358979 * std::min(hz, 0.45f * kRate) / kRate);
        k = 1.f / q;
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns low, band and high outputs for one input sample.
    void Run(float v0, float& low, float& band, float& high) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = v0 - k * v1 - v2;
    }
};

// ---- Notes and filtered noise
struct Partial {
    float ratio;  // of the note's frequency; need not be whole (bells)
    float amp;
    float tau;    // decay time constant in seconds; 0 holds
};
struct Note {
    float freq = 440, amp = 1;
    float len = 0.2f, attack = 0.003f, release = 0.02f;  // seconds
    std::vector<Partial> partials{{1, 1, 0}};
    float bendTo = 1, bendTime = 0;    // the pitch glides exponentially to freq * bendTo over bendTime
    float vibRate = 0, vibDepth = 0;   // vibrato in Hz, depth as a fraction of the pitch
    float vibDelay = 0;                // vibrato fades in after this many seconds
};

void Grow(Buf& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.f);
}

// Sine partials as rotating phasors, stepped together (the loops over the lanes vectorise).
template <int kLanes>
struct Bank {
    float re[kLanes], im[kLanes], cr[kLanes], ci[kLanes], gain[kLanes], decay[kLanes];
    Bank() {
        for (int k = 0; k < kLanes; ++k) re[k] = 1, im[k] = 0, cr[k] = 1, ci[k] = 0, gain[k] = 0, decay[k] = 1;
    }
    void Tune(int k, double hz) {
        double w = kTwoPi * hz / kRate;
        cr[k] = (float)std::cos(w);
        ci[k] = (float)std::sin(w);
    }
    float Step() {
        float out[kLanes];
        for (int k = 0; k < kLanes; ++k) {
            out[k] = gain[k] * im[k];
            float r = re[k] * cr[k] - im[k] * ci[k], i = re[k] * ci[k] + im[k] * cr[k];
            re[k] = r;
            im[k] = i;
            gain[k] *= decay[k];
        }
        float sum = (out[0] + out[1]) + (out[2] + out[3]);
        if constexpr (kLanes == 8) sum += (out[4] + out[5]) + (out[6] + out[7]);
        return sum;
    }
    // Pulls the phasors back onto the unit circle; float rounding would otherwise drift the level.
    void Renormalise() {
        for (int k = 0; k < kLanes; ++k) {
            float g = 1.5f - 0.5f * (re[k] * re[k] + im[k] * im[k]);
            re[k] *= g;
            im[k] *= g;
        }
    }
};

template <int kLanes>
void PlayOn(float* out, int count, const Note& n) {
    const Gate gate(count, Samples(n.attack), Samples(n.release));
    Bank<kLanes> bank;
    float ratio[kLanes];
    int lanes = 0;
    for (auto& p : n.partials) {
        if (lanes == kLanes) break;
        if (n.freq * p.ratio * std::max(1.f, n.bendTo) > 18000) continue;  // keep clear of aliasing
        ratio[lanes] = p.ratio;
        bank.gain[lanes] = n.amp * p.amp;
        bank.decay[lanes] = p.tau > 0 ? (float)std::exp(-1.0 / (p.tau * kRate)) : 1.f;
        bank.Tune(lanes, n.freq * p.ratio);
        ++lanes;
    }
    const bool moving = n.bendTime > 0 || n.vibDepth > 0;
    for (int i = 0; i < count; ++i) {
        if ((i & 511) == 511) bank.Renormalise();
        if (moving && (i & 15) == 0) {
            float t = (float)i / kRate, f = n.freq;
            if (n.bendTime > 0) f *= std::pow(n.bendTo, std::min(t / n.bendTime, 1.f));
            if (n.vibDepth > 0 && t > n.vibDelay)
                f *= 1 + n.vibDepth * Smooth((t - n.vibDelay) / 0.15f) * (float)std::sin(kTwoPi * n.vibRate * (t - n.vibDelay));
            for (int k = 0; k < lanes; ++k) bank.Tune(k, f * ratio[k]);
        }
        out[i] += gate.At(i) * bank.Step();
    }
}

// Adds a note starting at `at` seconds (at most eight partials).
void Play(Buf& b, double at, const Note& n) {
    const int start = Samples(at), count = Samples(n.len);
    Grow(b, (size_t)start + count);
    if (n.partials.size() <= 4) PlayOn<4>(b.data() + start, count, n);
    else PlayOn<8>(b.data() + start, count, n);
}

struct NoiseHit {
    float len = 0.1f, amp = 1, attack = 0.001f, release = 0.02f, tau = 0;  // tau 0: no decay
    enum class Pass { Low, Band, High } pass = Pass::Low;
    float hz0 = 1000, hz1 = 1000, sweep = 0;  // cutoff glides exponentially from hz0 to hz1 over sweep s
    float q = 0.7f;
    uint32_t seed = 1;
};

void Play(Buf& b, double at, const NoiseHit& n) {
    const int start = Samples(at), count = Samples(n.len);
    Grow(b, (size_t)start + count);
    const Gate gate(count, Samples(n.attack), Samples(n.release));
    const float decay = n.tau > 0 ? (float)std::exp(-1.0 / (n.tau * kRate)) : 1.f;
    Noise rng(n.seed);
    Svf f;
    float env = 1;
    for (int i = 0; i < count; ++i) {
        if ((i & 15) == 0) {
            float t = (float)i / kRate;
            float k = n.sweep > 0 ? std::min(t / n.sweep, 1.f) : 1.f;
            f.Set(n.hz0 * std::pow(n.hz1 / n.hz0, k), n.q);
        }
        float lo, bp, hi;
        f.Run(rng.Next(), lo, bp, hi);
        float v = n.pass == NoiseHit::Pass::Low ? lo : n.pass == NoiseHit::Pass::Band ? bp : hi;
        b[start + i] += n.amp * env * gate.At(i) * v;
        env *= decay;
    }
}

// ---- Finishing: scale to the wanted peak and force silent edges, so no clip clicks on start or stop.
void Finish(Buf& b, float peak) {
    float m = Peak(b);
    Scale(b, m > 0 ? peak / m : 0.f);
    const int in = std::min<int>(Samples(0.001), (int)b.size()), out = std::min<int>(Samples(0.006), (int)b.size());
    for (int i = 0; i < in; ++i) b[i] *= (float)i / in;
    for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= (float)i / out;
}

// Note frequencies (equal temperament) by name, for readability of the motifs below.
constexpr float C4 = 261.63f, Eb4 = 311.13f, G4 = 392.00f, C5 = 523.25f, E5 = 659.26f,
                G5 = 783.99f, C6 = 1046.50f, E6 = 1318.51f, G6 = 1567.98f, C7 = 2093.00f;

// Timbres
const std::vector<Partial> kBell = {{1, 1, 0.28f}, {2, 0.32f, 0.12f}, {3, 0.12f, 0.07f}, {4.16f, 0.07f, 0.045f}};
const std::vector<Partial> kSoft = {{1, 1, 0.6f}, {2, 0.18f, 0.3f}, {3, 0.1f, 0.2f}, {5, 0.035f, 0.1f}};
const std::vector<Partial> kBrass = {{1, 1, 1.5f}, {2, 0.62f, 1.1f}, {3, 0.42f, 0.8f}, {4, 0.26f, 0.6f},
                                     {5, 0.16f, 0.45f}, {6, 0.09f, 0.35f}};

// ---- The sounds
Buf Score() {  // a tiny glassy tick, made to be repeated fast
    Buf b;
    Play(b, 0, Note{.freq = 1760, .len = 0.05f, .attack = 0.001f, .release = 0.02f,
                    .partials = {{1, 1, 0.014f}, {2, 0.25f, 0.008f}, {3.01f, 0.1f, 0.005f}}});
    Finish(b, 0.38f);
    return b;
}

Buf Click() {  // a crisp, short UI click: a damped ping over a breath of bright noise
    Buf b;
    Play(b, 0, Note{.freq = 1150, .len = 0.06f, .attack = 0.0005f, .release = 0.03f,
                    .partials = {{1, 1, 0.012f}, {2.41f, 0.35f, 0.006f}}, .bendTo = 0.82f, .bendTime = 0.03f});
    Play(b, 0, NoiseHit{.len = 0.03f, .amp = 0.5f, .attack = 0.0003f, .tau = 0.004f, .pass = NoiseHit::Pass::High,
                        .hz0 = 3000, .hz1 = 3000, .seed = 11});
    Finish(b, 0.45f);
    return b;
}

Buf Lose() {  // a soft minor fall that settles with a slow vibrato
    Buf b;
    const Note fall[] = {
        {.freq = G4, .amp = 0.85f, .len = 0.27f, .attack = 0.012f, .release = 0.1f, .partials = kSoft},
        {.freq = Eb4, .amp = 0.85f, .len = 0.27f, .attack = 0.012f, .release = 0.1f, .partials = kSoft},
        {.freq = C4, .amp = 1, .len = 0.4f, .attack = 0.012f, .release = 0.22f, .partials = kSoft, .bendTo = 0.97f,
         .bendTime = 0.4f, .vibRate = 5.5f, .vibDepth = 0.006f, .vibDelay = 0.05f},
    };
    for (int i = 0; i < 3; ++i) {
        Play(b, 0.2 * i, fall[i]);
        Note sub = fall[i];  // an octave below, quietly, for body
        sub.freq /= 2;
        sub.amp *= 0.35f;
        sub.partials = {{1, 1, 0.5f}};
        Play(b, 0.2 * i, sub);
    }
    Finish(b, 0.5f);
    return b;
}

Buf Stop() {  // a piece set down: a soft wooden knock
    Buf b;
    Play(b, 0, Note{.freq = 190, .len = 0.12f, .attack = 0.0015f, .release = 0.05f,
                    .partials = {{1, 1, 0.035f}, {2.3f, 0.28f, 0.016f}}, .bendTo = 0.62f, .bendTime = 0.05f});
    Play(b, 0, Note{.freq = 620, .amp = 0.28f, .len = 0.05f, .attack = 0.0008f, .release = 0.03f,
                    .partials = {{1, 1, 0.01f}, {1.58f, 0.5f, 0.007f}}});
    Play(b, 0, NoiseHit{.len = 0.06f, .amp = 0.55f, .attack = 0.0008f, .tau = 0.01f, .pass = NoiseHit::Pass::Band,
                        .hz0 = 1100, .hz1 = 500, .sweep = 0.03f, .q = 1.2f, .seed = 23});
    Finish(b, 0.5f);
    return b;
}

Buf Collect() {  // lines cleared: a bright rising chime
    Buf b;
    const float notes[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i)
        Play(b, 0.045 * i, Note{.freq = notes[i], .amp = 0.75f + 0.08f * i, .len = 0.4f - 0.045f * i, .attack = 0.002f,
                                .release = 0.12f, .partials = kBell});
    Finish(b, 0.5f);
    return b;
}

Buf PutFall() {  // blocks dropping in: a soft falling glide
    Buf b;
    Play(b, 0, Note{.freq = 640, .len = 0.22f, .attack = 0.004f, .release = 0.08f,
                    .partials = {{1, 1, 0.09f}, {2, 0.2f, 0.05f}}, .bendTo = 0.38f, .bendTime = 0.18f});
    Finish(b, 0.45f);
    return b;
}

Buf Boom() {  // celebration burst: a deep thump, a noise burst that darkens, and a glittering tail
    Buf b;
    Play(b, 0, Note{.freq = 120, .len = 0.5f, .attack = 0.002f, .release = 0.2f,
                    .partials = {{1, 1, 0.16f}, {2, 0.2f, 0.05f}}, .bendTo = 0.36f, .bendTime = 0.14f});
    Play(b, 0, NoiseHit{.len = 0.45f, .amp = 0.9f, .attack = 0.002f, .release = 0.15f, .tau = 0.09f,
                        .hz0 = 4200, .hz1 = 350, .sweep = 0.3f, .seed = 37});
    Play(b, 0.03, NoiseHit{.len = 0.55f, .amp = 0.35f, .attack = 0.03f, .release = 0.2f, .tau = 0.2f,
                           .pass = NoiseHit::Pass::Band, .hz0 = 6500, .hz1 = 6500, .q = 2.5f, .seed = 41});
    for (int i = 0; i < 2; ++i)
        Play(b, 0.05 + 0.06 * i, Note{.freq = i == 0 ? C6 : G6, .amp = 0.22f, .len = 0.5f, .release = 0.2f, .partials = kBell});
    Finish(b, 0.5f);
    return b;
}

Buf Bop() {  // a round little bop that bends up
    Buf b;
    Play(b, 0, Note{.freq = 330, .len = 0.11f, .attack = 0.002f, .release = 0.05f,
                    .partials = {{1, 1, 0.05f}, {2, 0.15f, 0.03f}}, .bendTo = 1.6f, .bendTime = 0.035f});
    Finish(b, 0.48f);
    return b;
}

Buf Popup() {  // a pop: a fast upward chirp
    Buf b;
    Play(b, 0, Note{.freq = 480, .len = 0.12f, .attack = 0.0015f, .release = 0.05f,
                    .partials = {{1, 1, 0.04f}, {2, 0.12f, 0.02f}}, .bendTo = 2.9f, .bendTime = 0.05f});
    Play(b, 0, NoiseHit{.len = 0.015f, .amp = 0.25f, .attack = 0.0003f, .tau = 0.003f, .pass = NoiseHit::Pass::Band,
                        .hz0 = 2500, .hz1 = 2500, .seed = 53});
    Finish(b, 0.48f);
    return b;
}

Buf FinishVideo() {  // a short brassy fanfare: three pick-up notes and a held chord
    Buf b;
    const float lead[] = {G4, C5, E5};
    for (int i = 0; i < 3; ++i)
        Play(b, 0.12 * i, Note{.freq = lead[i], .amp = 0.8f, .len = 0.14f, .attack = 0.015f, .release = 0.05f,
                               .partials = kBrass});
    const Note chord[] = {
        {.freq = G5, .amp = 0.9f, .len = 0.7f, .attack = 0.02f, .release = 0.3f, .partials = kBrass, .vibRate = 5.5f,
         .vibDepth = 0.005f, .vibDelay = 0.2f},
        {.freq = E5, .amp = 0.45f, .len = 0.7f, .attack = 0.02f, .release = 0.3f, .partials = kBrass, .vibRate = 5.5f,
         .vibDelay = 0.2f},
        {.freq = C5, .amp = 0.45f, .len = 0.7f, .attack = 0.02f, .release = 0.3f, .partials = kBrass, .vibRate = 5.5f,
         .vibDelay = 0.2f},
    };
    for (const Note& n : chord) Play(b, 0.36, n);
    Finish(b, 0.5f);
    return b;
}

Buf SelectPiece() {  // a piece picked up: a light pluck, slightly rising
    Buf b;
    Play(b, 0, Note{.freq = 700, .len = 0.08f, .attack = 0.001f, .release = 0.03f,
                    .partials = {{1, 1, 0.03f}, {2, 0.45f, 0.014f}, {3, 0.18f, 0.008f}}, .bendTo = 1.06f,
                    .bendTime = 0.02f});
    Finish(b, 0.42f);
    return b;
}

Buf StartGameSweep() {  // a whoosh whose band rises, with a faint rising tone inside
    Buf b;
    Play(b, 0, NoiseHit{.len = 0.5f, .attack = 0.3f, .release = 0.2f, .pass = NoiseHit::Pass::Band, .hz0 = 260,
                        .hz1 = 3600, .sweep = 0.46f, .q = 1.8f, .seed = 67});
    Play(b, 0, Note{.freq = 220, .amp = 0.06f, .len = 0.5f, .attack = 0.3f, .release = 0.2f,
                    .partials = {{1, 1, 0}, {2, 0.3f, 0}}, .bendTo = 4, .bendTime = 0.5f});
    Finish(b, 0.45f);
    return b;
}

Buf Good() {  // praise: two happy bell notes and a few sparkles above them
    Buf b;
    // A rising fourth, bright and settled.
    Play(b, 0, Note{.freq = G5, .amp = 0.8f, .len = 0.3f, .attack = 0.002f, .release = 0.15f, .partials = kBell});
    Play(b, 0.11, Note{.freq = C6, .amp = 1, .len = 0.42f, .attack = 0.002f, .release = 0.15f, .partials = kBell});
    const float sparkle[][2] = {{0.14f, 5274}, {0.2f, 6272}, {0.27f, 7040}, {0.33f, 5920}};
    for (auto& s : sparkle)
        Play(b, s[0], Note{.freq = s[1], .amp = 0.09f, .len = 0.08f, .attack = 0.001f, .release = 0.04f,
                           .partials = {{1, 1, 0.025f}}});
    Finish(b, 0.5f);
    return b;
}

// ---- The loop: four chords of two seconds, a warm pad under a soft mallet arpeggio. Notes that run past
// the end are folded back onto the start, so the loop has no seam; frequencies are in just intonation,
// which keeps the sustained chords free of beating.
Buf Background() {
    const int total = 8 * kRate;
    const float root = 261.63f;  // C4
    // A chord's three pad notes are whole multiples of one low base pitch, so the chord is periodic and is
    // read from a single one-cycle table.
    struct Chord {
        float base;      // base pitch as a fraction of C4
        int multiple[3]; // the pad notes, lowest first, as multiples of the base
        float arp[5];    // arpeggio notes as fractions of C4
    };
    const Chord chords[4] = {
        {1.f / 4, {2, 3, 5}, {2, 5.f / 2, 3, 15.f / 4, 9.f / 2}},           // C maj9: C3 G3 E4
        {1.f / 24, {10, 15, 24}, {5.f / 3, 2, 5.f / 2, 3, 10.f / 3}},       // A min7: A2 E3 C4
        {1.f / 6, {2, 3, 5}, {4.f / 3, 5.f / 3, 2, 5.f / 2, 8.f / 3}},      // F maj7: F2 C3 A3
        {3.f / 16, {2, 3, 5}, {3.f / 2, 15.f / 8, 9.f / 4, 3, 15.f / 4}},   // G maj: G2 D3 B3
    };
    const int pattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    const float velocity[8] = {1.f, 0.62f, 0.75f, 0.62f, 0.85f, 0.6f, 0.7f, 0.58f};

    const Harmonic padTimbre[] = {{1, 1.f}, {2, 0.3f}, {3, 0.12f}, {4, 0.05f}};
    static const Wave malletBody = MakeWave({{1, 1.f}, {2, 0.08f}});
    static const Wave malletBright = MakeWave({{2, 0.3f}, {3, 0.12f}, {4, 0.07f}, {6, 0.03f}});

    const float padLen = 2.9f, padAttack = 0.8f, padRelease = 0.9f, padLead = 0.3f;
    const float noteLen = 0.75f;
    auto wrapStart = [](double seconds, int period, int rate) {
        int i = (int)std::lround(seconds * rate);
        return ((i % period) + period) % period;
    };

    // Pad: each chord swells in just before its bar and fades under the next one. It holds nothing above
    // 1.4 kHz, so it is rendered at a quarter of the rate and interpolated up (cubic, around the loop).
    const int lowRate = kRate / 4, lowTotal = total / 4;
    Buf pad((size_t)lowTotal + (size_t)(padLen * lowRate) + 1, 0.f);
    const Wave& sine = Sine();
    for (int c = 0; c < 4; ++c) {
        Wave table;
        for (int i = 0; i < 4096; ++i) {
            float v = 0;
            for (int n = 0; n < 3; ++n)
                for (auto h : padTimbre) v += (n == 0 ? 0.3f : 0.22f) * h.amp * sine.v[(i * chords[c].multiple[n] * h.number) & 4095];
            table.v[i] = v;
        }
        table.v[4096] = table.v[0];
        int start = wrapStart(2.0 * c - padLead, lowTotal, lowRate), count = (int)(padLen * lowRate);
        const Gate gate(count, (int)(padAttack * lowRate), (int)(padRelease * lowRate));
        const double hz = root * chords[c].base;
        uint32_t phase = 0, step = (uint32_t)(int64_t)std::llround(hz * 4294967296.0 / lowRate);
        uint32_t phase2 = 0x40000000u, step2 = (uint32_t)(int64_t)std::llround(hz * 1.0029 * 4294967296.0 / lowRate);  // chorus, 5 cents up
        for (int i = 0; i < count; ++i) {
            pad[start + i] += gate.At(i) * (table.At(phase) + 0.45f * table.At(phase2));
            phase += step;
            phase2 += step2;
        }
    }
    for (size_t i = lowTotal; i < pad.size(); ++i) pad[i - lowTotal] += pad[i];
    Buf b((size_t)total + Samples(noteLen) + 1, 0.f);
    for (int i = 0; i < lowTotal; ++i) {  // Catmull-Rom between pad[i] and pad[i + 1]
        float p0 = pad[(i + lowTotal - 1) % lowTotal], p1 = pad[i], p2 = pad[(i + 1) % lowTotal], p3 = pad[(i + 2) % lowTotal];
        for (int k = 0; k < 4; ++k) {
            float t = k * 0.25f;
            b[4 * i + k] = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
        }
    }

    // Arpeggio: each pitch is rendered once into a scratch buffer and mixed in wherever it is played.
    const int noteCount = Samples(noteLen);
    const Gate noteGate(noteCount, Samples(0.006), Samples(0.25));
    const float dBody = (float)std::exp(-1.0 / (0.45 * kRate)), dBright = (float)std::exp(-1.0 / (0.1 * kRate));
    Buf scratch((size_t)noteCount);
    std::vector<bool> done(4 * 8, false);
    for (int first = 0; first < 4 * 8; ++first) {
        if (done[first]) continue;
        const float ratio = chords[first / 8].arp[pattern[first % 8]];
        uint32_t phase = 0, step = PhaseStep(root * ratio);
        float body = 1, bright = 1;
        for (int i = 0; i < noteCount; ++i) {
            scratch[i] = noteGate.At(i) * (body * malletBody.At(phase) + bright * malletBright.At(phase));
            phase += step;
            body *= dBody;
            bright *= dBright;
        }
        for (int k = first; k < 4 * 8; ++k) {
            if (done[k] || chords[k / 8].arp[pattern[k % 8]] != ratio) continue;
            done[k] = true;
            const float amp = 0.2f * velocity[k % 8];
            MixInto(b.data() + wrapStart(2.0 * (k / 8) + 0.25 * (k % 8), total, kRate), scratch.data(), noteCount, amp);
        }
    }
    // Fold the tail onto the start, then begin on an upward zero crossing so the first play does not click.
    MixInto(b.data(), b.data() + total, (int)(b.size() - total), 1.f);
    b.resize(total);
    int best = 0;
    float bestLevel = 1e9f;
    for (int i = 1; i < Samples(0.02); ++i)
        if (b[i - 1] <= 0 && b[i] > 0 && std::fabs(b[i]) + std::fabs(b[i - 1]) < bestLevel) {
            bestLevel = std::fabs(b[i]) + std::fabs(b[i - 1]);
            best = std::fabs(b[i]) < std::fabs(b[i - 1]) ? i : i - 1;
        }
    std::rotate(b.begin(), b.begin() + best, b.end());
    float m = Peak(b);
    if (m > 0) Scale(b, 0.4f / m);
    return b;
}

// ---- Lookup
struct Entry {
    const char* name;
    Buf (*make)();
};
const Entry kEntries[] = {
    {"SoundBG", Background},     {"SoundScore", Score},   {"SoundClick", Click},
    {"SoundLose", Lose},         {"SoundStop", Stop},     {"SoundCollect", Collect},
    {"SoundPutFall", PutFall},   {"SoundBoom", Boom},     {"SoundBop", Bop},
    {"SoundPopup", Popup},       {"SoundFinishVideo", FinishVideo}, {"SellectPattem", SelectPiece},
    {"StartGame", StartGameSweep}, {"SoundGood", Good},
};

}  // namespace

AudioClip Render(const std::string& name) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    for (const auto& e : kEntries)
        if (name == e.name) clip.samples = e.make();
    return clip;
}

AudioClip* Get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<AudioClip>> made;
    static std::set<std::string> reported;
    auto it = made.find(name);
    if (it != made.end()) return it->second.get();
    for (const auto& e : kEntries)
        if (name == e.name) return (made[name] = std::make_unique<AudioClip>(Render(name))).get();
    if (reported.insert(name).second) Log::Warn("sounds: no sound named \"" + name + "\"");
    return nullptr;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : kEntries) v.push_back(e.name);
        return v;
    }();
    return names;
}

}  // namespace Sounds
