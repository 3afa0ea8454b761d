#include "gen_sound.h"

#include "art_canvas.h"
#include "lib/wavsynth.h"
#include "lib/xmwrite.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const int kRate = 11000; // the rate the game plays effects at

std::string note_name(int midi) {
    static const char *n[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                "F#", "G-", "G#", "A-", "A#", "B-"};
    int oct = midi / 12 - 1;
    oct = std::clamp(oct, 0, 7);
    return std::string(n[midi % 12]) + char('0' + oct);
}

// A theme: key, scale, chord progression, tempo and instrument colours.
struct Theme {
    const char *name;
    int root; // MIDI note of the key's tonic (octave 4)
    bool minor;
    int prog[8]; // chord roots as scale degrees, two bars each... one bar each
    int speed, bpm;
    wavsynth::Wave lead, pad;
    double lead_duty;
    uint32_t seed;
    int drive; // 0 calm, 1 steady, 2 driving
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int degree(const Theme &t, int d) {
    const int *sc = t.minor ? kMinor : kMajor;
    int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int idx = d - oct * 7;
    return t.root + oct * 12 + sc[idx];
}

// Writes one pattern: section 0 intro (bass and drums), 1 and 2 two melodies,
// 3 a breakdown with arpeggios.
void fill(xm::Pattern &p, const Theme &t, int section, int ins_lead, int ins_arp, int ins_bass,
          int ins_kick, int ins_snare, int ins_hat, art::Rng &rng) {
    for (int bar = 0; bar < 4; bar++) {
        int chord = t.prog[(bar + (section == 2 ? 4 : 0)) % 8];
        int r0 = bar * 16;
        // Bass: root on the beats, fifth on the off-beats when driving.
        for (int b = 0; b < 4; b++) {
            int n = degree(t, chord) - 24;
            if (t.drive >= 1 && b % 2 == 1) n = degree(t, chord + 4) - 24;
            p.note(r0 + b * 4, 2, note_name(n), ins_bass, 48);
            if (t.drive == 2) p.note(r0 + b * 4 + 2, 2, note_name(n + 12), ins_bass, 36);
        }
        // Drums.
        if (section != 3 || bar >= 2) {
            for (int b = 0; b < 4; b++) {
                if (b % 2 == 0 || t.drive == 2) p.note(r0 + b * 4, 3, "C-4", ins_kick, 56);
                if (b % 2 == 1) p.note(r0 + b * 4, 4, "C-4", ins_snare, t.drive ? 48 : 30);
                for (int h = 0; h < (t.drive ? 2 : 1); h++)
                    p.note(r0 + b * 4 + h * 2, 5, "C-4", ins_hat, h ? 18 : 28);
            }
            if (bar == 3 && t.drive) p.note(r0 + 14, 4, "C-4", ins_snare, 40);
        }
        // Arpeggio over the chord (pads in calm themes).
        if (section >= 1) {
            int step = t.drive == 0 ? 4 : 2;
            for (int k = 0; k < 16; k += step) {
                int tone = chord + (k / step) % 3 * 2;
                p.note(r0 + k, 1, note_name(degree(t, tone)), ins_arp, section == 3 ? 40 : 24);
            }
        }
        // Melody: chord tones on strong beats, steps between, rests now and then.
        if (section == 1 || section == 2) {
            int cur = chord + 7;
            for (int k = 0; k < 16;) {
                int len = (rng.range(0, 3) == 0) ? 4 : (rng.range(0, 1) ? 2 : 6);
                if (k + len > 16) len = 16 - k;
                if (k % 4 == 0) {
                    int choices[3] = {chord + 7, chord + 9, chord + 11};
                    cur = choices[rng.range(0, 2)];
                } else
                    cur += rng.range(-2, 2);
                if (rng.range(0, 9) < 8)
                    p.note(r0 + k, 0, note_name(degree(t, cur) + (section == 2 ? 12 : 0)), ins_lead,
                           44);
                else
                    p.off(r0 + k, 0);
                k += len;
            }
        }
    }
}

std::vector<uint8_t> compose(const Theme &t, double min_seconds) {
    xm::Module m(t.name, 6, t.speed, t.bpm);
    int lead = m.add_instrument(
        xm::tone("lead", t.lead, {.attack = 0.01, .decay = 0.25, .sustain = 0.55, .release = 0.15},
                 48, t.lead_duty));
    int arp = m.add_instrument(xm::tone(
        "arp", t.pad, {.attack = 0.005, .decay = 0.15, .sustain = 0.3, .release = 0.1}, 40));
    int bass = m.add_instrument(
        xm::tone("bass", wavsynth::Wave::Saw,
                 {.attack = 0.005, .decay = 0.2, .sustain = 0.5, .release = 0.05}, 50));
    int kick = m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
    int snare = m.add_instrument(xm::drum("snare", wavsynth::Drum::Snare, 48));
    int hat = m.add_instrument(xm::drum("hat", wavsynth::Drum::HiHat, 40));
    art::Rng rng(t.seed);
    int pats[4];
    for (int s = 0; s < 4; s++) {
        pats[s] = m.add_pattern(64);
        fill(m.pattern(pats[s]), t, s, lead, arp, bass, kick, snare, hat, rng);
    }
    // A second pair of melodies so the tune does not repeat too soon.
    int extra1 = m.add_pattern(64), extra2 = m.add_pattern(64);
    fill(m.pattern(extra1), t, 1, lead, arp, bass, kick, snare, hat, rng);
    fill(m.pattern(extra2), t, 2, lead, arp, bass, kick, snare, hat, rng);
    double pattern_s = 64.0 * t.speed * 2.5 / t.bpm;
    std::vector<int> order = {pats[0], pats[1], pats[2], extra1, pats[3], extra2, pats[1], pats[2]};
    const std::vector<int> loop = {extra1, extra2, pats[3], pats[1], pats[2]};
    size_t k = 0;
    while (order.size() * pattern_s < min_seconds) order.push_back(loop[k++ % loop.size()]);
    m.set_order(order);
    m.set_restart(1);
    return m.bytes();
}

const Theme kMenu{"Zoltamires menu",
                  57,
                  true,
                  {0, 5, 3, 4, 0, 5, 6, 4},
                  6,
                  118,
                  wavsynth::Wave::Square,
                  wavsynth::Wave::Triangle,
                  0.25,
                  11,
                  1};
const Theme kPresenta{"Zoltamires intro",
                      50,
                      true,
                      {0, 3, 5, 4, 0, 3, 1, 4},
                      7,
                      110,
                      wavsynth::Wave::Saw,
                      wavsynth::Wave::Sine,
                      0.5,
                      23,
                      0};
const Theme kStages[9] = {
    {"Campos",
     60,
     false,
     {0, 4, 5, 3, 0, 4, 3, 4},
     6,
     132,
     wavsynth::Wave::Square,
     wavsynth::Wave::Triangle,
     0.5,
     101,
     1},
    {"Costa",
     62,
     false,
     {0, 3, 4, 0, 5, 3, 1, 4},
     6,
     126,
     wavsynth::Wave::Triangle,
     wavsynth::Wave::Square,
     0.25,
     102,
     1},
    {"Desierto",
     52,
     true,
     {0, 1, 0, 6, 0, 1, 3, 4},
     6,
     120,
     wavsynth::Wave::Saw,
     wavsynth::Wave::Triangle,
     0.5,
     103,
     1},
    {"Ciudad",
     55,
     true,
     {0, 5, 2, 6, 0, 5, 3, 4},
     5,
     128,
     wavsynth::Wave::Square,
     wavsynth::Wave::Saw,
     0.125,
     104,
     2},
    {"Nieve",
     64,
     false,
     {0, 5, 3, 4, 0, 2, 3, 4},
     7,
     112,
     wavsynth::Wave::Sine,
     wavsynth::Wave::Triangle,
     0.5,
     105,
     0},
    {"Volcan",
     50,
     true,
     {0, 6, 5, 4, 0, 6, 5, 6},
     5,
     140,
     wavsynth::Wave::Saw,
     wavsynth::Wave::Square,
     0.5,
     106,
     2},
    {"Base",
     57,
     true,
     {0, 0, 5, 6, 0, 0, 3, 4},
     5,
     136,
     wavsynth::Wave::Square,
     wavsynth::Wave::Square,
     0.33,
     107,
     2},
    {"Espacio",
     59,
     true,
     {0, 5, 3, 6, 0, 5, 1, 4},
     7,
     104,
     wavsynth::Wave::Triangle,
     wavsynth::Wave::Sine,
     0.5,
     108,
     0},
    {"Colmena",
     53,
     true,
     {0, 1, 5, 4, 0, 1, 6, 4},
     5,
     144,
     wavsynth::Wave::Saw,
     wavsynth::Wave::Square,
     0.2,
     109,
     2},
};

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
    t.env.release = s * 0.6;
    t.lowpass = lowpass;
    return wavsynth::render(t, kRate);
}

} // namespace

void write_music(Out &o) {
    plain_bytes(o, ".\\MUSIC\\menu.xm", compose(kMenu, 70));
    plain_bytes(o, ".\\MUSIC\\presenta.xm", compose(kPresenta, 70));
    for (int i = 0; i < 9; i++)
        plain_bytes(o, ".\\MUSIC\\fase" + std::to_string(i + 1) + ".xm", compose(kStages[i], 80));
}

void write_effects(Out &o) {
    using wavsynth::Wave;
    plain_bytes(o, ".\\WAV\\EXPLO1.WAV", wav(wavsynth::explosion(kRate, 0.45, 3)));
    plain_bytes(o, ".\\WAV\\EXPLO2.WAV", wav(wavsynth::explosion(kRate, 0.8, 5)));
    {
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
        double f[3] = {523.25, 659.25, 783.99};
        for (int k = 0; k < 3; k++)
            wavsynth::mix(b, tone(Wave::Triangle, f[k], 0, 0.35, 0.7), k * 0.15, kRate);
        wavsynth::normalize(b, 0.8);
        plain_bytes(o, "test.wav", wav(b));
    }
}

} // namespace gen
