// The clock tick's weather and mixing, with the tick run by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "game/globales.h"
#include "game/lluvia.h"
#include "runtime/reloj.h"
#include "runtime/sound.h"
#include "sound/audio.h"

using namespace sndtest;

namespace {

constexpr int kThunder = 11, kRain = 12;

// Silent driver with SONIDO set, so effects are started and counted per voice.
struct ClockTest : ::testing::Test {
    Scratch scratch{"clock"};
    void SetUp() override {
        write("RAYO.WAV", burst_wav(500, 11000));
        write("LLUVIA.WAV", burst_wav(500, 11000));
        ASSERT_EQ(InitSoundFichero(nullptr), 1);
        Lluvia.SonidoRayo = LoadSonido("RAYO.WAV");
        Lluvia.SonidoLluvia = LoadSonido("LLUVIA.WAV");
        ASSERT_NE(Lluvia.SonidoRayo, nullptr);
        ASSERT_NE(Lluvia.SonidoLluvia, nullptr);
        Lluvia.Rayo = 0;
        Lluvia.Activa = 1;
        ESTA_JUGANDO = 1;
        ClimaReloj = ClimaLluvia; // as InitLluvia installs it
    }
    void TearDown() override {
        FreeSonido(Lluvia.SonidoRayo);
        FreeSonido(Lluvia.SonidoLluvia);
        Lluvia.SonidoRayo = Lluvia.SonidoLluvia = nullptr;
        ESTA_JUGANDO = 0;
        Lluvia.Rayo = 0;
        ClimaReloj = nullptr;
        CloseSound();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; i++) New_Clock_Int();
    }
};

TEST_F(ClockTest, NoWeatherOutsideAStage) {
    ESTA_JUGANDO = 0;
    ticks(3000);
    EXPECT_EQ(Lluvia.Rayo, 0);
    EXPECT_EQ(ReproduccionesVoz(kThunder), 0u);
    EXPECT_EQ(ReproduccionesVoz(kRain), 0u);
}

// The rain sample starts every 51 ticks while the rain is on; with it off the
// count goes on but nothing plays.
TEST_F(ClockTest, RainRestartsEvery51TicksWhileActive) {
    std::vector<int> starts;
    for (int t = 0; t < 400; t++) {
        uint32_t before = ReproduccionesVoz(kRain);
        New_Clock_Int();
        if (ReproduccionesVoz(kRain) != before) starts.push_back(t);
    }
    ASSERT_GE(starts.size(), 7u);
    for (size_t i = 1; i < starts.size(); i++) EXPECT_EQ(starts[i] - starts[i - 1], 51);

    Lluvia.Activa = 0;
    Lluvia.Rayo = 0;
    uint32_t rain = ReproduccionesVoz(kRain);
    ticks(3000);
    EXPECT_EQ(ReproduccionesVoz(kRain), rain);
    EXPECT_EQ(Lluvia.Rayo, 0);

    // Switched back on, the rhythm continues from the running count.
    Lluvia.Activa = 1;
    int next = -1;
    for (int t = 0; t < 51 && next < 0; t++) {
        New_Clock_Int();
        if (ReproduccionesVoz(kRain) != rain) next = t;
    }
    EXPECT_EQ((400 + 3000 + next - starts.back()) % 51, 0);
}

// A flash starts now and then during a rainy stage, never while one is in progress,
// and its thunder plays once per flash.
TEST_F(ClockTest, NoSecondFlashWhileOneIsInProgress) {
    int t = 0;
    while (Lluvia.Rayo == 0 && t < 20000) {
        New_Clock_Int();
        t++;
    }
    ASSERT_EQ(Lluvia.Rayo, 1) << "no flash in " << t << " ticks";
    EXPECT_EQ(ReproduccionesVoz(kThunder), 1u);

    ticks(3000);
    EXPECT_EQ(Lluvia.Rayo, 1);
    EXPECT_EQ(ReproduccionesVoz(kThunder), 1u);
    Lluvia.Rayo = 3; // the rain code advancing the flash
    ticks(3000);
    EXPECT_EQ(Lluvia.Rayo, 3);
    EXPECT_EQ(ReproduccionesVoz(kThunder), 1u);

    // Flash over: about one tick in 600 starts the next.
    Lluvia.Rayo = 0;
    int flashes = 0;
    for (int i = 0; i < 12000; i++) {
        New_Clock_Int();
        if (Lluvia.Rayo) {
            flashes++;
            Lluvia.Rayo = 0;
        }
    }
    EXPECT_GT(flashes, 5);
    EXPECT_LT(flashes, 40);
    EXPECT_EQ(ReproduccionesVoz(kThunder), 1u + static_cast<uint32_t>(flashes));
}

// The tick's chances come from a generator of its own: however many ticks fall
// between two frames, the main loop's random numbers stay the same.
TEST_F(ClockTest, TicksLeaveTheMainLoopsRandomNumbersAlone) {
    std::srand(5);
    int a = std::rand(), b = std::rand();
    std::srand(5);
    ticks(5000);
    EXPECT_EQ(std::rand(), a);
    EXPECT_EQ(std::rand(), b);
}

TEST_F(ClockTest, NoFlashWithoutRain) {
    Lluvia.Activa = 0;
    ticks(6000);
    EXPECT_EQ(Lluvia.Rayo, 0);
    EXPECT_EQ(ReproduccionesVoz(kThunder), 0u);
}

// Thunder and rain follow the music's channels.
TEST_F(ClockTest, WeatherVoicesSitAboveTheMusic) {
    held_chord(6).save("M.XM");
    MODULE *m = PlayMusic("M.XM");
    ASSERT_NE(m, nullptr);
    ticks(51);
    EXPECT_EQ(ReproduccionesVoz(6 + kRain), 1u);
    EXPECT_EQ(ReproduccionesVoz(kRain), 0u);
    StopMusic(m);
}

// Installed, the tick runs on its own thread and mixes even outside a stage.
TEST(Clock, InstalledTickMixesSound) {
    Scratch s("clock_thread");
    ESTA_JUGANDO = 0;
    ASSERT_EQ(InitSoundFichero("mix.wav"), 1);
    InitClock();
    EXPECT_NE(Old_Clock_Isr, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    CloseClock();
    CloseSound();
    Mix mix = read_mix("mix.wav");
    EXPECT_GE(mix.frames(), 3 * kFramesPerUpdate);
    EXPECT_EQ(mix.frames() % kFramesPerUpdate, 0u);
}

} // namespace
