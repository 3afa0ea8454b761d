// The generated music and effects load in the sound layer; every tune plays for
// a minute or more before it loops, a stage tune's stage part 100 s, and a stage
// tune has a fight section of its own.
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

// Seconds taken by the orders [from, to), at the module's own speed and tempo.
double duracion_xm(const std::vector<uint8_t> &b, unsigned from, unsigned to) {
    if (b.size() < 336) return -1;
    size_t hdr = 60 + u32(b, 60);
    unsigned patterns = u16(b, 70), speed = u16(b, 76), bpm = u16(b, 78);
    std::vector<unsigned> rows;
    size_t o = hdr;
    for (unsigned p = 0; p < patterns && o + 9 <= b.size(); p++) {
        rows.push_back(u16(b, o + 5));
        o += u32(b, o) + u16(b, o + 7);
    }
    double s = 0;
    for (unsigned k = from; k < to && k < u16(b, 64); k++) {
        unsigned pat = b[80 + k];
        if (pat < rows.size()) s += rows[pat] * speed * 2.5 / bpm;
    }
    return s;
}

bool es_de_fase(const fs::path &tune) {
    return tune.filename().string().rfind("fase", 0) == 0;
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
    for (auto &e : fs::directory_iterator(fs::path(ZOLTAM_GAME_DIR) / "MUSIC"))
        t.push_back(e.path());
    std::sort(t.begin(), t.end());
    return t;
}

} // namespace

// A stage tune's stage part (the orders before its restart position, where the
// fight section begins) lasts 100 s; the other tunes play a minute as a whole.
TEST(DataSound, EveryTuneLoadsAndLastsLongEnough) {
    ASSERT_EQ(InitSoundFichero(nullptr), 1);
    int count = 0;
    for (const fs::path &t : tunes()) {
        SCOPED_TRACE(t.filename().string());
        count++;
        std::vector<uint8_t> b = lee(t);
        ASSERT_GE(b.size(), 336u);
        unsigned restart = u16(b, 66);
        if (es_de_fase(t)) {
            EXPECT_GT(restart, 0u);
            EXPECT_GE(duracion_xm(b, 0, restart), 100.0);
        } else {
            EXPECT_GE(duracion_xm(b, 0, u16(b, 64)), 60.0);
        }
        MODULE *m = PlayMusic(t.c_str());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(INIT_CHANEL, 8); // lead, counter line, two pads, bass and three drums
        StopMusic(m);
    }
    EXPECT_EQ(count, 11); // menu, presentation and nine stages
    CloseSound();
}

// Every tune is heard: a few seconds mixed through the disk writer are far
// from silence (a tune of muted or out-of-range notes would not be).
TEST(DataSound, EveryTuneSoundsWhenMixed) {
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

TEST(DataSound, EveryEffectLoads) {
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
TEST(DataSound, EveryTuneHasInstrumentsOfItsOwn) {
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
TEST(DataSound, EveryTuneHasItsOwnForm) {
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

// Frames [from, to) seconds of a mix.
sndtest::Mix tramo(const sndtest::Mix &m, double from, double to) {
    sndtest::Mix out;
    size_t a = size_t(from * 44100), b = std::min(m.frames(), size_t(to * 44100));
    for (size_t i = a; i < b; i++) {
        out.left.push_back(m.left[i]);
        out.right.push_back(m.right[i]);
    }
    return out;
}

void nivel_y_banda(const char *parte, const sndtest::Mix &mix) {
    sndtest::Loudness l = sndtest::loudness(mix);
    std::printf("  %-6s peak %6.2f dBFS  RMS %6.2f dBFS  above 16 kHz %6.1f dB\n", parte, l.peak_db,
                l.rms_db, l.high_db);
    EXPECT_GE(l.peak_db, -3.0) << parte;
    EXPECT_LE(l.peak_db, -1.0) << parte;
    EXPECT_GE(l.rms_db, -18.0) << parte;
    EXPECT_LE(l.rms_db, -14.0) << parte;
    EXPECT_LE(l.high_db, -40.0) << parte;
}

// Every tune through the disk writer as the game plays it: the tune until it
// first goes back in its song (a stage tune's stage part), then for a stage
// tune its fight section from the moment it is asked for until it loops. Each
// part is loud enough next to the effects without clipping, and has no harsh
// top (energy above 16 kHz far under the total). Prints the figures the README
// lists: the lengths are measured to one mixing step (0.19 s).
TEST(DataSound, EveryTuneIsLevelAndBandLimited) {
    fs::path tmp = fs::path(ZOLTAM_BINARY_DIR) / "data-sound";
    fs::create_directories(tmp);
    for (const fs::path &t : tunes()) {
        SCOPED_TRACE(t.filename().string());
        fs::path wav = tmp / (t.stem().string() + "-pass.wav");
        ASSERT_EQ(InitSoundFichero(wav.c_str()), 1);
        MODULE *m = PlayMusic(t.c_str());
        ASSERT_NE(m, nullptr);
        // Steps mixed until the song position first goes back.
        auto hasta_que_vuelve = [] {
            size_t n = 0;
            for (int antes = PosicionMusica(); n < sndtest::steps_for(300); n++) {
                ActualizaSonido();
                int ahora = PosicionMusica();
                if (ahora < antes) return n + 1;
                antes = ahora;
            }
            return n;
        };
        size_t etapa = hasta_que_vuelve(), combate = 0;
        if (es_de_fase(t)) {
            MusicaCombate();
            EXPECT_EQ(PosicionMusica(), u16(lee(t), 66));
            combate = hasta_que_vuelve();
        }
        StopMusic(m);
        CloseSound();
        sndtest::Mix mix = sndtest::read_mix(wav);
        double fin_etapa = sndtest::at_step(etapa), fin = sndtest::at_step(etapa + combate);
        std::printf("%-12s stage part %6.1f s", t.filename().c_str(), fin_etapa);
        if (combate > 0) std::printf("  fight section %5.1f s", fin - fin_etapa);
        std::printf("\n");
        EXPECT_GE(fin_etapa, es_de_fase(t) ? 100.0 : 60.0);
        nivel_y_banda("stage", tramo(mix, 0, fin_etapa));
        if (es_de_fase(t)) {
            EXPECT_GE(fin - fin_etapa, 20.0);
            nivel_y_banda("fight", tramo(mix, fin_etapa, fin));
        }
        fs::remove(wav);
    }
}
