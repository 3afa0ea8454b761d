// Mixing cost: CPU time spent per second of 44 100 Hz stereo output while an
// 8-channel module and 8 effects play. `audio_s_per_cpu_s` is how many seconds of
// sound one second of CPU mixes; the share of one core is its inverse.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "lib/wavsynth.h"
#include "lib/xmwrite.h"
#include "runtime/sound.h"

namespace {

namespace fs = std::filesystem;

// A busy stage theme: drums, bass, arpeggio and pads on 8 channels.
xm::Module busy_theme() {
    xm::Module m("bench", 8, 6, 140);
    int kick = m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
    int snare = m.add_instrument(xm::drum("snare", wavsynth::Drum::Snare));
    int hat = m.add_instrument(xm::drum("hat", wavsynth::Drum::HiHat));
    int bass =
        m.add_instrument(xm::tone("bass", wavsynth::Wave::Saw, {.decay = 0.2, .sustain = 0.5}));
    int lead = m.add_instrument(xm::tone("lead", wavsynth::Wave::Square, {.attack = 0.01}));
    int pad = m.add_instrument(xm::tone("pad", wavsynth::Wave::Triangle, {.attack = 0.3}));
    xm::Pattern &p = m.pattern(m.add_pattern(64));
    for (int r = 0; r < 64; r += 8) p.note(r, 0, "C-3", kick);
    for (int r = 4; r < 64; r += 8) p.note(r, 1, "C-4", snare);
    for (int r = 0; r < 64; r += 2) p.note(r, 2, "C-5", hat, 24);
    p.sequence(3, 0, 4, "C-2 C-2 G-2 C-2 A#1 A#1 F-2 G-2 C-2 C-2 G-2 C-2 D#2 D#2 F-2 G-2", bass);
    p.sequence(4, 0, 2,
               "C-5 D#5 G-5 C-6 G-5 D#5 C-5 D#5 G-5 C-6 G-5 D#5 A#4 D-5 F-5 A#5 F-5 D-5 A#4 D-5 "
               "F-5 A#5 F-5 D-5 C-5 D#5 G-5 C-6 G-5 D#5 C-5 D#5",
               lead, 40);
    p.sequence(5, 0, 32, "C-4 A#3", pad, 30);
    p.sequence(6, 0, 32, "D#4 D-4", pad, 30);
    p.sequence(7, 0, 32, "G-4 F-4", pad, 30);
    m.set_order({0});
    return m;
}

void BM_MixModuleAndEightEffects(benchmark::State &state) {
    fs::path dir = fs::temp_directory_path() / "zoltam_bench_sound";
    fs::create_directories(dir);
    std::string song = (dir / "THEME.XM").string();
    busy_theme().save(song);
    wavsynth::Buffer fx[8] = {wavsynth::laser(11000),
                              wavsynth::explosion(11000),
                              wavsynth::click(11000),
                              wavsynth::thunder(11000),
                              wavsynth::rain(11000),
                              wavsynth::laser(11000, 900, 200),
                              wavsynth::explosion(11000, 1.2, 3),
                              wavsynth::drum(wavsynth::Drum::Clap, 11000)};
    // The disk writer only writes regular files; a bounded run keeps the file small.
    std::string out = (dir / "mix.wav").string();
    if (InitSoundFichero(out.c_str()) != 1) {
        state.SkipWithError("the disk writer did not start");
        return;
    }
    MODULE *m = PlayMusic(song.c_str());
    SAMPLE *samples[8];
    for (int i = 0; i < 8; i++) {
        std::string name = (dir / ("FX" + std::to_string(i) + ".WAV")).string();
        wavsynth::write_wav(name, fx[i], 11000, 8);
        samples[i] = LoadSonido(name.c_str());
    }
    double audio_seconds = 0;
    for (auto _ : state) {
        // Keep all eight effects sounding.
        for (int i = 0; i < 8; i++)
            if (!VozSonando(INIT_CHANEL + i))
                PlaySonido(samples[i], static_cast<uint8_t>(INIT_CHANEL + i));
        ActualizaSonido();
        audio_seconds += 16384.0 / 44100.0; // what the disk writer mixes per step
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(audio_seconds, benchmark::Counter::kIsRate);
    for (SAMPLE *s : samples) FreeSonido(s);
    StopMusic(m);
    CloseSound();
    fs::remove_all(dir);
}
BENCHMARK(BM_MixModuleAndEightEffects)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace
