/*
 * Synthesizes each sound effect of the data set with wavsynth and hands it, as WAV bytes, to
 * plain_bytes under the path the game loads it by. Most effects come from a single generator call.
 * The heavier ones are built by mixing a second tone into a buffer, and several of those normalize
 * the sum before it is encoded. tone() gives its sounds the shared rate and a release that spans
 * the later part of their length.
 */
#include "gen_sound.h"

#include "lib/wavsynth.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Both the renderers and the WAV encoder use this value, so each buffer is written at the rate it
// was rendered at.
const int kRate = 11000; // the rate the game plays effects at

std::vector<uint8_t> wav(const wavsynth::Buffer &b) {
    return wavsynth::wav_bytes(b, kRate, 8);
}

wavsynth::Buffer tone(wavsynth::Wave w, double f0, double f1, double s, double vol = 0.8,
                      double lowpass = 0) {
    wavsynth::Tone t;
    t.wave = w;
    t.freq = f0;
    t.freq_end = f1;
    t.seconds = s;
    t.volume = vol;
    // The release lasts 60% of the tone's length, so a 0.5 s tone gets a 0.3 s release.
    t.env.release = s * 0.6;
    t.lowpass = lowpass;
    return wavsynth::render(t, kRate);
}

} // namespace

void write_effects(Out &o) {
    using wavsynth::Wave;
    plain_bytes(o, ".\\WAV\\EXPLO1.WAV", wav(wavsynth::explosion(kRate, 0.45, 3)));
    plain_bytes(o, ".\\WAV\\EXPLO2.WAV", wav(wavsynth::explosion(kRate, 0.8, 5)));
    {
        // A low sine falling from 90 to 30 over 1.2 s is mixed in from the start. Because
        // normalize comes after the mix, the two layers are rescaled together.
        wavsynth::Buffer b = wavsynth::explosion(kRate, 1.4, 9);
        wavsynth::mix(b, tone(Wave::Sine, 90, 30, 1.2, 0.9), 0, kRate);
        wavsynth::normalize(b);
        plain_bytes(o, ".\\WAV\\EXPLO3.WAV", wav(b));
    }
    plain_bytes(o, ".\\WAV\\SILENCIO.WAV", wav(wavsynth::silence(0.02, kRate)));
    plain_bytes(o, ".\\WAV\\IMPACTO.WAV", wav(tone(Wave::Noise, 3000, 800, 0.07, 0.5, 2500)));
    plain_bytes(o, ".\\WAV\\DISPARO1.WAV", wav(wavsynth::laser(kRate, 1600, 500, 0.09)));
    plain_bytes(o, ".\\WAV\\DISPARO2.WAV", wav(wavsynth::laser(kRate, 2400, 900, 0.1)));
    plain_bytes(o, ".\\WAV\\DISPARO3.WAV", wav(tone(Wave::Square, 700, 250, 0.12, 0.45)));
    plain_bytes(o, ".\\WAV\\LASER.WAV", wav(wavsynth::laser(kRate, 3000, 200, 0.35)));
    {
        wavsynth::Buffer b = tone(Wave::Noise, 400, 2000, 0.5, 0.7, 1800);
        wavsynth::mix(b, tone(Wave::Saw, 120, 300, 0.5, 0.3), 0, kRate);
        wavsynth::normalize(b, 0.8);
        plain_bytes(o, ".\\WAV\\MISIL1.WAV", wav(b));
    }
    {
        wavsynth::Buffer b = tone(Wave::Sine, 300, 900, 0.4, 0.7);
        // The second sine runs at 1.5 times the first's frequencies (450 to 1350 against 300 to
        // 900) and is mixed in at offset 0.02. This buffer is encoded without normalizing.
        wavsynth::mix(b, tone(Wave::Sine, 450, 1350, 0.4, 0.3), 0.02, kRate);
        plain_bytes(o, ".\\WAV\\BOLA.WAV", wav(b));
    }
    plain_bytes(o, ".\\WAV\\BARRIDO.WAV", wav(tone(Wave::Saw, 200, 1600, 0.45, 0.6, 3000)));
    {
        wavsynth::Buffer b = wavsynth::explosion(kRate, 2.0, 17);
        wavsynth::mix(b, tone(Wave::Sine, 60, 25, 1.8, 1.0), 0, kRate);
        wavsynth::normalize(b);
        plain_bytes(o, ".\\WAV\\BOMBA.WAV", wav(b));
    }
    plain_bytes(o, ".\\WAV\\MENUS.WAV", wav(wavsynth::click(kRate)));
    plain_bytes(o, ".\\WAV\\Rayo.WAV", wav(wavsynth::thunder(kRate)));
    plain_bytes(o, ".\\WAV\\LLUVIA.WAV", wav(wavsynth::rain(kRate)));
    {
        // The setup program's test: a rising three-note chime.
        wavsynth::Buffer b;
        // The notes start at offsets k*0.15, which are 0, 0.15 and 0.3, and each lasts 0.35 s, so
        // each note is still sounding when the next one begins.
        double f[3] = {523.25, 659.25, 783.99};
        for (int k = 0; k < 3; k++)
            wavsynth::mix(b, tone(Wave::Triangle, f[k], 0, 0.35, 0.7), k * 0.15, kRate);
        wavsynth::normalize(b, 0.8);
        plain_bytes(o, "test.wav", wav(b));
    }
}

} // namespace gen
