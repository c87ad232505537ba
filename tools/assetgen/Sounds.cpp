// Chiptune effects and two music loops, synthesised sample by sample and
// encoded with LAME (CBR, with the Info tag so decoders can drop the encoder
// delay and padding, which keeps the music loops gapless).

#include "tools/assetgen/Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

namespace {

constexpr int kRate = 44100;
constexpr int kEffectKbps = 96;
constexpr int kMusicKbps = 128;
constexpr double kEdgeFade = 0.004;  // seconds of fade at both ends: no click at a loop seam
// Levels before encoding, of full scale. Effects sound about as loud as the
// music (their RMS while sounding) and peak near -6 dBFS at most; the music
// peaks lower, so that it and a few effects at once add up without clipping.
constexpr double kEffectPeak = 0.5;
constexpr double kEffectLevel = 0.1;  // -20 dBFS
constexpr double kMusicPeak = 0.36;
// Effect notes ring down like struck ones, with this time constant as a share
// of their length: softer, and quieter on average than held notes.
constexpr double kEffectDecayShare = 0.25;
// Effects lose the buzz of bare square waves above about this frequency (Hz).
constexpr double kEffectCutoff = 3200;

using Buffer = std::vector<float>;

// A tiny deterministic noise source (the output must never vary).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double pulse(double phase, double duty) { return (phase - std::floor(phase)) < duty ? 1.0 : -1.0; }
double triangle(double phase) {
    const double p = phase - std::floor(phase);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// Writes notes into a buffer. `decayShare` 0 holds each note to its release
// (the music); above 0 a note rings down with a time constant of that share
// of its length (the effects).
struct Synth {
    Buffer& b;
    double decayShare = 0;

    // A tone whose frequency goes from f0 to f1 (exponentially) over its length.
    void tone(double start, double length, double f0, double f1, double volume, const std::function<double(double)>& wave,
              double attack = 0.005, double release = 0.05) {
        const int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
        if (static_cast<int>(b.size()) < s0 + n) b.resize(static_cast<size_t>(s0 + n), 0.0f);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = f0 * std::pow(f1 / f0, t / length);
            phase += f / kRate;
            double env = 1.0;
            if (t < attack) env = t / attack;
            if (t > length - release) env *= std::max(0.0, (length - t) / release);
            if (decayShare > 0) env *= std::exp(-t / (length * decayShare));
            b[static_cast<size_t>(s0 + i)] += static_cast<float>(wave(phase) * env * volume);
        }
    }

    void square(double start, double length, double f0, double f1, double volume, double duty = 0.5) {
        tone(start, length, f0, f1, volume, [duty](double p) { return pulse(p, duty); });
    }

    void tri(double start, double length, double f0, double f1, double volume) {
        tone(start, length, f0, f1, volume, triangle);
    }

    // Filtered noise with a decaying envelope; `brightness` from 0 (dark) to 1 (bright).
    void noise(double start, double length, double volume, double brightness, uint32_t seed) {
        const int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
        if (static_cast<int>(b.size()) < s0 + n) b.resize(static_cast<size_t>(s0 + n), 0.0f);
        Noise rng(seed);
        double lp = 0;
        const double k = 0.05 + 0.9 * brightness;
        for (int i = 0; i < n; ++i) {
            lp += k * (rng.next() - lp);
            const double env = std::pow(1.0 - static_cast<double>(i) / n, 2.0);
            b[static_cast<size_t>(s0 + i)] += static_cast<float>(lp * env * volume);
        }
    }

    void arpeggio(double start, const std::vector<int>& notes, double step, double volume, double duty = 0.25) {
        for (size_t i = 0; i < notes.size(); ++i)
            square(start + i * step, step * 1.6, midi(notes[i]), midi(notes[i]), volume, duty);
    }
};

// Two one-pole low-passes: the square waves' upper harmonics roll off at
// 12 dB per octave above the cutoff.
void soften(Buffer& b, double cutoff) {
    const double k = 1.0 - std::exp(-2 * M_PI * cutoff / kRate);
    double a = 0, c = 0;
    for (float& v : b) {
        a += k * (v - a);
        c += k * (a - c);
        v = static_cast<float>(c);
    }
}

// RMS over the samples within 60 dB of the peak: the part that sounds.
double soundingLevel(const Buffer& b, float peak) {
    double sum = 0;
    size_t n = 0;
    for (float v : b)
        if (std::abs(v) > peak * 0.001f) {
            sum += static_cast<double>(v) * v;
            ++n;
        }
    return n == 0 ? 0 : std::sqrt(sum / static_cast<double>(n));
}

// Scales to the peak, or lower where that would sound louder than `level`
// (0: no limit); then fades both ends.
void finish(Buffer& b, double peak, double level = 0) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m > 0) {
        double k = peak / m;
        const double sounding = soundingLevel(b, m);
        if (level > 0 && sounding * k > level) k = level / sounding;
        for (float& v : b) v *= static_cast<float>(k);
    }
    const int fade = static_cast<int>(kEdgeFade * kRate);
    for (int i = 0; i < fade && i < static_cast<int>(b.size()); ++i) {
        const float k = static_cast<float>(i) / fade;
        b[static_cast<size_t>(i)] *= k;
        b[b.size() - 1 - static_cast<size_t>(i)] *= k;
    }
}

// ---------------------------------------------------------------- effects

struct Effect {
    const char* name;
    std::function<void(Synth&)> make;
};

std::vector<Effect> effects() {
    return {
        {"sound_btnDown", [](Synth& s) { s.square(0, 0.07, 990, 700, 0.6, 0.25); }},
        {"sound_coin", [](Synth& s) {
             s.square(0, 0.07, midi(83), midi(83), 0.5, 0.25);
             s.square(0.06, 0.22, midi(88), midi(88), 0.5, 0.25);
         }},
        {"sound_jump", [](Synth& s) { s.square(0, 0.2, 280, 760, 0.5, 0.25); }},
        {"sound_jumphigh", [](Synth& s) {
             s.square(0, 0.32, 240, 1100, 0.5, 0.25);
             s.tri(0, 0.32, 480, 2200, 0.3);
         }},
        {"sound_spring", [](Synth& s) {
             s.tone(0, 0.45, 180, 720, 0.7, [](double p) { return triangle(p) + 0.3 * pulse(p, 0.5); }, 0.002, 0.15);
             for (int i = 0; i < 3; ++i) s.tri(0.12 + i * 0.1, 0.1, 500 + i * 140, 640 + i * 140, 0.25);
         }},
        {"sound_shoot", [](Synth& s) {
             s.noise(0, 0.18, 0.5, 0.9, 11);
             s.square(0, 0.14, 1400, 500, 0.3, 0.125);
         }},
        {"sound_hitwall", [](Synth& s) {
             s.noise(0, 0.08, 0.6, 0.6, 12);
             s.square(0, 0.09, 300, 120, 0.4);
         }},
        {"sound_hitbybullet", [](Synth& s) {
             s.noise(0, 0.12, 0.5, 0.7, 13);
             s.square(0.02, 0.2, 700, 180, 0.45, 0.25);
         }},
        {"sound_treat", [](Synth& s) {
             s.square(0, 0.06, 420, 380, 0.5);
             s.square(0.05, 0.16, 260, 90, 0.55);
             s.noise(0, 0.05, 0.3, 0.3, 14);
         }},
        {"sound_break_brick", [](Synth& s) {
             s.noise(0, 0.35, 0.7, 0.5, 15);
             s.square(0, 0.12, 160, 60, 0.5);
             s.noise(0.08, 0.2, 0.3, 0.9, 16);
         }},
        {"sound_checkpoints", [](Synth& s) { s.arpeggio(0, {72, 76, 79, 84, 88}, 0.08, 0.45); }},
        {"sound_collectprop", [](Synth& s) {
             s.square(0, 0.25, 400, 1600, 0.4, 0.25);
             s.arpeggio(0.18, {84, 88, 91}, 0.06, 0.3, 0.125);
         }},
        {"sound_use_prop", [](Synth& s) {
             for (int i = 0; i < 6; ++i) s.tri(i * 0.06, 0.12, midi(72 + i * 2), midi(74 + i * 2), 0.45);
             s.noise(0, 0.4, 0.15, 1.0, 17);
         }},
        {"sound_getLife", [](Synth& s) { s.arpeggio(0, {76, 79, 88, 84, 86, 91}, 0.1, 0.45); }},
        {"sound_getTime", [](Synth& s) {
             s.square(0, 0.05, 1500, 1500, 0.35, 0.125);
             s.square(0.12, 0.05, 1100, 1100, 0.35, 0.125);
             s.arpeggio(0.24, {79, 84, 88}, 0.07, 0.4);
         }},
        {"sound_getstar", [](Synth& s) {
             s.tri(0, 0.5, midi(88), midi(88), 0.5);
             s.tri(0.05, 0.45, midi(95), midi(95), 0.35);
             s.arpeggio(0, {96, 100, 103}, 0.05, 0.2, 0.125);
         }},
        {"sound_losthp", [](Synth& s) {
             s.tone(0, 0.5, 600, 150, 0.6, [](double p) { return pulse(p, 0.5); }, 0.005, 0.1);
             s.tone(0, 0.5, 606, 152, 0.3, [](double p) { return pulse(p, 0.25); }, 0.005, 0.1);
         }},
        {"sound_fail", [](Synth& s) {
             const int notes[] = {72, 71, 70, 69};
             for (int i = 0; i < 4; ++i)
                 s.square(i * 0.22, i == 3 ? 0.7 : 0.22, midi(notes[i]), midi(notes[i] - (i == 3 ? 1 : 0)), 0.45, 0.5);
             s.tri(0, 1.4, midi(48), midi(45), 0.4);
         }},
        {"sound_upgrade", [](Synth& s) {
             s.arpeggio(0, {60, 64, 67, 72, 76, 79, 84}, 0.07, 0.4);
             s.tri(0.5, 0.4, midi(84), midi(84), 0.4);
         }},
        {"sound_diamond", [](Synth& s) {
             s.arpeggio(0, {88, 91, 96, 100, 103}, 0.06, 0.3, 0.125);
             s.tri(0.3, 0.35, midi(100), midi(100), 0.35);
             s.noise(0, 0.5, 0.08, 1.0, 18);
         }},
    };
}

// ---------------------------------------------------------------- music

struct Song {
    const char* name;
    double bpm;
    int bars;
    std::vector<int> chords;  // root notes, one per bar, cycled
    uint32_t seed;
    double leadDuty;
};

// Major or minor triad on a root, from the key of C.
std::vector<int> triad(int root) {
    const int pc = ((root % 12) + 12) % 12;
    const bool minor = pc == 9 || pc == 4 || pc == 2;
    return {root, root + (minor ? 3 : 4), root + 7};
}

Buffer compose(const Song& s) {
    const double beat = 60.0 / s.bpm, bar = beat * 4;
    const double length = bar * s.bars;
    Buffer b(static_cast<size_t>(std::lround(length * kRate)), 0.0f);
    Synth v{b};
    Noise rng(s.seed);
    const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    int degree = 4;
    for (int k = 0; k < s.bars; ++k) {
        const double t0 = k * bar;
        const int root = s.chords[static_cast<size_t>(k) % s.chords.size()];
        const auto chord = triad(root);
        // bass: root and fifth on the beats
        for (int q = 0; q < 4; ++q) {
            const int n = (q % 2 == 0 ? chord[0] : chord[2]) - 24;
            v.tri(t0 + q * beat, beat * 0.9, midi(n), midi(n), 0.5);
        }
        // chord arpeggio in eighths
        for (int e = 0; e < 8; ++e) {
            const int n = chord[static_cast<size_t>(e % 3)] + (e >= 4 ? 12 : 0);
            v.square(t0 + e * beat / 2, beat * 0.45, midi(n), midi(n), 0.12, 0.5);
        }
        // lead: a walk on the scale that favours chord tones; phrases of two bars
        const bool rest = (k % 8) == 7;
        for (int e = 0; e < 8 && !rest; ++e) {
            const int r = static_cast<int>((rng.next() + 1) * 3.5);
            if (e % 2 == 1 && r < 2) continue;
            degree = std::clamp(degree + (r % 3) - 1 + (r == 6 ? 2 : 0) - (r == 0 ? 2 : 0), 0, 9);
            int n = 72 + scale[degree % 7] + 12 * (degree / 7);
            if (e == 0) n = chord[static_cast<size_t>(k % 3)] + 12;
            const double len = (e % 4 == 3) ? beat : beat / 2;
            v.square(t0 + e * beat / 2, len * 0.9, midi(n), midi(n), 0.22, s.leadDuty);
        }
        // drums: kick on 1 and 3, snare on 2 and 4, hats on eighths
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0) v.tone(t0 + q * beat, 0.12, 150, 45, 0.4, [](double p) { return std::sin(2 * M_PI * p); }, 0.001, 0.06);
            else v.noise(t0 + q * beat, 0.12, 0.28, 0.5, s.seed + static_cast<uint32_t>(k * 4 + q));
        }
        for (int e = 0; e < 8; ++e) v.noise(t0 + e * beat / 2, 0.03, 0.12, 1.0, s.seed * 7 + static_cast<uint32_t>(k * 8 + e));
    }
    // Notes that ring past the end wrap to the start, so the loop seam is continuous.
    const size_t n = static_cast<size_t>(std::lround(length * kRate));
    for (size_t i = n; i < b.size(); ++i) b[i - n] += b[i];
    b.resize(n);
    return b;
}

std::vector<Song> songs() {
    return {
        {"title_music", 112, 16, {60, 57, 65, 67, 60, 64, 65, 67}, 7, 0.25},
        {"game_music", 138, 20, {60, 65, 67, 60, 57, 62, 65, 67, 60, 64}, 11, 0.125},
    };
}

// ---------------------------------------------------------------- encoding

std::string encode(const Buffer& samples, int kbps) {
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    lame_init_params(gf);
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    std::string out(reinterpret_cast<char*>(mp3.data()), static_cast<size_t>(std::max(0, n)));
    n = lame_encode_flush(gf, mp3.data(), static_cast<int>(mp3.size()));
    out.append(reinterpret_cast<char*>(mp3.data()), static_cast<size_t>(std::max(0, n)));
    // The first frame was left blank for the Info tag (delay, padding, length).
    unsigned char tag[4096];
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) out.replace(0, tagSize, reinterpret_cast<char*>(tag), tagSize);
    lame_close(gf);
    return out;
}

} // namespace

void writeSounds(Output& out, int) {
    for (const auto& e : effects()) {
        Buffer b;
        Synth synth{b, kEffectDecayShare};
        e.make(synth);
        b.resize(b.size() + kRate / 50, 0.0f);  // a short tail of silence
        soften(b, kEffectCutoff);
        finish(b, kEffectPeak, kEffectLevel);
        out.write(std::string("sounds/") + e.name + ".mp3", encode(b, kEffectKbps));
    }
    for (const auto& s : songs()) {
        Buffer b = compose(s);
        finish(b, kMusicPeak);
        out.write(std::string("sounds/") + s.name + ".mp3", encode(b, kMusicKbps));
    }
}

} // namespace assetgen
