// The sound layer measured through libmikmod's disk writer: what is mixed is read
// back from the WAV file it writes.
#include <gtest/gtest.h>

#include <set>

#include "platform/platform.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"
#include "sound/audio.h"

using namespace sndtest;

namespace {

struct SoundTest : ::testing::Test {
    void TearDown() override {
        CloseSound();
        VOLUMEN_MUSICA = 255;
        VOLUMEN_SONIDO = 255;
    }
};

// Music alone, then an effect on top, each for a whole second.
TEST_F(SoundTest, SixChannelModulePutsEffectsOnVoicesAboveTheMusic) {
    Scratch s("voices");
    held_chord(6).save("MUSICA.XM");
    write("WAV/CLICK.WAV", burst_wav(11000, 11000));
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    EXPECT_EQ(SONIDO, 1);

    MODULE *m = PlayMusic(".\\musica.xm");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(INIT_CHANEL, 6);
    EXPECT_EQ(CANAL_LIBRE, 6);
    render(1.0);
    size_t music_steps = steps_for(1.0);

    SAMPLE *click = LoadSonido(".\\WAV\\click.wav");
    ASSERT_NE(click, nullptr);
    PlaySonido(click, INIT_CHANEL + 0);  // menus
    PlaySonido(click, INIT_CHANEL + 11); // thunder
    PlaySonido(click, INIT_CHANEL + 12); // rain
    ActualizaSonido();
    for (int v = 0; v < 30; v++) {
        bool expected = v < 6 || v == 6 || v == 17 || v == 18;
        EXPECT_EQ(VozSonando(v), expected) << "voice " << v;
        EXPECT_EQ(ReproduccionesVoz(v), (v == 6 || v == 17 || v == 18) ? 1u : 0u) << v;
    }
    render(0.3);
    FreeSonido(click);
    StopMusic(m);
    CloseSound();

    Mix mix = read_mix("mix.wav");
    double music = mix.rms(0.1, at_step(music_steps));
    double both = mix.rms(at_step(music_steps), at_step(music_steps) + 0.6);
    EXPECT_GT(music, 10.0);
    EXPECT_GT(both, music * 1.3);
}

// A module starts again when it ends: a kick on the first of 8 rows (0.96 s) is
// heard on every pass.
TEST_F(SoundTest, MusicLoopsWhenItEnds) {
    Scratch s("loop");
    xm::Module song("loop", 2);
    int kick = song.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
    song.pattern(song.add_pattern(8)).note(0, 1, "C-4", kick);
    song.save("LOOP.XM");
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    MODULE *m = PlayMusic("LOOP.XM");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(INIT_CHANEL, 2);
    render(3.5);
    StopMusic(m);
    CloseSound();
    Mix mix = read_mix("mix.wav");
    for (double pass : {0.0, 0.96, 1.92, 2.88}) {
        EXPECT_GT(mix.rms(pass, pass + 0.2), 5.0) << pass;
        EXPECT_LT(mix.rms(pass + 0.5, pass + 0.9), 0.5) << pass;
    }
}

// The stage part loops on its own; a fight moves the song to the fight section
// at once, and it loops there. Asking again mid-fight does not restart it.
TEST_F(SoundTest, FightMovesTheMusicToItsFightSection) {
    Scratch s("fight");
    stage_and_fight().save("F.XM");
    ASSERT_EQ(InitSoundFichero(nullptr), 1);
    EXPECT_EQ(PosicionMusica(), -1);
    MODULE *m = PlayMusic("F.XM");
    ASSERT_NE(m, nullptr);
    std::set<int> stage, fight;
    for (size_t i = 0; i < steps_for(5.0); i++) {
        ActualizaSonido();
        stage.insert(PosicionMusica());
    }
    EXPECT_EQ(stage, (std::set<int>{0, 1}));
    MusicaCombate();
    EXPECT_EQ(PosicionMusica(), 2);
    for (size_t i = 0; i < steps_for(5.0); i++) {
        ActualizaSonido();
        if (PosicionMusica() == 3) MusicaCombate();
        fight.insert(PosicionMusica());
    }
    EXPECT_EQ(fight, (std::set<int>{2, 3}));
    StopMusic(m);
    EXPECT_EQ(PosicionMusica(), -1);
    MusicaCombate(); // no music: nothing to move
}

// An effect is played once at 11 000 Hz whatever rate its file states: 5500
// samples last half a second however the WAV is written.
TEST_F(SoundTest, EffectPlaysOnceAtElevenKilohertz) {
    struct Case {
        int rate, bits;
    } cases[] = {{11000, 8}, {22050, 8}, {44100, 16}, {8000, 16}};
    for (const Case &c : cases) {
        Scratch s("rate");
        write("FX.WAV", burst_wav(5500, c.rate, c.bits));
        ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
        SAMPLE *fx = LoadSonido("fx.wav");
        ASSERT_NE(fx, nullptr) << c.rate;
        EXPECT_EQ(INIT_CHANEL, 0);
        PlaySonido(fx, 0);
        render(1.5);
        EXPECT_FALSE(VozSonando(0));
        FreeSonido(fx);
        CloseSound();
        Mix mix = read_mix("mix.wav");
        long span = mix.last_sound() - mix.first_sound() + 1;
        EXPECT_NEAR(span, 22050, 100) << c.rate << " Hz, " << c.bits << " bits";
        EXPECT_GT(mix.rms(0.05, 0.45), 20.0);
    }
}

// Identical runs but for the effects: with the effects volume at 0 the file is the
// music alone, byte for byte; at full volume it is not.
TEST_F(SoundTest, EffectsVolumeZeroSilencesEffectsButNotMusic) {
    Scratch s("volume");
    held_chord(4).save("M.XM");
    write("FX.WAV", burst_wav(11000, 11000));
    auto run = [](const char *out, int effects_volume) {
        EXPECT_EQ(InitSoundFichero(out), 1);
        MODULE *m = PlayMusic("M.XM");
        SAMPLE *fx = LoadSonido("FX.WAV");
        if (effects_volume >= 0) CambiaVolumenSonido(static_cast<uint8_t>(effects_volume));
        PlaySonido(fx, INIT_CHANEL + 0);
        PlaySonido(fx, INIT_CHANEL + 9);
        render(1.0);
        FreeSonido(fx);
        StopMusic(m);
        CloseSound();
        return read_mix(out);
    };
    Mix silent_fx = run("zero.wav", 0);
    EXPECT_EQ(VOLUMEN_SONIDO, 0);
    Mix loud_fx = run("full.wav", 255);
    VOLUMEN_SONIDO = 255;

    ASSERT_EQ(InitSoundFichero("music.wav"), 1);
    MODULE *m = PlayMusic("M.XM");
    render(1.0);
    StopMusic(m);
    CloseSound();
    Mix music = read_mix("music.wav");

    ASSERT_GT(music.frames(), 0u);
    EXPECT_GT(music.rms(0.1, 0.9), 10.0);
    EXPECT_EQ(silent_fx.left, music.left);
    EXPECT_EQ(silent_fx.right, music.right);
    EXPECT_NE(loud_fx.left, music.left);
}

// The music volume scales the music; effects keep theirs.
TEST_F(SoundTest, MusicVolumeZeroSilencesMusicButNotEffects) {
    Scratch s("music_volume");
    held_chord(4).save("M.XM");
    write("FX.WAV", burst_wav(2750, 11000));
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    CambiaVolumenMusica(0);
    EXPECT_EQ(VOLUMEN_MUSICA, 0);
    MODULE *m = PlayMusic("M.XM");
    render(1.0);
    SAMPLE *fx = LoadSonido("FX.WAV");
    PlaySonido(fx, INIT_CHANEL + 1);
    render(0.3);
    CambiaVolumenMusica(255);
    render(1.0);
    FreeSonido(fx);
    StopMusic(m);
    CloseSound();
    Mix mix = read_mix("mix.wav");
    size_t fx_at = steps_for(1.0), music_at = fx_at + steps_for(0.3);
    EXPECT_LT(mix.rms(0.05, at_step(fx_at)), 0.5);
    EXPECT_GT(mix.rms(at_step(fx_at), at_step(fx_at) + 0.2), 20.0);
    EXPECT_GT(mix.rms(at_step(music_at) + 0.1, at_step(music_at + steps_for(1.0))), 10.0);
}

// StopMusic silences everything at once; later effects play on the low voices.
TEST_F(SoundTest, StopMusicLeavesSilenceAndEffectsMoveDown) {
    Scratch s("stop");
    held_chord(6).save("M.XM");
    write("FX.WAV", burst_wav(11000, 11000));
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    MODULE *m = PlayMusic("M.XM");
    SAMPLE *fx = LoadSonido("FX.WAV");
    PlaySonido(fx, INIT_CHANEL + 2);
    render(0.5);
    EXPECT_EQ(StopMusic(m), nullptr);
    EXPECT_EQ(INIT_CHANEL, 0);
    EXPECT_EQ(CANAL_LIBRE, 0);
    for (int v = 0; v < 30; v++) EXPECT_FALSE(VozSonando(v)) << v;
    render(1.0);
    PlaySonido(fx, INIT_CHANEL + 2);
    ActualizaSonido();
    EXPECT_TRUE(VozSonando(2));
    render(0.3);
    FreeSonido(fx);
    CloseSound();
    Mix mix = read_mix("mix.wav");
    size_t stop = steps_for(0.5), again = stop + steps_for(1.0);
    EXPECT_GT(mix.rms(0.05, at_step(stop)), 10.0);
    for (size_t i = stop * kFramesPerUpdate; i < again * kFramesPerUpdate; i++) {
        ASSERT_EQ(mix.left[i], 0) << i;
        ASSERT_EQ(mix.right[i], 0) << i;
    }
    EXPECT_GT(mix.rms(at_step(again), at_step(again) + 0.3), 20.0);
    EXPECT_EQ(mix.frames(), (again + 1 + steps_for(0.3)) * kFramesPerUpdate);
}

// Files that are missing, cut short or something else give null and silence; a
// module that fails leaves the music playing and the voices where they were.
TEST_F(SoundTest, BadFilesGiveNullHandles) {
    Scratch s("bad");
    std::vector<uint8_t> xmfile = held_chord(6).bytes();
    std::vector<uint8_t> wav = burst_wav(4000, 11000);
    std::vector<uint8_t> float_wav = wav;
    float_wav[20] = 3; // format tag: IEEE float
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"EMPTY", {}},
        {"TEXT", text},
        {"WAVCUT", std::vector<uint8_t>(wav.begin(), wav.begin() + 1000)},
        {"WAVHEAD", std::vector<uint8_t>(wav.begin(), wav.begin() + 30)},
        {"FLOAT", float_wav},
        {"XMCUT", std::vector<uint8_t>(xmfile.begin(), xmfile.begin() + xmfile.size() / 2)},
        {"XMHEAD", std::vector<uint8_t>(xmfile.begin(), xmfile.begin() + 70)},
        {"XMNAMED", wav},
    };
    held_chord(6).save("GOOD.XM");
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    MODULE *good = PlayMusic("GOOD.XM");
    ASSERT_NE(good, nullptr);
    render(0.3);
    for (const Case &c : cases) {
        write(c.name, c.bytes);
        if (std::string(c.name).rfind("XM", 0) != 0) {
            EXPECT_EQ(LoadSonido(c.name), nullptr) << c.name;
        }
        EXPECT_EQ(PlayMusic(c.name), nullptr) << c.name;
        EXPECT_EQ(INIT_CHANEL, 6) << c.name;
    }
    EXPECT_EQ(LoadSonido("MISSING.WAV"), nullptr);
    EXPECT_EQ(PlayMusic("MISSING.XM"), nullptr);
    EXPECT_EQ(LoadSonido(nullptr), nullptr);
    ActualizaSonido();
    for (int v = 0; v < 6; v++) EXPECT_TRUE(VozSonando(v)) << v;

    // Null samples and voices of 30 or more are ignored.
    write("FX.WAV", wav);
    SAMPLE *fx = LoadSonido("FX.WAV");
    ASSERT_NE(fx, nullptr);
    PlaySonido(nullptr, 7);
    PlaySonido(fx, 30);
    PlaySonido(fx, 255);
    for (int v = 0; v < 30; v++) EXPECT_EQ(ReproduccionesVoz(v), 0u) << v;
    FreeSonido(nullptr);
    FreeSonido(fx);
    render(0.5);
    StopMusic(good);
}

// Freeing a sample while it plays stops its voice instead of mixing freed memory.
TEST_F(SoundTest, FreeingAPlayingSampleStopsIt) {
    Scratch s("free");
    write("FX.WAV", burst_wav(22000, 11000));
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    SAMPLE *fx = LoadSonido("FX.WAV");
    PlaySonido(fx, 3);
    render(0.3);
    EXPECT_TRUE(VozSonando(3));
    FreeSonido(fx);
    EXPECT_FALSE(VozSonando(3));
    render(0.5);
}

// Without sound every call is a no-op, and a volume set is kept for the options file.
TEST_F(SoundTest, SoundOffMakesEveryCallANoOp) {
    Scratch s("off");
    held_chord(2).save("M.XM");
    write("FX.WAV", burst_wav(1000, 11000));
    EXPECT_EQ(InitSound(0), 0);
    EXPECT_EQ(SONIDO, 0);
    EXPECT_EQ(PlayMusic("M.XM"), nullptr);
    EXPECT_EQ(INIT_CHANEL, 0);
    EXPECT_EQ(LoadSonido("FX.WAV"), nullptr);
    EXPECT_EQ(StopMusic(nullptr), nullptr);
    PlaySonido(nullptr, 0);
    ActualizaSonido();
    CambiaVolumenSonido(40);
    CambiaVolumenMusica(120);
    EXPECT_EQ(VOLUMEN_SONIDO, 40);
    EXPECT_EQ(VOLUMEN_MUSICA, 120);
    CloseSound();
    CloseSound();
}

// With SDL's stand-in output and no sound server the game falls back to silence
// at once. The game calls InitSound with SONIDO holding the wish: it must not
// survive a start that found no output.
TEST_F(SoundTest, NoSoundCardFallsBackToSilence) {
    setenv("PULSE_SERVER", "unix:/nonexistent/zoltam-test", 1);
    SONIDO = 1;
    uint8_t on = InitSound(SONIDO);
    unsetenv("PULSE_SERVER");
    if (on) GTEST_SKIP() << "this machine has a working sound output";
    EXPECT_EQ(SONIDO, 0);
    Scratch s("nocard");
    held_chord(2).save("M.XM");
    write("FX.WAV", burst_wav(1000, 11000));
    EXPECT_EQ(PlayMusic("M.XM"), nullptr);
    EXPECT_EQ(LoadSonido("FX.WAV"), nullptr);
    ActualizaSonido();
}

} // namespace

namespace {

// Leaving the program by GERROR or by F12 closes the output: the disk writer's
// file is finished with its true length.
TEST(SoundExit, FatalErrorAndF12CloseTheOutput) {
    struct Case {
        const char *tag;
        void (*leave)();
        int status;
    } cases[] = {{"gerror", [] { GERROR("Error de prueba."); }, 1},
                 {"f12", [] { plat::exit_program(255); }, 255}};
    for (const Case &c : cases) {
        Scratch s(std::string("exit_") + c.tag);
        EXPECT_EXIT(
            {
                InitSoundFichero("mix.wav");
                render(0.5);
                c.leave();
            },
            ::testing::ExitedWithCode(c.status), "")
            << c.tag;
        EXPECT_EQ(read_mix("mix.wav").frames(), steps_for(0.5) * kFramesPerUpdate) << c.tag;
    }
}

} // namespace
