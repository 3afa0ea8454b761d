// A small synthesiser for sound effects and instrument samples: oscillators with
// pitch sweeps and envelopes, drum voices, mixing, and PCM WAV output (8 or 16
// bits, mono).
//
//   wavsynth::Tone t{.wave = wavsynth::Wave::Square, .freq = 880, .freq_end = 220,
//                    .seconds = 0.15};
//   wavsynth::write_wav("LASER.WAV", wavsynth::render(t, 11000), 11000, 8);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavsynth {

using Buffer = std::vector<float>; // mono samples, -1..1

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Amplitude: rises over `attack` to 1, falls over `decay` to `sustain`, holds, and
// falls to 0 over the last `release` seconds of the sound.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
};

struct Tone {
    Wave wave = Wave::Sine;
    double freq = 440.0;   // Hz at the start
    double freq_end = 0.0; // Hz at the end (exponential sweep); 0 keeps `freq`
    double seconds = 0.2;
    double volume = 0.8; // peak, 0..1
    Envelope env;
    double duty = 0.5;    // Square: share of the cycle spent high
    uint32_t seed = 1;    // Noise: the same seed gives the same noise
    double lowpass = 0.0; // Hz, 0 = off: one-pole filter, darkens noise
};

Buffer render(const Tone &tone, int rate);
Buffer silence(double seconds, int rate);
// Adds `src` times `gain` into `into` from `at_seconds` on, growing it as needed.
void mix(Buffer &into, const Buffer &src, double at_seconds, int rate, double gain = 1.0);
// Scales so the loudest sample has magnitude `peak`.
void normalize(Buffer &b, double peak = 0.9);

// One cycle of the waveform in `length` samples (for looped instrument samples).
// Holds every harmonic the length allows: use `periodic` for band-limited loops.
Buffer cycle(Wave wave, int length, double duty = 0.5);

// The harmonics of a periodic sound: amplitude and phase (in turns) of harmonic
// k + 1 at index k.
struct Partials {
    std::vector<double> amp, phase;
};
// The first `count` harmonics of a classic waveform.
Partials partials(Wave wave, int count, double duty = 0.5);
// The first `count` harmonics of one period given finely sampled.
Partials partials_of(const Buffer &period, int count);
// One period in `length` samples built from the harmonics 1..`top` only, rolled
// off gently towards `top` so the edge does not ring; no DC.
Buffer periodic(const Partials &p, int length, int top);
// Windowed-sinc low-pass: removes what lies above `cutoff_hz` (the length is kept).
void lowpass(Buffer &b, int rate, double cutoff_hz);

enum class Drum { Kick, Snare, HiHat, Tom, Clap };
Buffer drum(Drum kind, int rate);

// Ready-made game effects.
Buffer click(int rate);
Buffer laser(int rate, double from_hz = 1800, double to_hz = 300, double seconds = 0.18);
Buffer explosion(int rate, double seconds = 0.8, uint32_t seed = 7);
Buffer thunder(int rate, double seconds = 2.5, uint32_t seed = 11);
Buffer rain(int rate, double seconds = 3.0, uint32_t seed = 13);

// Samples as 8-bit unsigned or 16-bit signed PCM, clipped to range.
std::vector<uint8_t> pcm(const Buffer &b, int bits);
// A complete RIFF WAVE file: PCM, mono, `bits` 8 or 16.
std::vector<uint8_t> wav_bytes(const Buffer &b, int rate, int bits);
bool write_wav(const std::string &path, const Buffer &b, int rate, int bits);
bool write_file(const std::string &path, const std::vector<uint8_t> &bytes);

} // namespace wavsynth
