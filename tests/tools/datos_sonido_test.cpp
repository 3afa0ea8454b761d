// The generated music and effects load in the sound layer, and every tune plays
// for a minute or more before it loops.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/sound.h"
#include "sound/loudness.h"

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

// The sample data of every instrument, in the module's order.
std::vector<std::string> instrumentos_xm(const std::vector<uint8_t> &b) {
    std::vector<std::string> out;
    if (b.size() < 336) return out;
    unsigned patterns = u16(b, 70), instruments = u16(b, 72);
    size_t o = 60 + u32(b, 60);
    for (unsigned p = 0; p < patterns && o + 9 <= b.size(); p++) o += u32(b, o) + u16(b, o + 7);
    for (unsigned i = 0; i < instruments && o + 29 <= b.size(); i++) {
        unsigned samples = u16(b, o + 27);
        size_t h = o + u32(b, o), data = 0;
        std::vector<size_t> lengths;
        for (unsigned s = 0; s < samples && h + 40 <= b.size(); s++, h += 40)
            lengths.push_back(u32(b, h));
        std::string pcm;
        for (size_t len : lengths) {
            if (h + data + len > b.size()) break;
            pcm.append(b.begin() + long(h + data), b.begin() + long(h + data + len));
            data += len;
        }
        out.push_back(pcm);
        o = h + data;
    }
    return out;
}

std::vector<fs::path> tunes() {
    std::vector<fs::path> t;
    for (auto &e : fs::directory_iterator(fs::path(ZOLTAM_GAME_DIR) / "MUSIC")) t.push_back(e.path());
    std::sort(t.begin(), t.end());
    return t;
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
        EXPECT_EQ(INIT_CHANEL, 8); // lead, counter line, two pads, bass and three drums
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
        sndtest::render(8.0);
        StopMusic(m);
        CloseSound();
        sndtest::Mix mix = sndtest::read_mix(wav);
        ASSERT_GT(mix.frames(), 44100u * 6);
        EXPECT_GT(mix.rms(1.0, 8.0), 4.0);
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

// Each tune has a sound of its own: at least three instruments whose samples no
// other tune holds.
TEST(DatosSonido, EveryTuneHasInstrumentsOfItsOwn) {
    std::vector<std::vector<std::string>> all;
    for (const fs::path &t : tunes()) all.push_back(instrumentos_xm(lee(t)));
    ASSERT_EQ(all.size(), 11u);
    for (size_t t = 0; t < all.size(); t++) {
        int own = 0;
        for (const std::string &pcm : all[t]) {
            bool shared = pcm.empty();
            for (size_t u = 0; u < all.size() && !shared; u++)
                if (u != t) shared = std::find(all[u].begin(), all[u].end(), pcm) != all[u].end();
            own += !shared;
        }
        EXPECT_GE(own, 3) << tunes()[t].filename();
    }
}

// The tunes move through sections of their own: at least four different
// patterns each, and no two tunes share an order skeleton (the play order with
// patterns numbered as they first appear).
TEST(DatosSonido, EveryTuneHasItsOwnForm) {
    std::set<std::vector<int>> skeletons;
    for (const fs::path &t : tunes()) {
        std::vector<uint8_t> b = lee(t);
        ASSERT_GE(b.size(), 336u) << t.filename();
        std::map<int, int> first;
        std::vector<int> skeleton;
        for (unsigned k = 0; k < u16(b, 64); k++)
            skeleton.push_back(first.emplace(b[80 + k], int(first.size())).first->second);
        EXPECT_GE(first.size(), 4u) << t.filename();
        EXPECT_TRUE(skeletons.insert(skeleton).second) << t.filename();
    }
}

// A whole pass of every tune through the disk writer: loud enough next to the
// effects without clipping, and no harsh top (energy above 16 kHz far under
// the total). Prints the figures the README lists.
TEST(DatosSonido, EveryTuneIsLevelAndBandLimited) {
    fs::path tmp = fs::path(ZOLTAM_BINARY_DIR) / "data-sound";
    fs::create_directories(tmp);
    for (const fs::path &t : tunes()) {
        SCOPED_TRACE(t.filename().string());
        fs::path wav = tmp / (t.stem().string() + "-pass.wav");
        ASSERT_EQ(InitSoundFichero(wav.c_str()), 1);
        MODULE *m = PlayMusic(t.c_str());
        ASSERT_NE(m, nullptr);
        sndtest::render(duracion_xm(lee(t)));
        StopMusic(m);
        CloseSound();
        sndtest::Loudness l = sndtest::loudness(sndtest::read_mix(wav));
        std::printf("%-12s peak %6.2f dBFS  RMS %6.2f dBFS  above 16 kHz %6.1f dB\n",
                    t.filename().c_str(), l.peak_db, l.rms_db, l.high_db);
        EXPECT_GE(l.peak_db, -3.0);
        EXPECT_LE(l.peak_db, -1.0);
        EXPECT_GE(l.rms_db, -18.0);
        EXPECT_LE(l.rms_db, -14.0);
        EXPECT_LE(l.high_db, -40.0);
        fs::remove(wav);
    }
}
