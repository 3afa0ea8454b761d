// The XM writer, checked by playing what it writes through the sound layer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/sound.h"
#include "sound/audio.h"
#include "sound/loudness.h"

using namespace sndtest;

namespace {

// Plays a module for `seconds` on the disk writer and returns the mix.
Mix play(const xm::Module &m, const std::string &tag, double seconds) {
    Scratch s("xm_" + tag);
    EXPECT_TRUE(m.save("SONG.XM"));
    EXPECT_EQ(InitSoundFichero("mix.wav"), 1);
    MODULE *h = PlayMusic("SONG.XM");
    EXPECT_NE(h, nullptr) << tag;
    render(seconds);
    StopMusic(h);
    CloseSound();
    return read_mix("mix.wav");
}

TEST(XmWrite, NoteNames) {
    struct Case {
        const char *name;
        int number;
    } cases[] = {{"C-0", 1},  {"C-4", 49}, {"A-4", 58}, {"B-7", 96}, {"C#4", 50}, {"Db4", 50},
                 {"e-2", 29}, {"===", 97}, {"OFF", 97}, {".", 0},    {"...", 0},  {"---", 0},
                 {"H-4", -1}, {"C-8", -1}, {"C4", -1},  {"Cb0", -1}, {"C 4", -1}, {"", -1}};
    for (const Case &c : cases) EXPECT_EQ(xm::note_number(c.name), c.number) << c.name;
}

TEST(XmWrite, SequencePlacesNotesEveryStep) {
    xm::Pattern p(16, 2);
    p.sequence(1, 2, 3, "C-4 . E-4 ===  G-4", 5, 32);
    EXPECT_EQ(p.at(2, 1).note, 49);
    EXPECT_EQ(p.at(2, 1).instrument, 5);
    EXPECT_EQ(p.at(2, 1).volume, 0x10 + 32);
    EXPECT_EQ(p.at(5, 1).note, 0);
    EXPECT_EQ(p.at(8, 1).note, 53);
    EXPECT_EQ(p.at(11, 1).note, xm::kKeyOff);
    EXPECT_EQ(p.at(11, 1).instrument, 0);
    EXPECT_EQ(p.at(14, 1).note, 56);
    EXPECT_EQ(p.at(2, 0).note, 0);
    EXPECT_THROW(p.sequence(0, 0, 1, "C-4 X-4", 1), std::invalid_argument);
    EXPECT_THROW(p.sequence(0, 12, 2, "C-4 D-4 E-4", 1), std::out_of_range);
}

TEST(XmWrite, RhythmRepeatsToThePatternEnd) {
    xm::Pattern p(10, 1);
    p.rhythm(0, 1, "X.x.", 3, 20, true);
    const int hit[] = {0, 64, 0, 20, 0, 64, 0, 20, 0, 64};
    for (int r = 0; r < 10; r++) {
        EXPECT_EQ(p.at(r, 0).note, hit[r] ? 49 : 0) << r;
        EXPECT_EQ(p.at(r, 0).volume, hit[r] ? 0x10 + hit[r] : 0) << r;
    }
    xm::Pattern once(10, 1);
    once.rhythm(0, 0, "xx", 3);
    EXPECT_EQ(once.at(1, 0).note, 49);
    EXPECT_EQ(once.at(2, 0).note, 0);
    EXPECT_THROW(once.rhythm(0, 0, "x-x", 3), std::invalid_argument);
}

TEST(XmWrite, RejectsWhatTheFormatCannotHold) {
    EXPECT_THROW(xm::Module("x", 0), std::invalid_argument);
    EXPECT_THROW(xm::Module("x", 33), std::invalid_argument);
    EXPECT_THROW(xm::Module("x", 4, 0, 125), std::invalid_argument);
    xm::Module m("x", 4);
    EXPECT_THROW(m.bytes(), std::logic_error); // no pattern
    m.add_pattern(8);
    EXPECT_THROW(m.add_pattern(0), std::invalid_argument);
    m.set_order({0, 1});
    EXPECT_THROW(m.bytes(), std::logic_error); // order names pattern 1
    m.set_order({0});
    EXPECT_NO_THROW(m.bytes());
}

// Tones sound at their note's pitch; sampled instruments play as rendered on C-4.
TEST(XmWrite, InstrumentsSoundAtTheirPitch) {
    wavsynth::Tone hum{.freq = 1000,
                       .seconds = 3.0,
                       .volume = 0.8,
                       .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}};
    struct Case {
        const char *note;
        bool sampled;
        double hz;
    } cases[] = {
        {"A-4", false, 440.0}, {"A-3", false, 220.0},  {"E-5", false, 659.3},
        {"A-1", false, 55.0},  {"B-2", false, 123.5}, // the top and bottom of two registers
        {"C-3", false, 130.8}, {"A-7", false, 3520.0}, {"C-4", true, 1000.0},
        {"C-5", true, 2000.0}};
    for (const Case &c : cases) {
        xm::Module m("pitch", 1);
        int ins =
            m.add_instrument(c.sampled ? xm::sampled("hum", wavsynth::render(hum, 22050), 22050)
                                       : xm::tone("sine", wavsynth::Wave::Sine, {.attack = 0}));
        m.pattern(m.add_pattern(64)).note(0, 0, c.note, ins);
        Mix mix = play(m, "pitch", 1.5);
        EXPECT_NEAR(frequency(mix, 0.1, 1.4), c.hz, c.hz * 0.01) << c.note;
    }
}

// Bright tones and drums stay clear of the top of the band in every register,
// after the mixer's plain resampling: a saw chord (harmonics
// without end) over hi-hats, as loud as a tune.
TEST(XmWrite, TonesAndDrumsAreBandLimited) {
    for (const char *chord : {"C-1 G-1 C-2 E-2", "A-2 C-3 E-3 B-3", "G-4 B-4 D-5 F-5",
                              "C-6 E-6 G-6 C-7", "F#7 A-7 C#7 E-7"}) {
        xm::Module m("band", 6);
        int saw = m.add_instrument(xm::tone("saw", wavsynth::Wave::Saw, {.attack = 0}));
        int hat = m.add_instrument(xm::drum("hat", wavsynth::Drum::HiHat));
        xm::Pattern &p = m.pattern(m.add_pattern(64));
        for (int c = 0; c < 4; c++) p.note(0, c, std::string(chord).substr(4 * c, 3), saw);
        p.rhythm(4, 0, "X.x.", hat, 48, true);
        p.rhythm(5, 0, "X.x.", hat, 48, true);
        Loudness l = loudness(play(m, "band", 2.0));
        EXPECT_GT(l.rms_db, -18.0) << chord;
        EXPECT_LT(l.high_db, -40.0) << chord << ", RMS " << l.rms_db;
    }
}

// A key off releases a tone over its envelope; the volume column scales the note.
TEST(XmWrite, EnvelopeReleaseAndVolumeColumn) {
    xm::Module m("env", 2); // 6 ticks of 20 ms: a row lasts 0.12 s
    int ins = m.add_instrument(
        xm::tone("pad", wavsynth::Wave::Triangle, {.attack = 0.05, .sustain = 1, .release = 0.1}));
    xm::Pattern &p = m.pattern(m.add_pattern(32));
    p.note(0, 0, "C-4", ins, 64);
    p.off(8, 0);
    p.note(16, 1, "C-4", ins, 16);
    Mix mix = play(m, "env", 3.0);
    double full = mix.rms(0.2, 0.9);
    EXPECT_GT(full, 10.0);
    EXPECT_LT(mix.rms(1.2, 1.9), 0.5);  // released and silent
    double quarter = mix.rms(2.1, 2.8); // the second note at volume 16
    EXPECT_NEAR(quarter / full, 0.25, 0.06);
}

// Effects reach the player: a speed change doubles the row length.
TEST(XmWrite, EffectColumn) {
    xm::Module m("fx", 1);
    int ins = m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
    xm::Pattern &p = m.pattern(m.add_pattern(64));
    p.effect(0, 0, xm::fx::SetSpeed, 12);
    p.sequence(0, 0, 8, "C-4 C-4 C-4", ins);
    Mix mix = play(m, "speed", 4.0);
    // Kicks every 8 rows of 12 ticks at 20 ms: 1.92 s apart.
    EXPECT_GT(mix.rms(0.0, 0.2), 5.0);
    EXPECT_LT(mix.rms(0.6, 1.85), 0.5);
    EXPECT_GT(mix.rms(1.92, 2.1), 5.0);
}

} // namespace
