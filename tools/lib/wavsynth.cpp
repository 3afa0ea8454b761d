/*
 * Builds mono float sample buffers from tone descriptions and packs them as PCM WAV bytes. render
 * is the core: each Tone drives an oscillator, or held noise from Noise, through a pitch sweep, an
 * optional one-pole low-pass and an envelope. The drum voices and game effects are fixed Tones
 * rendered and combined with mix and normalize. For looped samples, partials analyses one finely
 * sampled cycle into harmonics, and periodic rebuilds a band-limited period from them. pcm and
 * wav_bytes quantise the samples and add the RIFF header.
 */
#include "lib/wavsynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wavsynth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Linear congruential generator over 32 bits; a zero seed becomes 1. next maps bits 8..23 to
// -1..1: 0 gives -1 and 65535 gives 1.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 32767.5f - 1.0f;
    }
};

// Linear rise over attack, linear fall to sustain over decay, then sustain, all scaled down over
// the last release seconds (release capped at total). With attack 0.001, decay 0.3 and sustain 0,
// t = 0.2 gives 1 - 0.199/0.3 ≈ 0.34.
double envelope(const Envelope &e, double t, double total) {
    double a = std::max(e.attack, 0.0), d = std::max(e.decay, 0.0);
    double r = std::min(std::max(e.release, 0.0), total);
    double level;
    if (a > 0 && t < a)
        level = t / a;
    else if (d > 0 && t < a + d)
        level = 1.0 - (1.0 - e.sustain) * (t - a) / d;
    else
        level = e.sustain;
    double left = total - t;
    if (r > 0 && left < r) level *= std::max(left, 0.0) / r;
    return level;
}

// Noise yields 0 here because render and cycle draw noise themselves. Triangle runs from -1 at
// phase 0 up to 1 at 0.5 and back to -1.
double wave_at(Wave w, double phase, double duty) { // phase 0..1
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * kPi * phase);
    case Wave::Square:
        return phase < duty ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0;
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Noise:
        return 0.0;
    }
    return 0.0;
}

void put16(std::vector<uint8_t> &v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
// Pushed a byte at a time: GCC 12 misjudges an initializer-list insert here.
void put_tag(std::vector<uint8_t> &v, const char *tag) {
    while (*tag) v.push_back(static_cast<uint8_t>(*tag++));
}

// Little-endian, low half first.
void put32(std::vector<uint8_t> &v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

} // namespace

Buffer render(const Tone &t, int rate) {
    // The sample count truncates seconds * rate; a non-positive length gives an empty buffer.
    size_t n = t.seconds > 0 ? static_cast<size_t>(t.seconds * rate) : 0;
    Buffer out(n);
    Noise noise(t.seed);
    double phase = 0.0, held = 0.0, lp = 0.0;
    double f_end = t.freq_end > 0 ? t.freq_end : t.freq;
    // Noise is sampled and held at the tone's frequency, so `freq` sets its pitch.
    double alpha = t.lowpass > 0 ? 1.0 - std::exp(-2 * kPi * t.lowpass / rate) : 1.0;
    for (size_t i = 0; i < n; i++) {
        double time = static_cast<double>(i) / rate;
        double k = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        // Exponential sweep, with k running 0..1 across the samples: 150 to 45 Hz passes 150·√0.3
        // ≈ 82 Hz half way.
        double f = t.freq * std::pow(f_end / t.freq, k);
        double prev = phase;
        phase += f / rate;
        phase -= std::floor(phase);
        double s;
        if (t.wave == Wave::Noise) {
            // A new value is drawn on the first sample and at each phase wrap, so one value lasts
            // one period of f.
            if (phase < prev || i == 0) held = noise.next();
            s = held;
        } else {
            s = wave_at(t.wave, phase, t.duty);
        }
        // One-pole low-pass: lp moves the share alpha towards each sample. At 1800 Hz and a rate
        // of 11000, alpha ≈ 0.64; with lowpass 0, alpha is 1 and lp equals the raw sample.
        lp += alpha * (s - lp);
        out[i] = static_cast<float>(lp * t.volume * envelope(t.env, time, t.seconds));
    }
    return out;
}

Buffer silence(double seconds, int rate) {
    return Buffer(seconds > 0 ? static_cast<size_t>(seconds * rate) : 0, 0.0f);
}

// The start truncates to a sample, and a negative start counts as 0. Mixing into an empty buffer
// just copies src scaled by gain.
void mix(Buffer &into, const Buffer &src, double at_seconds, int rate, double gain) {
    size_t at = at_seconds > 0 ? static_cast<size_t>(at_seconds * rate) : 0;
    if (into.size() < at + src.size()) into.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); i++) into[at + i] += static_cast<float>(src[i] * gain);
}

// Scales up as well as down: a loudest sample of 0.5 with peak 0.95 gives gain 1.9. An empty or
// all-zero buffer is left untouched.
void normalize(Buffer &b, double peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    float g = static_cast<float>(peak / m);
    for (float &s : b) s *= g;
}

// Phase is i/length, so the last sample stops short of a full turn and the loop joins without a
// repeated point. Noise always starts from seed 1, so every noise cycle is identical.
Buffer cycle(Wave wave, int length, double duty) {
    Buffer out(length > 0 ? length : 0);
    Noise noise(1);
    for (int i = 0; i < length; i++) {
        double phase = static_cast<double>(i) / length;
        out[i] =
            static_cast<float>(wave == Wave::Noise ? noise.next() : wave_at(wave, phase, duty));
    }
    return out;
}

// A sine gets the single entry amp 1, phase 0 whatever count is; other waves are sampled at 4096
// points and analysed.
Partials partials(Wave wave, int count, double duty) {
    Partials p;
    if (wave == Wave::Sine) {
        p.amp = {1.0};
        p.phase = {0.0};
        return p;
    }
    const int fine = 4096;
    Buffer one = cycle(wave, fine, duty);
    return partials_of(one, count);
}

Partials partials_of(const Buffer &period, int count) {
    Partials p;
    const size_t n = period.size();
    if (n == 0) return p;
    // Harmonics stop below half the period length. Since h starts at 1, the DC term is dropped.
    for (int h = 1; h <= count && static_cast<size_t>(h) < n / 2; h++) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; i++) {
            double a = 2 * kPi * h * static_cast<double>(i) / static_cast<double>(n);
            re += period[i] * std::cos(a);
            im += period[i] * std::sin(a);
        }
        // With x = A·sin(θ + φ), the scaled sine sum is A·cos φ and the cosine sum is A·sin φ, so
        // hypot gives A and atan2(re, im) gives φ. A duty-0.5 square gives about 4/π ≈ 1.27 for
        // harmonic 1, and near 0 for the even ones.
        re *= 2.0 / static_cast<double>(n);
        im *= 2.0 / static_cast<double>(n);
        p.amp.push_back(std::hypot(re, im));
        // x = amp * sin(2 pi (h t + phase))
        p.phase.push_back(std::atan2(re, im) / (2 * kPi));
    }
    return p;
}

Buffer periodic(const Partials &p, int length, int top) {
    Buffer out(length > 0 ? static_cast<size_t>(length) : 0, 0.0f);
    // top is capped by the harmonics available and by (length - 1) / 2: a 64-sample loop allows
    // 31. A top of 0 or less leaves silence.
    top = std::min({top, static_cast<int>(p.amp.size()), (length - 1) / 2});
    std::vector<double> acc(out.size(), 0.0);
    for (int h = 1; h <= top; h++) {
        double a = p.amp[static_cast<size_t>(h - 1)];
        if (a == 0) continue;
        // Lanczos roll-off: a soft top instead of ringing at the cut.
        double x = kPi * h / (top + 1);
        // For top 3 the factor is about 0.90 at h = 1 and 0.30 at h = 3.
        a *= std::sin(x) / x;
        double ph = p.phase[static_cast<size_t>(h - 1)];
        for (size_t i = 0; i < out.size(); i++)
            acc[i] += a * std::sin(2 * kPi * (h * static_cast<double>(i) / length + ph));
    }
    for (size_t i = 0; i < out.size(); i++) out[i] = static_cast<float>(acc[i]);
    return out;
}

void lowpass(Buffer &b, int rate, double cutoff_hz) {
    // 97 taps: a sinc at the normalised cutoff fc (cycles per sample) shaped by a Blackman window,
    // which weighs 1 at the centre and 0 at the ends.
    const int half = 48;
    std::vector<double> k(2 * half + 1);
    double fc = cutoff_hz / rate, sum = 0;
    for (int i = -half; i <= half; i++) {
        double s = i == 0 ? 2 * fc : std::sin(2 * kPi * fc * i) / (kPi * i);
        double w = 0.42 + 0.5 * std::cos(kPi * i / half) + 0.08 * std::cos(2 * kPi * i / half);
        sum += k[static_cast<size_t>(i + half)] = s * w;
    }
    // The copy is read while b is overwritten, so each output uses unfiltered neighbours.
    Buffer in = b;
    const long n = static_cast<long>(b.size());
    for (long i = 0; i < n; i++) {
        double acc = 0;
        for (int j = -half; j <= half; j++) {
            long at = i - j;
            // Taps past either end count as zero, yet the result is still divided by the full
            // kernel sum, so the first and last 48 samples lose some level.
            if (at >= 0 && at < n)
                acc += k[static_cast<size_t>(j + half)] * in[static_cast<size_t>(at)];
        }
        b[static_cast<size_t>(i)] = static_cast<float>(acc / sum);
    }
}

Buffer drum(Drum kind, int rate) {
    switch (kind) {
    case Drum::Kick: {
        Tone body{.wave = Wave::Sine,
                  .freq = 150,
                  .freq_end = 45,
                  .seconds = 0.35,
                  .volume = 1.0,
                  .env = {.attack = 0.001, .decay = 0.3, .sustain = 0.0, .release = 0.05}};
        return render(body, rate);
    }
    case Drum::Snare: {
        Tone body{.wave = Wave::Triangle,
                  .freq = 220,
                  .freq_end = 160,
                  .seconds = 0.12,
                  .volume = 0.6,
                  .env = {.attack = 0.001, .decay = 0.1, .sustain = 0, .release = 0.02}};
        Tone hiss{.wave = Wave::Noise,
                  .freq = 9000,
                  .seconds = 0.22,
                  .volume = 0.7,
                  .env = {.attack = 0.001, .decay = 0.2, .sustain = 0, .release = 0.02},
                  .seed = 3};
        // The tonal body and the longer noise hiss are added, then normalised to 0.95 so the sum
        // stays in range.
        Buffer b = render(body, rate);
        mix(b, render(hiss, rate), 0, rate);
        normalize(b, 0.95);
        return b;
    }
    case Drum::HiHat: {
        Tone t{.wave = Wave::Noise,
               .freq = 16000,
               .seconds = 0.07,
               .volume = 0.6,
               .env = {.attack = 0.0005, .decay = 0.06, .sustain = 0, .release = 0.01},
               .seed = 5};
        // The difference loop runs backwards so b[i - 1] is still unfiltered when read; sample 0
        // stays as rendered.
        Buffer b = render(t, rate);
        // A crude high-pass: the difference of neighbours keeps the hiss bright.
        for (size_t i = b.size(); i-- > 1;) b[i] = b[i] - b[i - 1];
        normalize(b, 0.7);
        return b;
    }
    case Drum::Tom: {
        Tone t{.wave = Wave::Sine,
               .freq = 200,
               .freq_end = 110,
               .seconds = 0.3,
               .volume = 0.9,
               .env = {.attack = 0.001, .decay = 0.28, .sustain = 0, .release = 0.02}};
        return render(t, rate);
    }
    case Drum::Clap: {
        Buffer b;
        // Three noise bursts 12 ms apart, the last one longer as the tail. b starts empty, and mix
        // grows it to about 0.17 s.
        for (int k = 0; k < 3; k++) {
            Tone t{.wave = Wave::Noise,
                   .freq = 7000,
                   .seconds = k == 2 ? 0.15 : 0.02,
                   .volume = 0.7,
                   .env = {.attack = 0.0005,
                           .decay = k == 2 ? 0.14 : 0.018,
                           .sustain = 0,
                           .release = 0.005},
                   .seed = uint32_t(9 + k),
                   .lowpass = 5000};
            mix(b, render(t, rate), 0.012 * k, rate);
        }
        normalize(b, 0.9);
        return b;
    }
    }
    // Reached only for a value outside the enumerators.
    return {};
}

Buffer click(int rate) {
    Tone t{.wave = Wave::Square,
           .freq = 1400,
           .freq_end = 900,
           .seconds = 0.04,
           .volume = 0.6,
           .env = {.attack = 0.0005, .decay = 0.035, .sustain = 0, .release = 0.005}};
    return render(t, rate);
}

Buffer laser(int rate, double from_hz, double to_hz, double seconds) {
    // Decay spans the whole sound, so the level meets the 0.2 sustain only as the release begins.
    Tone t{.wave = Wave::Square,
           .freq = from_hz,
           .freq_end = to_hz,
           .seconds = seconds,
           .volume = 0.7,
           .env = {.attack = 0.001, .decay = seconds, .sustain = 0.2, .release = 0.03},
           .duty = 0.3};
    return render(t, rate);
}

Buffer explosion(int rate, double seconds, uint32_t seed) {
    // Noise whose hold rate sweeps 2500 to 300 Hz through an 1800 Hz low-pass; a sine thump half
    // as long is mixed in from the start.
    Tone rumble{
        .wave = Wave::Noise,
        .freq = 2500,
        .freq_end = 300,
        .seconds = seconds,
        .volume = 1.0,
        .env = {.attack = 0.002, .decay = seconds * 0.9, .sustain = 0, .release = seconds * 0.1},
        .seed = seed,
        .lowpass = 1800};
    Buffer b = render(rumble, rate);
    Tone thump{.wave = Wave::Sine,
               .freq = 90,
               .freq_end = 35,
               .seconds = seconds * 0.5,
               .volume = 0.8,
               .env = {.attack = 0.001, .decay = seconds * 0.45, .sustain = 0, .release = 0.02}};
    mix(b, render(thump, rate), 0, rate);
    normalize(b, 0.95);
    return b;
}

Buffer thunder(int rate, double seconds, uint32_t seed) {
    Tone crack{.wave = Wave::Noise,
               .freq = 6000,
               .freq_end = 800,
               .seconds = 0.4,
               .volume = 1.0,
               .env = {.attack = 0.001, .decay = 0.35, .sustain = 0, .release = 0.05},
               .seed = seed,
               .lowpass = 4000};
    // The roll starts 50 ms after the crack and uses seed + 1, so its noise differs from the
    // crack's.
    Tone roll{.wave = Wave::Noise,
              .freq = 600,
              .freq_end = 120,
              .seconds = seconds,
              .volume = 0.9,
              .env = {.attack = 0.15, .decay = seconds * 0.7, .sustain = 0.1, .release = 0.5},
              .seed = seed + 1,
              .lowpass = 400};
    Buffer b = render(crack, rate);
    mix(b, render(roll, rate), 0.05, rate);
    normalize(b, 0.95);
    return b;
}

Buffer rain(int rate, double seconds, uint32_t seed) {
    Tone hiss{.wave = Wave::Noise,
              .freq = 12000,
              .seconds = seconds,
              .volume = 0.35,
              .env = {.attack = 0.3, .decay = 0, .sustain = 1, .release = 0.3},
              .seed = seed,
              .lowpass = 3000};
    Buffer b = render(hiss, rate);
    // Scattered drops on the hiss.
    Noise where(seed * 7 + 1);
    // 25 drops a second, so 3 s gives 75. Each start maps where.next() to 0..seconds - 0.05, so a
    // drop ends before the hiss and the length is kept. The next draw sets the pitch, 1400..3000
    // Hz. The sum is not normalised, and pcm clips any peak past 1.
    for (int i = 0; i < static_cast<int>(seconds * 25); i++) {
        double at = (where.next() * 0.5 + 0.5) * (seconds - 0.05);
        Tone drop{.wave = Wave::Sine,
                  .freq = 2200 + 800 * where.next(),
                  .freq_end = 900,
                  .seconds = 0.03,
                  .volume = 0.15,
                  .env = {.attack = 0.001, .decay = 0.025, .sustain = 0, .release = 0.004}};
        mix(b, render(drop, rate), at, rate);
    }
    return b;
}

// Samples are clamped to -1..1 first. 16-bit is signed, rounded to ±32767 and little-endian.
// Otherwise the output is 8-bit unsigned around 128: -1, 0 and 1 give 1, 128 and 255.
std::vector<uint8_t> pcm(const Buffer &b, int bits) {
    std::vector<uint8_t> out;
    out.reserve(b.size() * (bits == 16 ? 2 : 1));
    for (float s : b) {
        double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
        if (bits == 16) {
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
        } else {
            out.push_back(static_cast<uint8_t>(std::lround(c * 127) + 128));
        }
    }
    return out;
}

std::vector<uint8_t> wav_bytes(const Buffer &b, int rate, int bits) {
    // Any bits other than 16 fall back to 8, so the header and pcm agree.
    if (bits != 16) bits = 8;
    std::vector<uint8_t> data = pcm(b, bits);
    std::vector<uint8_t> v;
    uint32_t align = static_cast<uint32_t>(bits / 8);
    put_tag(v, "RIFF");
    // Counts all bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the data plus a pad byte when its length is odd. 1650 data bytes give 1686, in a
    // 1694-byte file.
    put32(v, static_cast<uint32_t>(36 + data.size() + (data.size() & 1)));
    put_tag(v, "WAVEfmt ");
    put32(v, 16);
    put16(v, 1); // PCM
    put16(v, 1); // mono
    put32(v, static_cast<uint32_t>(rate));
    put32(v, static_cast<uint32_t>(rate) * align);
    put16(v, align);
    put16(v, static_cast<uint32_t>(bits));
    put_tag(v, "data");
    put32(v, static_cast<uint32_t>(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    // RIFF chunks end on an even offset; the pad byte is left out of the data size.
    if (data.size() & 1) v.push_back(0);
    return v;
}

bool write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // An empty vector skips fwrite but still leaves an empty file. Success needs both a full write
    // and a successful fclose.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool write_wav(const std::string &path, const Buffer &b, int rate, int bits) {
    return write_file(path, wav_bytes(b, rate, bits));
}

} // namespace wavsynth
