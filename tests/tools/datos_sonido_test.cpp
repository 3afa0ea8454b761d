// The generated music and effects load in the sound layer, and every tune plays
// for a minute or more before it loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/sound.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> lee(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

unsigned u16(const std::vector<uint8_t> &b, size_t o) {
    return b[o] | b[o + 1] << 8;
}
uint32_t u32(const std::vector<uint8_t> &b, size_t o) {
    return u16(b, o) | u16(b, o + 2) << 16;
}

// Seconds from the first order to the end of the song, at the module's own
// speed and tempo (the tunes change neither as they play).
double duracion_xm(const std::vector<uint8_t> &b) {
    if (b.size() < 336) return -1;
    size_t hdr = 60 + u32(b, 60);
    unsigned orders = u16(b, 64), patterns = u16(b, 70), speed = u16(b, 76), bpm = u16(b, 78);
    std::vector<unsigned> rows;
    size_t o = hdr;
    for (unsigned p = 0; p < patterns && o + 9 <= b.size(); p++) {
        rows.push_back(u16(b, o + 5));
        o += u32(b, o) + u16(b, o + 7);
    }
    double s = 0;
    for (unsigned k = 0; k < orders; k++) {
        unsigned pat = b[80 + k];
        if (pat < rows.size()) s += rows[pat] * speed * 2.5 / bpm;
    }
    return s;
}

} // namespace

TEST(DatosSonido, EveryTuneLoadsAndLastsAMinute) {
    fs::path dir = fs::path(ZOLTAM_GAME_DIR) / "MUSIC";
    ASSERT_EQ(InitSoundFichero(nullptr), 1);
    int tunes = 0;
    for (auto &e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().filename().string());
        tunes++;
        EXPECT_GE(duracion_xm(lee(e.path())), 60.0);
        MODULE *m = PlayMusic(e.path().c_str());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(INIT_CHANEL, 6); // melody, arpeggio, bass and three drums
        StopMusic(m);
    }
    EXPECT_EQ(tunes, 11); // menu, presentation and nine stages
    CloseSound();
}

// Every tune is heard: a few seconds mixed through the disk writer are far
// from silence (a tune of muted or out-of-range notes would not be).
TEST(DatosSonido, EveryTuneSoundsWhenMixed) {
    fs::path tmp = fs::path(ZOLTAM_BINARY_DIR) / "data-sound";
    fs::create_directories(tmp);
    for (auto &e : fs::directory_iterator(fs::path(ZOLTAM_GAME_DIR) / "MUSIC")) {
        SCOPED_TRACE(e.path().filename().string());
        fs::path wav = tmp / (e.path().stem().string() + ".wav");
        ASSERT_EQ(InitSoundFichero(wav.c_str()), 1);
        MODULE *m = PlayMusic(e.path().c_str());
        ASSERT_NE(m, nullptr);
        for (int i = 0; i < 22; i++) ActualizaSonido(); // about 8 seconds
        StopMusic(m);
        CloseSound();
        std::vector<uint8_t> d = lee(wav);
        ASSERT_GT(d.size(), 44u + 44100 * 2 * 6);
        double sum = 0;
        size_t n = 0;
        for (size_t i = 44 + 44100 * 2; i < d.size(); i++, n++) {
            int v = int(d[i]) - 128;
            sum += v * v;
        }
        EXPECT_GT(std::sqrt(sum / double(n)), 4.0);
    }
}

TEST(DatosSonido, EveryEffectLoads) {
    ASSERT_EQ(InitSoundFichero(nullptr), 1);
    std::vector<fs::path> wavs = {fs::path(ZOLTAM_GAME_DIR) / "test.wav"};
    for (auto &e : fs::directory_iterator(fs::path(ZOLTAM_GAME_DIR) / "WAV"))
        wavs.push_back(e.path());
    EXPECT_GE(wavs.size(), 17u);
    for (auto &w : wavs) {
        SCOPED_TRACE(w.filename().string());
        SAMPLE *s = LoadSonido(w.c_str());
        EXPECT_NE(s, nullptr);
        FreeSonido(s);
    }
    CloseSound();
}
