// Writes the game's sound clips: every sound is synthesised from envelopes, FM and additive
// tones and filtered noise, so the game ships without recorded audio.
//
//   slime_synth --out DIR [--table sounds.json]
//
// Writes DIR/<Name>.wav for every sound the game knows, and, with a sound table, also the
// table's clip file for each entry (its name with a .wav extension), made from the recipe of
// the entry's name. 16-bit PCM, mono, 44.1 kHz. Loops are seamless: whatever rings past the
// end of a loop is folded back onto its start.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth_sounds.h"

namespace {

// Buffer lengths, filter coefficients and the WAV header all take the rate from here, so they stay
// in step.
constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

using Buffer = std::vector<double>;

// --- building blocks -------------------------------------------------------------------------

class Noise {
public:
    // A state of 0 would stay 0 through every shift, so seed 0 becomes 1. Recipes use fixed seeds,
    // which makes their noise the same on each run.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double White() {  // -1..1
        // A 32-bit xorshift: from a state other than 0 it never reaches 0.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    // Each call uses up one step of the generator, so adding or reordering draws in a recipe
    // changes all the later ones.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (White() * 0.5 + 0.5); }

private:
    std::uint32_t state_;
};

struct OnePole {  // low-pass
    double a = 0, y = 0;
    // Turns a cutoff into the share of the gap closed per sample: 3000 Hz gives 1 - exp(-0.427),
    // about 0.35. Until this is called a is 0 and the filter outputs silence.
    void SetCutoff(double hz) { a = 1 - std::exp(-kTau * hz / kRate); }
    // The output depends on the previous one, so the filter must be called once per sample, in
    // time order.
    double operator()(double x) { return y += a * (x - y); }
};

struct BandPass {  // state-variable filter, band output
    double low = 0, band = 0;
    double operator()(double x, double hz, double q) {
        // The cap at a sixth of the rate, 7350 Hz, keeps f at 1 or below, because this form of
        // filter can blow up at higher settings.
        const double f = 2 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate);
        low += f * band;
        // A larger q takes less of the band away here, which narrows the filter and lets it ring
        // longer.
        const double high = x - low - band / q;
        band += f * high;
        return band;
    }
};

// Rounds rather than truncates, so a product that lands just under a whole number does not lose a
// sample. 0.09 s is 3969 samples.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
// Note 69 is 440 Hz and 12 steps double the pitch, so note 72 is 440 * 2^(3/12), about 523 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack then exponential decay; t in seconds from the note's start.
double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // Measured from the end of the attack, so the curve starts at 1; after each further `decay`
    // seconds it is down to 0.37 of what it was.
    return std::exp(-(t - attack) / decay);
}

// Adds f(t) for t in [0, length) at `start` seconds. In a loop, samples past the end wrap.
void Place(Buffer& out, double start, double length, bool wrap, const std::function<double(double)>& f) {
    // The start must not be negative, as only the far end of the buffer is checked.
    const int first = Samples(start);
    const int n = Samples(length);
    for (int i = 0; i < n; ++i) {
        long at = first + i;
        if (at >= static_cast<long>(out.size())) {
            // Every later index would be past the end too, so a one-shot can stop here.
            if (!wrap) break;
            // In a 16 s loop of 705600 samples, index 705700 lands on 100.
            at %= static_cast<long>(out.size());
        }
        // Adding rather than assigning lets notes overlap. f is called in time order, once per
        // sample, which the filters and noise captured by recipes depend on.
        out[at] += f(static_cast<double>(i) / kRate);
    }
}

// A bell or coin: FM with an inharmonic ratio, bright at the strike and mellowing.
double Bell(double t, double hz, double decay, double ratio = 1.4, double index = 3.0) {
    const double env = Pluck(t, 0.002, decay);
    // The envelope also scales the modulation, so the overtones die away faster than the note
    // itself.
    const double mod = index * env * std::sin(kTau * hz * ratio * t);
    return env * std::sin(kTau * hz * t + mod);
}

// Band-limited-ish saw from a few partials: warm enough for brass and bass.
double Saw(double t, double hz, int partials = 8) {
    double s = 0;
    // Partials stop below 17640 Hz, short of the 22050 Hz limit above which they would fold back
    // as false tones. Each is 1/k as loud as the first.
    for (int k = 1; k <= partials && hz * k < kRate / 2.5; ++k) s += std::sin(kTau * hz * k * t) / k;
    return s * 0.6;
}

double Square(double t, double hz, int partials = 6) {
    double s = 0;
    // Only odd multiples are added, so `partials` counts odd harmonics: 3 gives k = 1, 3 and 5.
    for (int k = 1; k <= partials * 2 && hz * k < kRate / 2.5; k += 2) s += std::sin(kTau * hz * k * t) / k;
    return s * 0.8;
}

// The arcsine folds the sine into straight lines between -1 and 1.
double Triangle(double t, double hz) { return 2 / kPi * std::asin(std::sin(kTau * hz * t)); }

void Normalise(Buffer& b, double peak) {
    double m = 0;
    for (double v : b) m = std::max(m, std::abs(v));
    // A silent buffer has no peak to scale by and is left as it is.
    if (m <= 0) return;
    for (double& v : b) v *= peak / m;
}

// Short fades at both ends of one-shots so they never click.
void Declick(Buffer& b) {
    // Each fade is 176 samples, or half the buffer if that is shorter, so the two never overlap.
    // The first and last samples become 0.
    const int n = std::min<int>(Samples(0.004), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < n; ++i) {
        b[i] *= static_cast<double>(i) / n;
        b[b.size() - 1 - i] *= static_cast<double>(i) / n;
    }
}

// A noise bed of the given colour made seamless by cross-fading its tail onto its head.
Buffer LoopedNoise(double seconds, std::uint32_t seed, const std::function<double(Noise&, double)>& sample) {
    // Renders half a second more than the loop needs. The loop must be at least that long, since
    // the fade writes into its first half second.
    const int n = Samples(seconds), fade = Samples(0.5);
    Noise noise(seed);
    Buffer raw(n + fade);
    for (int i = 0; i < n + fade; ++i) raw[i] = sample(noise, static_cast<double>(i) / kRate);
    Buffer out(raw.begin(), raw.begin() + n);
    for (int i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / fade;
        // At i = 0 this is raw[n], the natural successor of the loop's last sample, so the join is
        // smooth. The square roots keep the loudness even, because the squares of the two weights
        // add up to 1: halfway, each is 0.71.
        out[i] = raw[i] * std::sqrt(w) + raw[n + i] * std::sqrt(1 - w);
    }
    return out;
}

// --- the sounds -------------------------------------------------------------------------------

Buffer Tap() {
    Buffer b(Samples(0.09));
    Noise noise(7);
    OnePole lp;
    lp.SetCutoff(3000);
    Place(b, 0, 0.09, false, [&](double t) {
        // As the falling frequency is itself multiplied by t, the pitch heard drops twice as fast,
        // by 6000 Hz a second: from 1400 Hz to 860 Hz at 0.09 s. The level is not normalised in
        // this recipe, so 0.8 and 0.4 set it directly.
        return 0.8 * Pluck(t, 0.001, 0.018) * std::sin(kTau * (1400 - 3000 * t) * t) +
               0.4 * Pluck(t, 0.0005, 0.004) * lp(noise.White());
    });
    Declick(b);
    return b;
}

Buffer Swallow() {  // a wet gulp: a bubble that drops in pitch, and a smaller one after
    Buffer b(Samples(0.38));
    auto bubble = [](double t, double from, double to, double length) {
        // The pitch glides exponentially, and the phase is the integral of that glide, so the
        // sweep ends where it is told to: 520 Hz reaches 140 Hz at 0.16 s. The two pitches must
        // differ, or k is 0 and the phase divides by it.
        const double k = std::log(to / from) / length;
        const double phase = kTau * from * (std::exp(k * t) - 1) / k;
        return Pluck(t, 0.004, length * 0.45) * std::sin(phase);
    };
    Place(b, 0.0, 0.2, false, [&](double t) { return bubble(t, 520, 140, 0.16); });
    Place(b, 0.13, 0.2, false, [&](double t) { return 0.55 * bubble(t, 360, 110, 0.14); });
    Normalise(b, 0.85);
    Declick(b);
    return b;
}

Buffer Pop() {
    Buffer b(Samples(0.12));
    // The phase 300t + 4000t² means a pitch of 300 + 8000t, rising from 300 Hz to 1260 Hz at the
    // end.
    Place(b, 0, 0.12, false,
          [](double t) { return Pluck(t, 0.001, 0.025) * std::sin(kTau * (300 * t + 4000 * t * t)); });
    Normalise(b, 0.85);
    Declick(b);
    return b;
}

Buffer Cash() {  // the drawer's clack, then a two-tone bell
    Buffer b(Samples(0.9));
    Noise noise(11);
    BandPass bp;
    Place(b, 0, 0.06, false, [&](double t) { return 0.9 * Pluck(t, 0.001, 0.015) * bp(noise.White(), 2500, 2.0); });
    // Both bells are given just the time left to the end of the buffer: 0.05 + 0.85 and 0.12 +
    // 0.78 are 0.9 s.
    Place(b, 0.05, 0.85, false, [](double t) { return 0.5 * Bell(t, 2637, 0.25, 2.01, 1.5); });
    Place(b, 0.12, 0.78, false, [](double t) { return 0.55 * Bell(t, 3520, 0.3, 2.01, 1.5); });
    Normalise(b, 0.85);
    Declick(b);
    return b;
}

Buffer CoinDrop() {  // a few coins landing in a pile
    Buffer b(Samples(0.95));
    Noise noise(5);
    double at = 0;
    for (int i = 0; i < 6; ++i) {
        const double hz = noise.Uniform(3000, 4600);
        // The gain falls from 0.9 for the first coin to 0.35 for the sixth.
        const double gain = 0.9 - i * 0.11;
        Place(b, at, 0.4, false, [=](double t) { return gain * Bell(t, hz, 0.07, 1.47, 2.2); });
        // The last coin can start as late as 0.7 s and run past the end; Place cuts it there and
        // Declick softens the cut.
        at += noise.Uniform(0.05, 0.14);
    }
    Normalise(b, 0.8);
    Declick(b);
    return b;
}

Buffer Win() {  // an upgrade: a quick rising arpeggio
    Buffer b(Samples(0.6));
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double hz = Midi(notes[i]);
        // The last note starts at 0.21 s and ends at 0.51 s, inside the buffer.
        Place(b, i * 0.07, 0.3, false,
              [=](double t) { return Pluck(t, 0.003, 0.09) * (0.6 * Square(t, hz, 3) + 0.4 * Triangle(t, hz * 2)); });
    }
    Normalise(b, 0.8);
    Declick(b);
    return b;
}

Buffer Time() {  // a woodblock tick with a lighter tock after it
    Buffer b(Samples(0.3));
    auto block = [](double t, double hz) {
        // The overtone at 2.76 times the pitch is no whole multiple of it, which makes the tick
        // sound like struck wood rather than a note.
        return Pluck(t, 0.0008, 0.02) * (std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 2.76 * t));
    };
    Place(b, 0, 0.1, false, [&](double t) { return block(t, 1800); });
    Place(b, 0.15, 0.1, false, [&](double t) { return 0.6 * block(t, 1350); });
    Normalise(b, 0.85);
    Declick(b);
    return b;
}

Buffer Whoosh() {
    Buffer b(Samples(0.5));
    Noise noise(3);
    BandPass bp;
    Place(b, 0, 0.5, false, [&](double t) {
        // Half a sine over the clip's length, squared below, gives silence at both ends and the
        // peak at 0.25 s, while the filter's centre climbs from 300 to 2700 Hz.
        const double env = std::sin(kPi * t / 0.5);
        return env * env * bp(noise.White(), 300 + 2400 * t / 0.5, 3.0);
    });
    Normalise(b, 0.8);
    Declick(b);
    return b;
}

Buffer Death() {  // a splat and a sinking tone
    Buffer b(Samples(0.8));
    Noise noise(13);
    OnePole lp;
    lp.SetCutoff(900);
    Place(b, 0, 0.25, false, [&](double t) { return Pluck(t, 0.002, 0.06) * lp(noise.White()) * 2.5; });
    Place(b, 0.02, 0.75, false, [](double t) {
        // The integral of a pitch that decays from 420 Hz; by 0.75 s it has sunk to about 60 Hz.
        const double phase = kTau * 420 * (1 - std::exp(-t * 2.6)) / 2.6;
        return Pluck(t, 0.005, 0.25) * (0.7 * std::sin(phase) + 0.3 * std::sin(2 * phase));
    });
    Normalise(b, 0.85);
    Declick(b);
    return b;
}

Buffer Fail() {  // a drooping minor sting
    Buffer b(Samples(1.4));
    const double notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        const double hz = Midi(notes[i]);
        // The last note starts at 0.56 s and would hold until 1.46 s, past the 1.4 s buffer, so it
        // is Declick's fade that ends it.
        const double len = i == 2 ? 0.9 : 0.3;
        Place(b, i * 0.28, len + 0.1, false, [=](double t) {
            const double bend = i == 2 ? std::pow(2.0, -t * 0.6 / 12) : 1.0;
            const double vib = 1 + 0.01 * std::sin(kTau * 5.5 * t);
            // After `len` the note is released rather than cut; the extra 0.1 s given to Place
            // lets it fall to about 4 percent.
            const double env = t < len ? std::min(1.0, t / 0.01) : std::exp(-(t - len) / 0.03);
            return env * Saw(t, hz * bend * vib, 6);
        });
    }
    Normalise(b, 0.8);
    Declick(b);
    return b;
}

Buffer WinSfx() {  // a short brass fanfare
    Buffer b(Samples(1.5));
    struct Note {
        double at, len, midi;
    };
    const Note notes[] = {{0, 0.12, 67}, {0.13, 0.12, 72}, {0.26, 0.12, 76}, {0.39, 0.9, 79}};
    for (const Note& n : notes) {
        const double hz = Midi(n.midi);
        // The extra 0.2 s holds the release. The final note ends at 0.39 + 0.9 + 0.2 = 1.49 s,
        // just inside the buffer.
        Place(b, n.at, n.len + 0.2, false, [=](double t) {
            const double env = t < n.len ? std::min(1.0, t / 0.02) : std::exp(-(t - n.len) / 0.06);
            // The count of partials grows from 3 to 8 over the first 50 ms.
            const double bright = 3 + 5 * std::min(1.0, t / 0.05);  // brass opens up
            const double vib = 1 + 0.004 * std::sin(kTau * 6 * t) * std::min(1.0, t / 0.3);
            return env * Saw(t, hz * vib, static_cast<int>(bright));
        });
        // A softer copy an octave lower, with the same envelope, gives the note body.
        Place(b, n.at, n.len + 0.2, false, [=](double t) {
            const double env = t < n.len ? std::min(1.0, t / 0.02) : std::exp(-(t - n.len) / 0.06);
            return 0.5 * env * Saw(t, hz / 2, 4);
        });
    }
    Normalise(b, 0.85);
    Declick(b);
    return b;
}

Buffer Completed() {  // a sparkling bell jingle
    Buffer b(Samples(1.6));
    const double notes[] = {84, 88, 91, 96, 91, 96};
    const double at[] = {0, 0.1, 0.2, 0.3, 0.45, 0.55};
    for (int i = 0; i < 6; ++i) {
        const double hz = Midi(notes[i]);
        Place(b, at[i], 1.0, false, [=](double t) { return 0.7 * Bell(t, hz, 0.35, 3.5, 1.2); });
    }
    Noise noise(17);
    for (int i = 0; i < 14; ++i) {
        const double hz = noise.Uniform(4000, 7000);
        // The latest of these glints starts at 1.1 s and is over by 1.3 s, so none is cut off.
        Place(b, noise.Uniform(0.3, 1.1), 0.2, false, [=](double t) { return 0.15 * Bell(t, hz, 0.04, 1.3, 1.0); });
    }
    Normalise(b, 0.8);
    Declick(b);
    return b;
}

// --- loops -------------------------------------------------------------------------------------

Buffer Theme() {  // eight bars of a bouncy tune at 120 beats a minute
    const double beat = 0.5;
    // Eight bars of four beats make 16 s. Every part below is placed on this grid with wrapping
    // on.
    Buffer b(Samples(32 * beat));
    // Chords I - vi - IV - V, two bars each (root notes).
    const double roots[] = {48, 45, 41, 43};
    const int chordType[] = {0, 1, 0, 0};  // 0 major, 1 minor
    for (int bar = 0; bar < 8; ++bar) {
        // Whole-number division holds each chord for two bars: bars 0 and 1 use the first, bars 2
        // and 3 the second.
        const int c = bar / 2;
        const double root = roots[c];
        for (int q = 0; q < 4; ++q) {  // bass on every beat, octave bounce
            const double hz = Midi(root + (q % 2 ? 12 : 0));
            Place(b, (bar * 4 + q) * beat, beat, true,
                  [=](double t) { return 0.5 * Pluck(t, 0.004, 0.18) * Saw(t, hz, 5); });
        }
        const double third = chordType[c] ? 3 : 4;
        for (int e = 1; e < 8; e += 2) {  // off-beat chord stabs
            // Root, third and fifth, an octave above the bass root; the third is 3 semitones up in
            // a minor chord and 4 in a major one.
            for (double iv : {12.0, 12 + third, 19.0}) {
                const double hz = Midi(root + iv);
                // The last stab starts at 15.75 s and lasts 0.5 s, so its final 0.25 s rings over
                // the start of the loop.
                Place(b, (bar * 4) * beat + e * beat / 2, beat, true,
                      [=](double t) { return 0.12 * Pluck(t, 0.003, 0.08) * Square(t, hz, 3); });
            }
        }
    }
    // Melody: eighth notes from a small phrase table (rests are 0).
    const double melody[] = {76, 0, 79, 76, 74, 72, 74, 76, 72, 0, 72, 74, 76, 0,  0,  0,  76, 0,  77, 76, 74, 72,
                             69, 0, 72, 0,  71, 72, 74, 0,  0,  0, 77, 0,  76, 74, 72, 0,  69, 72, 74, 0,  72, 69,
                             67, 0, 0,  0,  74, 0,  76, 77, 79, 0, 77, 76, 74, 0,  71, 74, 72, 0,  0,  0};
    for (int i = 0; i < 64; ++i) {
        // A rest must be skipped, since Midi(0) is a real, very low pitch.
        if (melody[i] == 0) continue;
        const double hz = Midi(melody[i]);
        Place(b, i * beat / 2, beat, true,
              [=](double t) { return 0.3 * Pluck(t, 0.005, 0.16) * (0.7 * Triangle(t, hz) + 0.3 * Square(t, hz, 2)); });
    }
    // Hi-hat ticks on eighths.
    Noise noise(23);
    for (int i = 0; i < 64; ++i) {
        // A new filter for each tick keeps the ringing of one out of the next, while the noise
        // runs on so that the ticks differ.
        BandPass bp;
        Place(b, i * beat / 2, 0.05, true, [&, i](double t) {
            // Even ticks fall on the beat and are louder. The filter holds the requested 8000 Hz
            // down to its 7350 Hz cap.
            return (i % 2 ? 0.06 : 0.1) * Pluck(t, 0.0005, 0.012) * bp(noise.White(), 8000, 1.5);
        });
    }
    // Loops skip Declick: fading their ends would leave a dip each time round.
    Normalise(b, 0.8);
    return b;
}

Buffer Birds() {  // soft breeze with chirping birds
    OnePole wind;
    wind.SetCutoff(350);
    Buffer b = LoopedNoise(8.0, 29, [&](Noise& n, double t) {
        // The swell has a period of exactly the loop's 8 s, so the level matches where the end
        // meets the start.
        return 0.15 * wind(n.White()) * (0.7 + 0.3 * std::sin(kTau * t / 8.0));
    });
    Noise noise(31);
    for (int i = 0; i < 26; ++i) {
        const double at = noise.Uniform(0, 8.0);
        const double hz = noise.Uniform(2600, 4200);
        const double sweep = noise.Uniform(-0.6, 0.9);
        // The draw stays below 4 before truncation, so a bird gives 1 to 4 chirps.
        const int chirps = 1 + static_cast<int>(noise.Uniform(0, 3.99));
        const double gain = noise.Uniform(0.15, 0.45);
        for (int c = 0; c < chirps; ++c) {
            // Calls may start anywhere up to 8 s, and whatever runs past the end wraps to the
            // start.
            Place(b, at + c * 0.09, 0.08, true, [=](double t) {
                const double env = std::sin(kPi * t / 0.08);
                // f is multiplied by t again in the phase, so the pitch moves twice as far as
                // `sweep` says: at 0.5 it ends at double hz.
                const double f = hz * (1 + sweep * t / 0.08);
                return gain * env * env * std::sin(kTau * f * t + 0.8 * std::sin(kTau * 32 * t));
            });
        }
    }
    Normalise(b, 0.7);
    return b;
}

Buffer Ambient() {  // a city's rumble: traffic far away, breathing slowly
    OnePole lp1, lp2;
    lp1.SetCutoff(180);
    lp2.SetCutoff(700);
    Buffer b = LoopedNoise(10.0, 37, [&](Noise& n, double t) {
        const double rumble = lp1(n.White());
        // lp1.y is the rumble computed on the line above, so the order matters. Taking a fifth of
        // it away thins the lows in the hiss.
        const double hiss = lp2(n.White()) - lp1.y * 0.2;
        // Two full swells of 5 s fit the 10 s loop, which keeps the join level.
        const double swell = 0.75 + 0.25 * std::sin(kTau * t / 5.0);
        return swell * (1.4 * rumble + 0.25 * hiss);
    });
    Normalise(b, 0.7);
    return b;
}

Buffer Carhorns() {  // traffic hiss with the odd horn near and far
    OnePole lp;
    lp.SetCutoff(500);
    Buffer b = LoopedNoise(12.0, 41, [&](Noise& n, double) { return 0.12 * lp(n.White()); });
    struct Honk {
        double at, len, hz, gain;
    };
    const Honk honks[] = {{0.8, 0.35, 415, 0.5}, {1.25, 0.2, 415, 0.5}, {3.9, 0.7, 370, 0.3}, {6.4, 0.25, 466, 0.45},
                          {7.6, 0.5, 330, 0.25}, {9.8, 0.3, 440, 0.4},  {10.2, 0.3, 440, 0.4}};
    for (const Honk& h : honks) {
        OnePole tone;
        tone.SetCutoff(1800);
        // The lambda keeps its own copy of the filter and changes it from sample to sample, hence
        // `mutable`; each horn starts with a silent filter.
        Place(b, h.at, h.len + 0.05, true, [=](double t) mutable {
            const double env = t < h.len ? std::min(1.0, t / 0.015) : std::exp(-(t - h.len) / 0.01);
            // Car horns are two slightly dissonant pitches at once.
            return h.gain * env * tone(Square(t, h.hz, 5) + Square(t, h.hz * 1.26, 5));
        });
    }
    Normalise(b, 0.7);
    return b;
}

// --- output ------------------------------------------------------------------------------------

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        // Bytes go out lowest first, as the format demands, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    u32(36 + bytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    // The fields from here on must agree with one another: PCM, one channel, the rate, bytes per
    // second, 2 bytes per frame and 16 bits per sample.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : b) {
        // Clamping comes before the scaling, so a sample beyond full level is flattened instead of
        // wrapping round to the opposite sign.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        u16(static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}

const std::map<std::string, std::function<Buffer()>>& Recipes() {
    // Built on the first call and shared after that. The map is sorted, so the files are written
    // in order of name.
    static const std::map<std::string, std::function<Buffer()>> recipes = {
        {"Theme", Theme}, {"Birds", Birds},   {"Ambient", Ambient},     {"Carhorns", Carhorns}, {"Tap", Tap},
        {"Win", Win},     {"Cash", Cash},     {"CoinDrop", CoinDrop},   {"Death", Death},       {"Swallow", Swallow},
        {"Time", Time},   {"WinSfx", WinSfx}, {"Completed", Completed}, {"Whoosh", Whoosh},     {"Pop", Pop},
        {"Fail", Fail},
    };
    return recipes;
}

}  // namespace

// Returns 0 on success, 1 for an unusable table or failed writes, and 2 when no output folder is
// given.
int SynthesizeSounds(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path outDir, table;
    // Arguments are read in pairs: an unknown flag is passed over with its value, and a last flag
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--out")
            outDir = argv[i + 1];
        else if (flag == "--table")
            table = argv[i + 1];
    }
    if (outDir.empty()) {
        std::cerr << "usage: slime_synth --out DIR [--table sounds.json]\n";
        return 2;
    }
    std::error_code ec;
    // An error here is not reported on its own; without the folder the writes below fail and are
    // counted.
    fs::create_directories(outDir, ec);

    std::map<std::string, Buffer> made;
    // Keeps each finished buffer by name, so a sound used by several table entries is rendered
    // once. The returned reference stays valid because a std::map does not move its elements when
    // others are added.
    auto make = [&](const std::string& name) -> const Buffer& {
        auto it = made.find(name);
        if (it == made.end()) {
            auto recipe = Recipes().find(name);
            // A sound nobody wrote a recipe for still gets an audible blip, never silence.
            it = made.emplace(name, recipe != Recipes().end() ? recipe->second() : Pop()).first;
            if (recipe == Recipes().end()) std::cerr << "slime_synth: no recipe for '" << name << "', using a pop\n";
        }
        return it->second;
    };

    int failures = 0;
    // These are written before the table is read, so they are already in place if the table turns
    // out to be unusable.
    for (const auto& [name, recipe] : Recipes())
        if (!WriteWav(outDir / (name + ".wav"), make(name))) ++failures;

    if (!table.empty()) {
        std::ifstream in(table);
        // With exceptions off, an unreadable or malformed file yields a discarded value, which the
        // next check catches.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
            std::cerr << "slime_synth: " << table.string() << ": expected an object with a \"sounds\" array\n";
            return 1;
        }
        for (const auto& entry : doc["sounds"]) {
            // Entries without a text name and clip are passed over and do not count as failures.
            if (!entry.is_object() || !entry.contains("name") || !entry.contains("clip") ||
                !entry["name"].is_string() || !entry["clip"].is_string())
                continue;
            fs::path clip = entry["clip"].get<std::string>();
            // Clip names are plain file names inside the sound folder.
            if (clip.has_parent_path() || clip.filename() != clip || clip.empty()) {
                std::cerr << "slime_synth: skipping clip with a folder part: " << clip.string() << "\n";
                continue;
            }
            // A clip listed as "tap.ogg" is written as "tap.wav". Entries that end up with the
            // same file name overwrite one another, and the last one stays.
            clip.replace_extension(".wav");
            if (!WriteWav(outDir / clip, make(entry["name"].get<std::string>()))) ++failures;
        }
    }
    if (failures) {
        std::cerr << "slime_synth: could not write " << failures << " file(s) in " << outDir.string() << "\n";
        return 1;
    }
    return 0;
}

#ifndef SLIME_SYNTH_NO_MAIN
// Defining SLIME_SYNTH_NO_MAIN leaves this out, so another program can link the file and call
// SynthesizeSounds itself.
int main(int argc, char** argv) { return SynthesizeSounds(argc, argv); }
#endif
