// Helpers of the sound tests: generated modules and samples, a scratch folder,
// and reading back what the disk writer mixed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/wavsynth.h"
#include "lib/xmwrite.h"
#include "runtime/sound.h"

namespace sndtest {

namespace fs = std::filesystem;

// A module whose every channel holds one looped note from the first row on.
inline xm::Module held_chord(int channels) {
    xm::Module m("chord", channels, 6, 125);
    int ins = m.add_instrument(xm::tone("square", wavsynth::Wave::Square, {.attack = 0}, 40));
    xm::Pattern &p = m.pattern(m.add_pattern(32));
    static const char *notes[] = {"C-4", "E-4", "G-4", "C-5", "E-5", "G-5", "C-3", "G-3"};
    for (int c = 0; c < channels; c++) p.note(0, c, notes[c % 8], ins);
    m.set_order({0});
    return m;
}

// A stage tune in miniature: a stage part of orders 0-1 that jumps back to its
// start, then a fight section of orders 2-3 where the song restarts. Each
// pattern lasts 0.96 s.
inline xm::Module stage_and_fight() {
    xm::Module m("fight", 2);
    int kick = m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
    for (int i = 0; i < 4; i++) m.pattern(m.add_pattern(8)).note(0, 1, "C-4", kick);
    m.pattern(1).effect(7, 0, xm::fx::PositionJump, 0);
    m.set_order({0, 1, 2, 3});
    m.set_restart(2);
    return m;
}

// A loud square burst of `samples` samples, stating `rate` Hz.
inline std::vector<uint8_t> burst_wav(int samples, int rate, int bits = 8) {
    wavsynth::Tone t{.wave = wavsynth::Wave::Square,
                     .freq = 550.0 * rate / 11000,
                     .seconds = static_cast<double>(samples) / rate,
                     .volume = 0.9,
                     .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}};
    wavsynth::Buffer b = wavsynth::render(t, rate);
    b.resize(static_cast<size_t>(samples), 0.9f);
    return wavsynth::wav_bytes(b, rate, bits);
}

inline void write(const fs::path &p, const std::vector<uint8_t> &bytes) {
    if (!p.parent_path().empty()) fs::create_directories(p.parent_path());
    ASSERT_TRUE(wavsynth::write_file(p.string(), bytes)) << p;
}

// The stereo frames the disk writer produced (16-bit), as signed (left, right)
// in steps of 1/128 of full scale, so levels read on the scale of 8-bit output.
struct Mix {
    std::vector<double> left, right;
    size_t frames() const { return left.size(); }
    // Root mean square of both sides over [from, to) seconds.
    double rms(double from, double to) const {
        size_t a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
        if (b > frames()) b = frames();
        double sum = 0;
        size_t n = 0;
        for (size_t i = a; i < b; i++, n++) sum += left[i] * left[i] + right[i] * right[i];
        return n ? std::sqrt(sum / (2.0 * n)) : 0.0;
    }
    // First and last frame that is not silent, or -1.
    long first_sound() const {
        for (size_t i = 0; i < frames(); i++)
            if (left[i] != 0 || right[i] != 0) return static_cast<long>(i);
        return -1;
    }
    long last_sound() const {
        for (size_t i = frames(); i-- > 0;)
            if (left[i] != 0 || right[i] != 0) return static_cast<long>(i);
        return -1;
    }
};

inline Mix read_mix(const fs::path &p) {
    Mix m;
    FILE *f = std::fopen(p.string().c_str(), "rb");
    if (f == nullptr) return m;
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        uint32_t len = d[pos + 4] | d[pos + 5] << 8 | d[pos + 6] << 16 | uint32_t(d[pos + 7]) << 24;
        std::string id(d.begin() + long(pos), d.begin() + long(pos) + 4);
        EXPECT_TRUE(id != "fmt " || (len >= 16 && d[pos + 22] == 16)) << p << ": not a 16-bit mix";
        if (id == "data") {
            size_t end = std::min(d.size(), pos + 8 + len);
            for (size_t i = pos + 8; i + 3 < end; i += 4) {
                m.left.push_back(int16_t(d[i] | d[i + 1] << 8) / 256.0);
                m.right.push_back(int16_t(d[i + 2] | d[i + 3] << 8) / 256.0);
            }
            break;
        }
        pos += 8 + len;
    }
    return m;
}

// A fresh scratch folder that is also the current directory while it lives, so
// files are reached by their DOS names as the game reaches them.
struct Scratch {
    fs::path dir, old;
    explicit Scratch(const std::string &name) {
        // One folder per test, so tests run in parallel never share files.
        const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = t ? std::string(t->test_suite_name()) + "." + t->name() : "none";
        dir = fs::path(ZOLTAM_BINARY_DIR) / "sound_scratch" / test / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
    }
    ~Scratch() { fs::current_path(old); }
};

} // namespace sndtest

namespace sndtest {

// The disk writer hands out this many frames on each mixing step.
constexpr size_t kFramesPerUpdate = 8192; // its 32 KiB buffer of 16-bit stereo

// Mixing steps that make up at least `seconds` of audio.
inline size_t steps_for(double seconds) {
    return static_cast<size_t>(std::ceil(seconds * 44100 / kFramesPerUpdate));
}

// Mixes at least `seconds` of audio.
inline void render(double seconds) {
    for (size_t i = 0; i < steps_for(seconds); i++) ActualizaSonido();
}

// Seconds at which mixing step `n` begins in the written file.
inline double at_step(size_t n) {
    return static_cast<double>(n * kFramesPerUpdate) / 44100;
}

// Dominant frequency of the left side over [from, to) seconds, by zero crossings.
inline double frequency(const Mix &m, double from, double to) {
    size_t a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
    if (b > m.frames()) b = m.frames();
    int crossings = 0;
    for (size_t i = a + 1; i < b; i++)
        if ((m.left[i - 1] < 0) != (m.left[i] < 0)) crossings++;
    return crossings / 2.0 / (static_cast<double>(b - a) / 44100);
}

} // namespace sndtest
