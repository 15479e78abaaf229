// The game's sounds and music, synthesised and encoded as Ogg Vorbis:
// 33 short mono sounds under sound/ and four calm stereo loops under music/
// (whose ends join their starts sample-exactly).
// Everything is seeded and sample-exact, so every run writes the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

#include "Gen.h"

namespace {

// Sample rate of what is being made: sounds at 44.1 kHz; the music, all of it
// below 4 kHz after its low-pass, at 22.05 kHz (half the rendering and encoding).
int kRate = 44100;
const int kSoundRate = 44100;
const int kMusicRate = 22050;
const double kPi = 3.14159265358979323846;

typedef std::vector<float> Wave;

// ---------------------------------------------------------------------------
// Building blocks

struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float uni() { return float(next() >> 8) / float(1 << 24); }  // 0..1
    float bi() { return uni() * 2.0f - 1.0f; }                   // -1..1
    int pick(int n) { return int(next() % uint32_t(n)); }
};

// Table sine: the music renders tens of millions of oscillator samples.
struct SineTable {
    static const int kSize = 4096;
    float t[kSize + 1];
    SineTable()
    {
        for (int i = 0; i <= kSize; ++i)
            t[i] = float(std::sin(2.0 * kPi * i / kSize));
    }
    // phase in cycles
    float operator()(double phase) const
    {
        double p = (phase - std::floor(phase)) * kSize;
        int i = int(p);
        float f = float(p - i);
        return t[i] + (t[i + 1] - t[i]) * f;
    }
};
const SineTable g_Sin;
inline const SineTable& Sin()
{
    return g_Sin;
}

// Fixed-frequency sine by rotation: cheap enough for long pad notes.
struct Osc {
    double c, s, cw, sw;
    Osc(double freq, double phase)
        : c(std::cos(2 * kPi * phase)), s(std::sin(2 * kPi * phase)), cw(std::cos(2 * kPi * freq / kRate)),
          sw(std::sin(2 * kPi * freq / kRate))
    {
    }
    double next()
    {
        double nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
        return s;
    }
    void renorm()
    {
        double m = 1.0 / std::sqrt(c * c + s * s);
        c *= m;
        s *= m;
    }
};

double Midi(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

size_t Frames(double seconds)
{
    return size_t(seconds * kRate + 0.5);
}

// Second-order filter (the usual cookbook forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(int kind, double freq, double q)
    {
        Biquad f;
        double w = 2.0 * kPi * std::min(freq, kRate * 0.45) / kRate;
        double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        double a0 = 1.0 + alpha;
        if (kind == 0) {  // low-pass
            f.b0 = (1 - c) / 2;
            f.b1 = 1 - c;
            f.b2 = (1 - c) / 2;
        } else if (kind == 1) {  // high-pass
            f.b0 = (1 + c) / 2;
            f.b1 = -(1 + c);
            f.b2 = (1 + c) / 2;
        } else {  // band-pass, peak gain 1
            f.b0 = alpha;
            f.b1 = 0;
            f.b2 = -alpha;
        }
        f.a1 = -2 * c;
        f.a2 = 1 - alpha;
        f.b0 /= a0;
        f.b1 /= a0;
        f.b2 /= a0;
        f.a1 /= a0;
        f.a2 /= a0;
        return f;
    }
    float operator()(float x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return float(y);
    }
};
Biquad LowPass(double f, double q = 0.707) { return Biquad::Make(0, f, q); }
Biquad HighPass(double f, double q = 0.707) { return Biquad::Make(1, f, q); }
Biquad BandPass(double f, double q) { return Biquad::Make(2, f, q); }

void Grow(Wave& w, size_t n)
{
    if (w.size() < n)
        w.resize(n, 0.0f);
}

// A tone gliding exponentially from f0 to f1, with a short attack and an
// exponential decay (time constant `decay` seconds; 0 = none), cut off with a
// short release at `dur`. `partials` are (ratio, gain, decay factor) triples.
struct Partial {
    double ratio, gain, decayMul;
};
void Tone(Wave& out, double start, double dur, double f0, double f1, double amp, double attack, double decay,
          const std::vector<Partial>& partials = {{1, 1, 1}})
{
    size_t s0 = Frames(start), n = Frames(dur);
    Grow(out, s0 + n);
    size_t rel = std::min(n, Frames(0.008));
    size_t np = partials.size();
    std::vector<double> phase(np, 0.0), env(np, 1.0), mul(np, 1.0);
    for (size_t p = 0; p < np; ++p)
        if (decay > 0)
            mul[p] = std::exp(-1.0 / (decay * partials[p].decayMul * kRate));
    double glide = std::pow(f1 / f0, 1.0 / double(n)), f = f0;
    float* o = out.data() + s0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        if (i + rel > n)
            e *= double(n - i) / double(rel);
        double v = 0;
        for (size_t p = 0; p < np; ++p) {
            phase[p] += f * partials[p].ratio / kRate;
            v += Sin()(phase[p]) * partials[p].gain * env[p];
            env[p] *= mul[p];
        }
        f *= glide;
        o[i] += float(v * e * amp);
    }
}

// Bell: inharmonic partials, the high ones dying first.
const std::vector<Partial> kBell = {{1, 1, 1}, {2.756, 0.45, 0.5}, {5.404, 0.25, 0.3}, {8.933, 0.12, 0.2}};
// Chime: softer, nearly harmonic.
const std::vector<Partial> kChime = {{1, 1, 1}, {2.0, 0.3, 0.6}, {3.01, 0.12, 0.4}};
// Glassy ding.
const std::vector<Partial> kGlass = {{1, 1, 1}, {2.32, 0.5, 0.6}, {4.25, 0.3, 0.4}, {6.63, 0.15, 0.3}};
// Wooden pluck / marimba.
const std::vector<Partial> kWood = {{1, 1, 1}, {3.93, 0.35, 0.25}, {9.4, 0.12, 0.12}};

// Filtered noise burst.
void Noise(Wave& out, Rng& rng, double start, double dur, double amp, double attack, double decay, Biquad filter)
{
    size_t s0 = Frames(start), n = Frames(dur);
    Grow(out, s0 + n);
    size_t rel = std::min(n, Frames(0.006));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double env = (attack > 0 ? std::min(1.0, t / attack) : 1.0) * (decay > 0 ? std::exp(-t / decay) : 1.0);
        if (i + rel > n)
            env *= double(n - i) / double(rel);
        out[s0 + i] += filter(rng.bi()) * float(env * amp);
    }
}

// Noise through a band-pass whose centre glides from f0 to f1 (whooshes).
void Sweep(Wave& out, Rng& rng, double start, double dur, double f0, double f1, double q, double amp)
{
    size_t s0 = Frames(start), n = Frames(dur);
    Grow(out, s0 + n);
    Biquad f = BandPass(f0, q);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / n;
        if (i % 64 == 0) {
            Biquad g = BandPass(f0 * std::pow(f1 / f0, t), q);
            g.x1 = f.x1, g.x2 = f.x2, g.y1 = f.y1, g.y2 = f.y2;
            f = g;
        }
        double env = std::sin(kPi * t);
        out[s0 + i] += f(rng.bi()) * float(env * env * amp);
    }
}

// An air bubble: a quickly dying sine whose pitch rises.
void Bubble(Wave& out, double start, double freq, double amp, double dur = 0.06)
{
    size_t s0 = Frames(start), n = Frames(dur);
    Grow(out, s0 + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double f = freq * (1.0 + 2.5 * t / dur);
        phase += f / kRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t / (dur * 0.3));
        out[s0 + i] += float(Sin()(phase) * env * amp);
    }
}

// A short tap: a click of band-passed noise with a tiny body tone.
void Tap(Wave& out, Rng& rng, double start, double freq, double amp)
{
    Noise(out, rng, start, 0.03, amp, 0.0005, 0.006, BandPass(freq, 1.5));
    Tone(out, start, 0.04, freq * 0.5, freq * 0.45, amp * 0.3, 0.001, 0.008);
}

// Ends without clicks and a common loudness: fades at both ends, peak set to `peak`.
void Finish(Wave& w, double peak, double fadeIn = 0.003, double fadeOut = 0.04)
{
    // Drop the tail once it is below -54 dB; the fade-out takes the rest.
    size_t end = w.size();
    float maxAbs = 0;
    for (float v : w)
        maxAbs = std::max(maxAbs, std::fabs(v));
    if (maxAbs <= 0)
        return;
    while (end > 1 && std::fabs(w[end - 1]) < maxAbs * 2e-3f)
        --end;
    w.resize(end + Frames(0.005), 0.0f);
    size_t fi = std::min(w.size(), Frames(fadeIn)), fo = std::min(w.size(), Frames(fadeOut));
    for (size_t i = 0; i < fi; ++i)
        w[i] *= float(i) / float(fi);
    for (size_t i = 0; i < fo; ++i)
        w[w.size() - 1 - i] *= float(i) / float(fo);
    float g = float(peak) / maxAbs;
    for (float& v : w)
        v *= g;
}

// ---------------------------------------------------------------------------
// Ogg Vorbis output

bool WriteOgg(const std::string& path, const std::vector<const Wave*>& channels, float quality, int serial)
{
    int nch = int(channels.size());
    size_t frames = channels[0]->size();
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        std::fprintf(stderr, "sounds: can't write %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nch, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(fp);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "corv_datagen");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_page og;
    ogg_packet op, header, comments, codebooks;
    auto writePage = [&]() {
        if (std::fwrite(og.header, 1, size_t(og.header_len), fp) != size_t(og.header_len) ||
            std::fwrite(og.body, 1, size_t(og.body_len), fp) != size_t(og.body_len))
            ok = false;
    };
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og))
        writePage();

    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    writePage();
            }
        }
    };
    const size_t kChunk = 4096;
    for (size_t at = 0; at < frames; at += kChunk) {
        size_t n = std::min(kChunk, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        for (int c = 0; c < nch; ++c)
            std::copy(channels[size_t(c)]->begin() + long(at), channels[size_t(c)]->begin() + long(at + n), buf[c]);
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        writePage();

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (std::fclose(fp) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "sounds: write error on %s\n", path.c_str());
    return ok;
}

// ---------------------------------------------------------------------------
// Sound effects (mono)

typedef Wave (*SoundFunc)(Rng& rng);

Wave BtnOver(Rng& rng)
{
    // Soft, low click with a little water in it.
    Wave w;
    Tone(w, 0, 0.07, 900, 700, 0.5, 0.001, 0.012, kChime);
    Noise(w, rng, 0, 0.02, 0.15, 0.0005, 0.003, LowPass(2500));
    return w;
}

Wave BtnPress(Rng& rng)
{
    // Brighter: two quick partials and a small bubble pop.
    Wave w;
    Tone(w, 0, 0.09, 1900, 1700, 0.6, 0.0005, 0.018, kGlass);
    Noise(w, rng, 0, 0.015, 0.25, 0.0003, 0.002, HighPass(3000));
    Bubble(w, 0.02, 700, 0.35, 0.05);
    return w;
}

Wave LifeLost(Rng&)
{
    // Falling chime, slowing down.
    Wave w;
    const double notes[] = {76, 72, 69, 64, 60};
    double t = 0;
    for (int i = 0; i < 5; ++i) {
        Tone(w, t, 0.6, Midi(notes[i]), Midi(notes[i]) * 0.985, 0.5, 0.004, 0.2, kBell);
        t += 0.11 + 0.02 * i;
    }
    Tone(w, t, 0.6, Midi(48), Midi(47), 0.35, 0.02, 0.22);
    return w;
}

Wave LvlCompl(Rng& rng)
{
    // Rising chime arpeggio ending on a shimmering chord.
    Wave w;
    const double notes[] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i)
        Tone(w, 0.11 * i, 1.0, Midi(notes[i]), Midi(notes[i]), 0.4, 0.004, 0.45, kBell);
    for (int i = 0; i < 3; ++i)
        Tone(w, 0.7, 1.1, Midi(84 + 3.5 * i), Midi(84 + 3.5 * i), 0.15, 0.05, 0.5, kChime);
    for (int i = 0; i < 6; ++i)
        Bubble(w, 0.75 + 0.07 * i, 900 + 300 * rng.uni(), 0.12);
    return w;
}

Wave ScoreCnt(Rng&)
{
    // A tiny bright tick, played again and again while the score counts.
    Wave w;
    Tone(w, 0, 0.045, 3100, 3000, 0.5, 0.0005, 0.01, kGlass);
    return w;
}

Wave LockOpen(Rng& rng)
{
    // A chain rattling loose, then the lock's click.
    Wave w;
    for (int i = 0; i < 9; ++i) {
        double t = 0.025 * i + 0.01 * rng.uni();
        Tone(w, t, 0.08, 2200 + 900 * rng.uni(), 2100 + 900 * rng.uni(), 0.25 * (1.0 - i / 12.0), 0.0005, 0.02,
             kGlass);
        Noise(w, rng, t, 0.02, 0.2, 0.0003, 0.004, BandPass(4500, 2));
    }
    Tap(w, rng, 0.27, 1500, 0.8);
    Tone(w, 0.29, 0.3, 1180, 1180, 0.25, 0.001, 0.08, kBell);
    return w;
}

Wave StoneDes(Rng& rng)
{
    // Stone cracking: a dull hit and crumbling chips.
    Wave w;
    Noise(w, rng, 0, 0.25, 0.9, 0.0005, 0.05, LowPass(1200));
    Tone(w, 0, 0.2, 160, 90, 0.5, 0.001, 0.05);
    for (int i = 0; i < 14; ++i) {
        double t = 0.02 + 0.3 * rng.uni() * rng.uni();
        Noise(w, rng, t, 0.025, 0.35 * (0.5 + rng.uni()), 0.0003, 0.004, BandPass(1500 + 2500 * rng.uni(), 2.5));
    }
    return w;
}

Wave ItemSlct(Rng&)
{
    // Soft pluck.
    Wave w;
    Tone(w, 0, 0.2, Midi(81), Midi(81), 0.6, 0.001, 0.06, kWood);
    return w;
}

Wave ItemMism(Rng&)
{
    // Dull two-note "no".
    Wave w;
    Tone(w, 0, 0.14, 240, 225, 0.5, 0.003, 0.06, kWood);
    Tone(w, 0.12, 0.2, 180, 165, 0.55, 0.003, 0.07, kWood);
    Tone(w, 0, 0.3, 253, 240, 0.2, 0.003, 0.1);
    return w;
}

Wave ItemDes(Rng& rng)
{
    // The tiles pop like bubbles.
    Wave w;
    Bubble(w, 0, 600, 0.7, 0.08);
    Bubble(w, 0.03, 950, 0.45, 0.06);
    Bubble(w, 0.07, 1300, 0.3, 0.05);
    Noise(w, rng, 0, 0.05, 0.1, 0.001, 0.01, HighPass(5000));
    return w;
}

Wave MagicAct(Rng& rng)
{
    // Rising shimmer.
    Wave w;
    for (int i = 0; i < 5; ++i)
        Tone(w, 0.02 * i, 0.8, 300 * (1 + 0.5 * i), 1200 * (1 + 0.5 * i), 0.2, 0.2, 0.5, kChime);
    Sweep(w, rng, 0, 0.7, 600, 5000, 4, 0.6);
    return w;
}

Wave MagicUse(Rng& rng)
{
    // Whoosh with sparkles.
    Wave w;
    Sweep(w, rng, 0, 0.5, 3000, 400, 2, 1.0);
    for (int i = 0; i < 7; ++i)
        Tone(w, 0.2 + 0.05 * i, 0.4, Midi(84 + rng.pick(12)), Midi(84 + rng.pick(12)), 0.18, 0.002, 0.1, kGlass);
    return w;
}

Wave MagicFill(Rng&)
{
    // Gliding up, ending on a ding.
    Wave w;
    Tone(w, 0, 0.3, 500, 1500, 0.35, 0.02, 0, kChime);
    Tone(w, 0.28, 0.5, 1568, 1568, 0.45, 0.002, 0.18, kBell);
    return w;
}

Wave FldOpen(Rng& rng)
{
    // Water rushing up, bubbles.
    Wave w;
    Sweep(w, rng, 0, 0.6, 300, 2500, 1.5, 1.0);
    for (int i = 0; i < 8; ++i)
        Bubble(w, 0.15 + 0.05 * i + 0.02 * rng.uni(), 500 + 600 * rng.uni(), 0.25);
    return w;
}

Wave FldClose(Rng& rng)
{
    // Water settling down.
    Wave w;
    Sweep(w, rng, 0, 0.6, 2500, 250, 1.5, 1.0);
    Tone(w, 0.45, 0.3, 140, 110, 0.3, 0.01, 0.08);
    return w;
}

Wave ChestOpn(Rng& rng)
{
    // Creaking lid, then the treasure's glitter.
    Wave w;
    {
        size_t n = Frames(0.45);
        Grow(w, n);
        Biquad f = BandPass(900, 3);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            double fr = 110 + 40 * std::sin(2 * kPi * 3 * t) + 60 * t;
            phase += fr / kRate;
            double saw = 2 * (phase - std::floor(phase)) - 1;
            double env = std::min(1.0, t / 0.03) * std::min(1.0, (0.45 - t) / 0.05);
            w[i] += f(float(saw)) * float(env * 1.2);
        }
    }
    const double chord[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        Tone(w, 0.4 + 0.05 * i, 0.9, Midi(chord[i]), Midi(chord[i]), 0.25, 0.003, 0.35, kBell);
    for (int i = 0; i < 5; ++i)
        Bubble(w, 0.45 + 0.08 * i, 800 + 400 * rng.uni(), 0.12);
    return w;
}

Wave ArtFind(Rng&)
{
    // A magical chord, struck.
    Wave w;
    const double chord[] = {67, 71, 74, 78};
    for (int i = 0; i < 4; ++i)
        Tone(w, 0.03 * i, 0.8, Midi(chord[i]), Midi(chord[i]), 0.3, 0.003, 0.25, kBell);
    return w;
}

Wave ArtInpos(Rng& rng)
{
    // Set in place: a soft thunk and a chime.
    Wave w;
    Tone(w, 0, 0.15, 200, 120, 0.6, 0.001, 0.04);
    Noise(w, rng, 0, 0.04, 0.25, 0.0005, 0.008, LowPass(1500));
    Tone(w, 0.06, 0.55, Midi(79), Midi(79), 0.3, 0.003, 0.22, kChime);
    return w;
}

Wave LifFind(Rng&)
{
    // A warm step up.
    Wave w;
    Tone(w, 0, 0.3, Midi(67), Midi(67), 0.45, 0.01, 0.15, kChime);
    Tone(w, 0.13, 0.5, Midi(72), Midi(72), 0.5, 0.01, 0.2, kChime);
    return w;
}

Wave LifInpos(Rng&)
{
    Wave w;
    Bubble(w, 0, 500, 0.6, 0.1);
    Tone(w, 0.03, 0.25, Midi(76), Midi(76), 0.3, 0.005, 0.08, kChime);
    return w;
}

Wave PzlFind(Rng&)
{
    // Three sparkles up.
    Wave w;
    const double notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i)
        Tone(w, 0.07 * i, 0.35, Midi(notes[i]), Midi(notes[i]), 0.35, 0.002, 0.12, kGlass);
    return w;
}

Wave PzlInpos(Rng& rng)
{
    // Snap into place.
    Wave w;
    Tap(w, rng, 0, 2400, 0.7);
    Tap(w, rng, 0.035, 3200, 0.5);
    return w;
}

Wave JwlFind(Rng&)
{
    // Glassy ding, high.
    Wave w;
    Tone(w, 0, 0.4, Midi(93), Midi(93), 0.5, 0.001, 0.15, kGlass);
    Tone(w, 0.05, 0.35, Midi(100), Midi(100), 0.2, 0.001, 0.1, kGlass);
    return w;
}

Wave JwlInpos(Rng&)
{
    // Coin-like tink into the panel.
    Wave w;
    Tone(w, 0, 0.25, Midi(96), Midi(96), 0.45, 0.0005, 0.07, kBell);
    Tone(w, 0.04, 0.2, Midi(91), Midi(91), 0.25, 0.0005, 0.06, kBell);
    return w;
}

Wave FshFind(Rng& rng)
{
    // A burble of bubbles and a happy little run.
    Wave w;
    for (int i = 0; i < 10; ++i)
        Bubble(w, 0.03 * i + 0.01 * rng.uni(), 400 + 700 * rng.uni(), 0.3);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Tone(w, 0.22 + 0.08 * i, 0.4, Midi(notes[i]), Midi(notes[i]), 0.35, 0.003, 0.14, kWood);
    return w;
}

Wave CrabWlk(Rng& rng)
{
    // Little claws tapping across the sand.
    Wave w;
    for (int i = 0; i < 8; ++i)
        Tap(w, rng, 0.07 * i + 0.008 * rng.uni(), (i % 2 ? 2800 : 2200) + 300 * rng.uni(), 0.5 + 0.2 * rng.uni());
    return w;
}

Wave CrabSth(Rng& rng)
{
    // Scratching the sand, in strokes.
    Wave w;
    for (int i = 0; i < 5; ++i)
        Noise(w, rng, 0.11 * i, 0.09, 0.6, 0.01, 0.05, BandPass(3000 + 800 * rng.uni(), 1.2));
    return w;
}

// Crab voices: a buzzy little formant chirp with a pitch contour.
Wave CrabVoice(Rng& rng, double f0, double fMid, double f1, double dur)
{
    Wave w;
    size_t n = Frames(dur);
    Grow(w, n);
    Biquad fa = BandPass(900, 4), fb = BandPass(2300, 5);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / n;
        double f = t < 0.5 ? f0 + (fMid - f0) * (t * 2) : fMid + (f1 - fMid) * (t * 2 - 1);
        f *= 1.0 + 0.03 * std::sin(2 * kPi * 18 * t * dur);
        phase += f / kRate;
        double saw = 2 * (phase - std::floor(phase)) - 1 + 0.05 * rng.bi();
        double env = std::sin(kPi * t);
        w[i] += (fa(float(saw)) * 0.8f + fb(float(saw)) * 0.5f) * float(env);
    }
    return w;
}
Wave CrabVc1(Rng& rng) { return CrabVoice(rng, 260, 420, 330, 0.3); }
Wave CrabVc2(Rng& rng) { return CrabVoice(rng, 420, 330, 220, 0.35); }
Wave CrabVc3(Rng& rng)
{
    Wave a = CrabVoice(rng, 300, 380, 300, 0.16);
    Wave b = CrabVoice(rng, 320, 460, 520, 0.2);
    size_t at = Frames(0.19);
    a.resize(at + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i)
        a[at + i] += b[i];
    return a;
}

Wave CrabBlnk(Rng&)
{
    Wave w;
    Tone(w, 0, 0.08, 2600, 3000, 0.4, 0.002, 0.02);
    return w;
}

Wave CrabLook(Rng&)
{
    // "Hm?"
    Wave w;
    Tone(w, 0, 0.12, 500, 520, 0.4, 0.01, 0, kWood);
    Tone(w, 0.13, 0.18, 560, 760, 0.4, 0.01, 0, kWood);
    return w;
}

Wave Blink(Rng&)
{
    Wave w;
    Tone(w, 0, 0.2, Midi(98), Midi(98), 0.4, 0.001, 0.05, kGlass);
    return w;
}

struct SoundDef {
    const char* file;
    SoundFunc fn;
    double peak;  // loudness: quiet interface sounds, louder events
};

const SoundDef kSounds[] = {
    {"button_over", BtnOver, 0.35},
    {"button_press", BtnPress, 0.5},
    {"life_lost", LifeLost, 0.6},
    {"level_complete", LvlCompl, 0.6},
    {"score_counter", ScoreCnt, 0.3},
    {"lock_open", LockOpen, 0.55},
    {"stone_dead", StoneDes, 0.6},
    {"item_select", ItemSlct, 0.45},
    {"item_mismatch", ItemMism, 0.5},
    {"item_dead", ItemDes, 0.5},
    {"magic_activate", MagicAct, 0.55},
    {"magic_use", MagicUse, 0.6},
    {"magic_fill", MagicFill, 0.45},
    {"field_open", FldOpen, 0.5},
    {"field_close", FldClose, 0.5},
    {"chest_open", ChestOpn, 0.6},
    {"artefact_find", ArtFind, 0.55},
    {"artefact_inposition", ArtInpos, 0.5},
    {"life_find", LifFind, 0.55},
    {"life_inposition", LifInpos, 0.45},
    {"puzzle_find", PzlFind, 0.5},
    {"puzzle_inposition", PzlInpos, 0.45},
    {"jewel_find", JwlFind, 0.5},
    {"jewel_inposition", JwlInpos, 0.4},
    {"fish_find", FshFind, 0.55},
    {"crab_walk", CrabWlk, 0.4},
    {"crab_scratch", CrabSth, 0.4},
    {"crab_voice_1", CrabVc1, 0.45},
    {"crab_voice_2", CrabVc2, 0.45},
    {"crab_voice_3", CrabVc3, 0.45},
    {"crab_blink", CrabBlnk, 0.3},
    {"crab_look", CrabLook, 0.4},
    {"blink", Blink, 0.35},
};

// ---------------------------------------------------------------------------
// Music (stereo loops)
//
// Everything is written into a loop of exactly `frames` frames: a note that
// runs over the end goes on at the start, and the reverb runs over the loop
// twice, keeping the second pass, so the end joins the start sample-exactly.

struct Loop {
    size_t frames;
    Wave l, r;
    explicit Loop(double seconds) : frames(Frames(seconds)), l(frames, 0.0f), r(frames, 0.0f) {}
    // Adds a mono block at `at`, panned (-1..1), wrapping past the end.
    void add(size_t at, const float* v, size_t n, float pan)
    {
        float gl = (0.5f - 0.5f * pan) * 1.4f, gr = (0.5f + 0.5f * pan) * 1.4f;
        float* pl = l.data();
        float* pr = r.data();
        size_t i = at % frames;
        while (n > 0) {
            size_t run = std::min(n, frames - i);
            for (size_t k = 0; k < run; ++k) {
                pl[i + k] += v[k] * gl;
                pr[i + k] += v[k] * gr;
            }
            v += run;
            n -= run;
            i = 0;
        }
    }
};

// A pad note: three slightly detuned sines and a soft octave, slow swell.
void Pad(Loop& loop, double start, double dur, double freq, double amp, float pan, double attack = 1.5,
         double release = 2.0, double detune = 0.0031)
{
    size_t n = Frames(dur + release);
    std::vector<float> buf(n);
    float* b = buf.data();
    Osc osc[4] = {{freq, 0.0}, {freq * (1 + detune), 0.3}, {freq * (1 - detune), 0.6}, {freq * 2.0, 0.1}};
    const double gain[4] = {0.4, 0.3, 0.3, 0.12};
    Osc wob(0.23, freq * 0.001);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / attack);
        if (t > dur)
            env *= std::max(0.0, 1.0 - (t - dur) / release);
        env = env * env * (3 - 2 * env);  // smooth
        double v = osc[0].next() * gain[0] + osc[1].next() * gain[1] + osc[2].next() * gain[2] +
                   osc[3].next() * gain[3];
        b[i] = float(v * env * amp * (1.0 + 0.15 * wob.next()));
        if ((i & 1023) == 0) {
            for (Osc& o : osc)
                o.renorm();
            wob.renorm();
        }
    }
    loop.add(Frames(start), b, n, pan);
}

// A struck note (bell, marimba).
void Strike(Loop& loop, double start, double freq, double amp, float pan, double decay,
            const std::vector<Partial>& partials)
{
    size_t n = Frames(decay * 6);
    std::vector<float> buf(n, 0.0f);
    float* b = buf.data();
    for (const Partial& p : partials) {
        Osc osc(freq * p.ratio, 0.0);
        double env = p.gain * amp, mul = std::exp(-1.0 / (decay * p.decayMul * kRate));
        for (size_t i = 0; i < n; ++i) {
            b[i] += float(osc.next() * env);
            env *= mul;
            if ((i & 1023) == 0)
                osc.renorm();
        }
    }
    size_t att = std::min(n, Frames(0.004));
    for (size_t i = 0; i < att; ++i)
        b[i] *= float(i) / float(att);
    for (size_t i = 0; i < std::min<size_t>(64, n); ++i)
        b[n - 1 - i] *= float(i) / 64.0f;
    loop.add(Frames(start), b, n, pan);
}

void LoopBubble(Loop& loop, double start, double freq, double amp, float pan)
{
    Wave w;
    Bubble(w, 0, freq, amp, 0.05 + 0.04 * (freq < 600));
    loop.add(Frames(start), w.data(), w.size(), pan);
}

// Soft, dark reverb (parallel combs into all-passes). To join the loop's end
// to its start, the filters first run over the loop's last seconds (their
// tails die away well within that), then over the whole loop.
void Reverb(Loop& loop, double wet, double feedback)
{
    const size_t warm = std::min(loop.frames, Frames(4.0));
    for (int ch = 0; ch < 2; ++ch) {
        float* x = ch ? loop.r.data() : loop.l.data();
        const size_t len = loop.frames;
        const int combLen[4] = {1557 + 23 * ch, 1617 + 23 * ch, 1491 + 23 * ch, 1422 + 23 * ch};
        const int apLen[2] = {556 + 23 * ch, 225 + 23 * ch};
        std::vector<float> combBuf[4], apBuf[2];
        float* comb[4];
        float* ap[2];
        int ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
        float damp[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            combBuf[k].assign(size_t(combLen[k]) * 3, 0.0f);
            comb[k] = combBuf[k].data();
        }
        for (int k = 0; k < 2; ++k) {
            apBuf[k].assign(size_t(apLen[k]), 0.0f);
            ap[k] = apBuf[k].data();
        }
        const float fb = float(feedback);
        std::vector<float> outBuf(len, 0.0f);
        float* out = outBuf.data();
        for (size_t j = len - warm; j < len + len; ++j) {
            size_t i = j < len ? j : j - len;
            float in = x[i] * 0.25f, acc = 0;
            for (int k = 0; k < 4; ++k) {
                float y = comb[k][ci[k]];
                damp[k] = y * 0.6f + damp[k] * 0.4f;
                comb[k][ci[k]] = in + damp[k] * fb;
                if (++ci[k] >= combLen[k] * 3)
                    ci[k] = 0;
                acc += y;
            }
            for (int k = 0; k < 2; ++k) {
                float y = ap[k][ai[k]];
                ap[k][ai[k]] = acc + y * 0.5f;
                acc = y - acc * 0.5f;
                if (++ai[k] >= apLen[k])
                    ai[k] = 0;
            }
            if (j >= len)
                out[i] = acc;
        }
        for (size_t i = 0; i < len; ++i)
            x[i] = x[i] * float(1.0 - wet * 0.5) + out[i] * float(wet);
    }
}

// The loop's own gentle low-pass (warmed up on the loop's end, like the reverb).
void Soften(Loop& loop, double cutoff)
{
    const size_t warm = std::min(loop.frames, Frames(0.1));
    for (int ch = 0; ch < 2; ++ch) {
        Wave& x = ch ? loop.r : loop.l;
        const size_t len = loop.frames;
        Biquad f = LowPass(cutoff);
        for (size_t i = len - warm; i < len; ++i)
            f(x[i]);
        Wave out(len);
        const float* in = x.data();
        float* o = out.data();
        for (size_t i = 0; i < len; ++i)
            o[i] = f(in[i]);
        x.swap(out);
    }
}

void Normalise(Loop& loop, float peak)
{
    float m = 0;
    for (size_t i = 0; i < loop.frames; ++i)
        m = std::max(m, std::max(std::fabs(loop.l[i]), std::fabs(loop.r[i])));
    if (m <= 0)
        return;
    float g = peak / m;
    for (size_t i = 0; i < loop.frames; ++i) {
        loop.l[i] *= g;
        loop.r[i] *= g;
    }
}

struct TrackStyle {
    const char* file;
    double bpm;
    int bars;                        // 4 beats each
    std::vector<std::vector<int>> chords;  // MIDI notes, one chord per `barsPerChord`
    int barsPerChord;
    std::vector<int> scale;          // melody notes
    double melodyDensity;            // chance of a note per eighth
    double bassAmp;
    bool marimbaPulse;
    double padAmp;
    double reverbWet;
    double cutoff;
    uint32_t seed;
    double bubbleGap = 1.5;  // seconds between bubble bursts, at least
    double bellGain = 1.0;
    double padAttack = 1.5;
    double detune = 0.0031;  // pad chorus: smaller beats slower
};

bool RenderTrack(const GenContext& ctx, const TrackStyle& st, int serial)
{
    double beat = 60.0 / st.bpm;
    double barLen = beat * 4;
    Loop loop(barLen * st.bars);
    Rng rng(st.seed);

    // Pads: each chord held across its bars, overlapping the next one's swell.
    int nChords = st.bars / st.barsPerChord;
    for (int c = 0; c < nChords; ++c) {
        const std::vector<int>& chord = st.chords[size_t(c) % st.chords.size()];
        double start = c * st.barsPerChord * barLen;
        double dur = st.barsPerChord * barLen;
        for (size_t k = 0; k < chord.size(); ++k)
            Pad(loop, start, dur, Midi(chord[k]), st.padAmp,
                float(-0.6 + 1.2 * k / std::max<size_t>(1, chord.size() - 1)), st.padAttack, st.padAttack + 0.5, st.detune);
        if (st.bassAmp > 0) {
            Pad(loop, start, dur, Midi(chord[0] - 12), st.bassAmp, 0.0f, 0.8, 1.5);
        }
    }
    // Melody: bells on an eighth-note grid, a few at a time.
    int eighths = st.bars * 8;
    for (int e = 0; e < eighths; ++e) {
        bool strong = e % 4 == 0;
        if (rng.uni() > st.melodyDensity * (strong ? 1.6 : 0.7))
            continue;
        int note = st.scale[size_t(rng.pick(int(st.scale.size())))];
        float pan = rng.bi() * 0.7f;
        double amp = (0.10 + 0.06 * rng.uni()) * st.bellGain;
        Strike(loop, e * beat / 2, Midi(note), amp, pan, 0.5 + 0.4 * rng.uni(), rng.uni() < 0.5 ? kBell : kChime);
    }
    // A soft marimba figure on the chord tones.
    if (st.marimbaPulse) {
        for (int b = 0; b < st.bars * 4; ++b) {
            const std::vector<int>& chord = st.chords[size_t(b / (4 * st.barsPerChord)) % st.chords.size()];
            int note = chord[size_t(b % int(chord.size()))] + 12;
            Strike(loop, b * beat, Midi(note), 0.05 + 0.02 * (b % 4 == 0), (b % 2) ? 0.3f : -0.3f, 0.25, kWood);
            if (b % 2 == 1 && rng.uni() < 0.35)
                Strike(loop, b * beat + beat / 2, Midi(note + 7), 0.035, 0.0f, 0.2, kWood);
        }
    }
    // Bubbles drifting up now and then.
    double t = rng.uni() * 2;
    while (t < barLen * st.bars) {
        int burst = 1 + rng.pick(4);
        float pan = rng.bi() * 0.8f;
        for (int k = 0; k < burst; ++k)
            LoopBubble(loop, t + 0.06 * k + 0.03 * rng.uni(), 350 + 900 * rng.uni(), 0.04 + 0.03 * rng.uni(), pan);
        t += st.bubbleGap + 4.0 * rng.uni();
    }
    Soften(loop, st.cutoff);
    Reverb(loop, st.reverbWet, 0.84);
    Normalise(loop, 0.6f);
    return WriteOgg(ctx.Out(std::string("music/") + st.file + ".ogg"), {&loop.l, &loop.r}, 0.3f, serial);
}

bool Sounds(const GenContext& ctx)
{
    bool ok = true;
    int serial = 0x534E4400;
    kRate = kSoundRate;
    for (const SoundDef& def : kSounds) {
        uint32_t seed = 2166136261u;  // FNV-1a of the file name
        for (const char* c = def.file; *c; ++c)
            seed = (seed ^ uint8_t(*c)) * 16777619u;
        Rng rng(seed);
        Wave w = def.fn(rng);
        Finish(w, def.peak);
        ok = WriteOgg(ctx.Out(std::string("sound/") + def.file + ".ogg"), {&w}, 0.5f, ++serial) && ok;
    }

    // D dorian, E minor, A minor moods; "Relax" the slowest and barest.
    const TrackStyle tracks[] = {
        {"track01", 80, 16, {{50, 57, 60, 64}, {46, 53, 57, 62}, {41, 48, 57, 64}, {48, 55, 59, 64}}, 4,
         {62, 64, 67, 69, 72, 74, 76}, 0.22, 0.08, false, 0.07, 0.35, 3500, 0x1001},
        {"track02", 72, 16, {{52, 59, 62, 67}, {48, 55, 59, 64}, {43, 50, 59, 62}, {50, 57, 62, 66}}, 2,
         {64, 67, 69, 71, 74, 76, 79}, 0.18, 0.07, true, 0.06, 0.35, 3200, 0x2002},
        {"track03", 90, 24, {{45, 52, 57, 60}, {41, 48, 57, 60}, {48, 55, 60, 64}, {43, 50, 55, 59}}, 2,
         {69, 72, 74, 76, 79, 81}, 0.2, 0.07, true, 0.06, 0.3, 3800, 0x3003},
        {"track04", 56, 15, {{53, 60, 64, 69}, {52, 59, 62, 67}, {50, 57, 60, 65}}, 5,
         {65, 69, 72, 74, 77}, 0.05, 0.05, false, 0.07, 0.45, 2400, 0x4004, 6.0, 0.55, 3.0, 0.0012},
    };
    kRate = kMusicRate;
    for (const TrackStyle& st : tracks)
        ok = RenderTrack(ctx, st, ++serial) && ok;
    kRate = kSoundRate;
    return ok;
}

}  // namespace

REGISTER_GEN("sounds", Sounds);
