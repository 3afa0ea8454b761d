// The eleven tunes. Each has its own key, mode, metre, groove, form and four
// instruments of its own (lead, counter line, pad, bass); the drums are shared.
// A form is a string of sections: I intro, A and B themes with their variants
// a and b, C a break without drums, D a drum break, E a turnaround.
//
// A stage tune has two parts in one module. The stage part plays first and, at
// its end, jumps back to its restart point. The fight section follows it in the
// song, faster, from F and G (the A and B themes driven harder) and their
// variants f and g; the module's restart position is its start, so the sound
// layer moves there when a mothership comes into view and it loops on its own.
#include "gen_sound.h"

#include "art_canvas.h"
#include "lib/wavsynth.h"
#include "lib/xmwrite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// MIDI numbering (60 = C-4), folded by octaves into the tracker's C-0..B-7.
std::string note_name(int midi) {
    static const char *n[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                "F#", "G-", "G#", "A-", "A#", "B-"};
    while (midi < 12) midi += 12;
    while (midi > 107) midi -= 12;
    return std::string(n[midi % 12]) + char('0' + midi / 12 - 1);
}

// ---- Timbres ---------------------------------------------------------------

enum class Kind {
    Pulse,   // a: duty
    Saw,     // harmonic h at 1 / h^a
    Odd,     // odd harmonics at 1 / h^a, even ones at b times that
    Organ,   // harmonics 1..8 at `bars`
    FM,      // sine modulated by a sine at integer ratio a, index b
    Formant, // 1 / h, with a resonance around harmonic a, b wide
    Sync,    // a saw restarted every period, running a times as fast
};

struct Timbre {
    Kind kind;
    double a = 1, b = 0;
    std::array<double, 8> bars{};
};

wavsynth::Partials partials(const Timbre &t) {
    constexpr int kCount = 120;
    constexpr int kFine = 4096;
    wavsynth::Partials p;
    auto fill = [&](auto amp) {
        for (int h = 1; h <= kCount; h++) {
            p.amp.push_back(amp(h));
            p.phase.push_back(0.0);
        }
    };
    wavsynth::Buffer period(kFine);
    switch (t.kind) {
    case Kind::Pulse:
        return wavsynth::partials(wavsynth::Wave::Square, kCount, t.a);
    case Kind::Saw:
        fill([&](int h) { return 1.0 / std::pow(h, t.a); });
        return p;
    case Kind::Odd:
        fill([&](int h) { return (h % 2 ? 1.0 : t.b) / std::pow(h, t.a); });
        return p;
    case Kind::Organ:
        fill([&](int h) { return h <= 8 ? t.bars[size_t(h - 1)] : 0.0; });
        return p;
    case Kind::Formant:
        fill([&](int h) { return (0.25 + std::exp(-std::pow((h - t.a) / t.b, 2))) / h; });
        return p;
    case Kind::FM:
        for (int i = 0; i < kFine; i++) {
            double x = double(i) / kFine;
            period[size_t(i)] =
                float(std::sin(2 * kPi * x + t.b * std::sin(2 * kPi * std::round(t.a) * x)));
        }
        return wavsynth::partials_of(period, kCount);
    case Kind::Sync:
        for (int i = 0; i < kFine; i++) {
            double y = double(i) / kFine * t.a;
            // Faded towards the restart so the jump does not dominate.
            period[size_t(i)] = float((2 * (y - std::floor(y)) - 1) * (1.0 - double(i) / kFine));
        }
        return wavsynth::partials_of(period, kCount);
    }
    return p;
}

struct Voice {
    Timbre timbre;
    wavsynth::Envelope env;
    uint8_t vibrato = 0; // depth, 0 none
};

// ---- Themes ----------------------------------------------------------------

enum class Groove { Rock, Four, Half, Break, March, Calm, Waltz, Shuffle };

const int kModes[7][7] = {
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 3, 5, 7, 8, 10}, // minor
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 1, 3, 5, 7, 8, 10}, // phrygian
    {0, 2, 4, 5, 7, 9, 10}, // mixolydian
    {0, 2, 3, 5, 7, 8, 11}, // harmonic minor
    {0, 2, 4, 6, 7, 9, 11}, // lydian
};
enum { Major, Minor, Dorian, Phrygian, Mixolydian, Harmonic, Lydian };

enum class Bass { Beats, Eighths, Octaves, Walking, Synco, Long };
enum class Counter { ArpUp, ArpUpDown, Stabs, Harmony, Echo };

struct Theme {
    const char *title;
    const char *file;
    int root; // MIDI tonic, octave 4
    int mode;
    int speed, bpm;
    int grid;                          // rows per bar
    int beat;                          // rows per beat
    std::array<int, 4> prog_a, prog_b; // chord roots as scale degrees, one per bar
    int b_shift;                       // semitones the B section moves the key
    Groove groove_a, groove_b;
    const char *form;
    int restart;       // order position the stage part returns to
    const char *fight; // the fight section's form, empty for a tune without one
    Voice lead, counter, pad, bass;
    Bass bass_style;
    Counter counter_style;
    int density; // 0 sparse, 1 medium, 2 busy melody
    wavsynth::Drum snare;
    uint32_t seed;
    double gain;             // master level of the note volumes
    double fight_gain = 1.0; // the fight section's level against the stage part's
};

struct Drums {
    const char *kick, *snare, *hat;
};

Drums groove(Groove g) {
    switch (g) {
    case Groove::Rock:
        return {"X.......X.x.....", "....X.......X...", "x.x.x.x.x.x.x.x."};
    case Groove::Four:
        return {"X...X...X...X...", "....X.......X...", "..x...x...x...x."};
    case Groove::Half:
        return {"X.........x.....", "........X.......", "x...x...x...x..."};
    case Groove::Break:
        return {"X.....x...X..x..", "....X..x.x..X...", "x.xxx.x.x.xxx.x."};
    case Groove::March:
        return {"X.......X.......", "x.xxX.x.x.xxX.xx", "................"};
    case Groove::Calm:
        return {"X.........X.....", "................", "....x.......x..."};
    case Groove::Waltz:
        return {"X...........", "....x...x...", "x.x.x.x.x.x."};
    case Groove::Shuffle:
        return {"X.....X..x..", "...X.....X..", "x.xx.xx.xx.x"};
    }
    return {"", "", ""};
}

const char *rhythms(int grid, int density, int k) {
    static const char *r16[3][4] = {
        {"X.......X.......", "X.....X.....X...", "X...........X...", "X.......X...X..."},
        {"X...X.X.X.......", "X..X..X...X.X...", "X.X.X...X...X...", "X...X...X.X.X..."},
        {"X.XXX.X.X.XX.X..", "XX.X.XX.X.X.X.X.", "X.X.X.X.XX.X.X..", "X.XX..X.X.XX..X."}};
    static const char *r12[3][4] = {
        {"X.....X.....", "X.......X...", "X.........X.", "X...X......."},
        {"X...X.X.....", "X.X...X...X.", "X..X..X..X..", "X.....X.X.X."},
        {"X.XX.XX.X.X.", "XX.X.XX.XX.X", "X.X.X.X.XXX.", "X.XX.X.XX.X."}};
    return grid == 16 ? r16[density][k & 3] : r12[density][k & 3];
}

// ---- Composition -----------------------------------------------------------

enum Channel { Lead, Counter2, Pad1, Pad2, BassCh, Kick, Snare, Hat, kChannels };

struct Composer {
    const Theme &t;
    xm::Module &m;
    int ins_lead, ins_counter, ins_pad, ins_bass, ins_kick, ins_snare, ins_hat;

    double scale = 1.0; // the level of the section being written

    int vol(int base) const { return std::clamp(int(std::lround(base * t.gain * scale)), 1, 64); }

    int pitch(int degree, int shift) const {
        int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        return t.root + shift + oct * 12 + kModes[t.mode][degree - oct * 7];
    }

    void note(xm::Pattern &p, int row, int ch, int midi, int ins, int volume) {
        if (row < p.rows()) p.note(row, ch, note_name(midi), ins, vol(volume));
    }

    // A melody over four bars: one rhythm for the first bars, a cadence at the end,
    // chord tones on the beats and steps between them.
    std::vector<std::pair<int, int>> melody(int section, const std::array<int, 4> &prog,
                                            int density) {
        art::Rng rng(t.seed * 31 + uint32_t(section));
        std::vector<std::pair<int, int>> out; // (row, degree)
        const char *r1 = rhythms(t.grid, density, rng.range(0, 3));
        const char *r2 = rhythms(t.grid, density, rng.range(0, 3));
        // Steps between notes, never a repeat: the line keeps moving.
        static const int kSteps[6] = {-2, -1, -1, 1, 1, 2};
        std::vector<int> contour(16);
        for (int &c : contour) c = kSteps[rng.range(0, 5)];
        int cur = prog[0] + 7 + 2 * rng.range(0, 2);
        for (int bar = 0; bar < 4; bar++) {
            const char *r = bar == 2 ? r2 : r1;
            int chord = prog[size_t(bar)];
            int k = 0;
            for (int i = 0; i < t.grid; i++) {
                if (r[i] != 'X') continue;
                if (bar == 3 && i >= t.grid / 2) break; // cadence: hold the last note
                int step = contour[size_t((k + bar * 3) % 16)];
                // Bars 1-2 climb, bars 3-4 come down.
                if ((bar < 2 && cur >= 13) || (bar >= 2 && cur <= 6)) step = -step;
                if ((bar < 2) != (step > 0) && rng.range(0, 2) == 0) step = -step;
                int want = std::clamp(cur + step, 4, 15);
                if (i % t.beat == 0) {
                    // The chord tone nearest to where the line is heading.
                    int best = want, dist = 99;
                    for (int tone = chord - 7; tone <= chord + 21; tone++) {
                        int d = std::abs(tone - want), off = (tone - chord + 7) % 7;
                        if ((off == 0 || off == 2 || off == 4) && tone != cur && d < dist)
                            best = tone, dist = d;
                    }
                    want = best;
                }
                cur = std::clamp(want, 4, 15);
                out.push_back({bar * t.grid + i, cur});
                k++;
            }
            if (bar == 3) out.push_back({3 * t.grid + t.grid / 2, prog[3] + 7}); // land on the root
        }
        return out;
    }

    void drums(xm::Pattern &p, Groove g, int from_bar, int to_bar, bool kick, bool snare,
               bool hat) {
        Drums d = groove(g);
        for (int bar = from_bar; bar < to_bar; bar++) {
            for (int i = 0; i < t.grid; i++) {
                int row = bar * t.grid + i;
                if (kick && d.kick[i] == 'X') note(p, row, Kick, 60, ins_kick, 60);
                if (kick && d.kick[i] == 'x') note(p, row, Kick, 60, ins_kick, 44);
                if (snare && d.snare[i] == 'X') note(p, row, Snare, 60, ins_snare, 50);
                if (snare && d.snare[i] == 'x') note(p, row, Snare, 60, ins_snare, 30);
                if (hat && d.hat[i] != '.') note(p, row, Hat, 60, ins_hat, i % t.beat ? 18 : 28);
            }
        }
    }

    void fill(xm::Pattern &p) { // a snare run over the second half of the last bar
        int at = 3 * t.grid + t.grid / 2;
        for (int i = 0; i < t.grid / 2; i++)
            if (i % 2 == 0 || i >= t.grid / 4) note(p, at + i, Snare, 60, ins_snare, 24 + i * 4);
    }

    void pads(xm::Pattern &p, const std::array<int, 4> &prog, int shift, int volume) {
        for (int bar = 0; bar < 4; bar++) {
            int d = prog[size_t(bar)];
            note(p, bar * t.grid, Pad1, pitch(d + 2, shift), ins_pad, volume);
            note(p, bar * t.grid, Pad2, pitch(d + 4, shift), ins_pad, volume);
        }
    }

    void bass(xm::Pattern &p, const std::array<int, 4> &prog, int shift, Bass style) {
        for (int bar = 0; bar < 4; bar++) {
            int d = prog[size_t(bar)], next = prog[size_t((bar + 1) % 4)];
            int r = pitch(d, shift) - 24, fifth = pitch(d + 4, shift) - 24;
            int row = bar * t.grid, beats = t.grid / t.beat;
            switch (style) {
            case Bass::Beats:
                for (int b = 0; b < beats; b++) note(p, row + b * t.beat, BassCh, r, ins_bass, 50);
                break;
            case Bass::Eighths:
                for (int i = 0; i < t.grid; i += 2)
                    note(p, row + i, BassCh, i == t.grid - 2 ? r + 12 : r, ins_bass,
                         i % 4 ? 38 : 50);
                break;
            case Bass::Octaves:
                for (int b = 0; b < beats; b++)
                    note(p, row + b * t.beat, BassCh,
                         b % 4 == 1 || b % 4 == 3 ? fifth : r + 12 * (b % 4 == 2), ins_bass, 48);
                break;
            case Bass::Walking:
                for (int b = 0; b < beats; b++) {
                    int target = pitch(next, shift) - 24;
                    int step = b == beats - 1 ? target + (target > r ? -1 : 1)
                                              : pitch(d + b * 2 % 5, shift) - 24;
                    note(p, row + b * t.beat, BassCh, b == 0 ? r : step, ins_bass, 48);
                }
                break;
            case Bass::Synco:
                for (int i = 0; i < t.grid; i++)
                    if ("X..X..X...X.X..."[i % 16] == 'X')
                        note(p, row + i, BassCh,
                             i == 6    ? fifth
                             : i == 12 ? r + 12
                                       : r,
                             ins_bass, 50);
                break;
            case Bass::Long:
                note(p, row, BassCh, r, ins_bass, 54);
                note(p, row + t.grid / 2 + t.grid / 4, BassCh, fifth, ins_bass, 40);
                break;
            }
        }
    }

    void counter(xm::Pattern &p, const std::array<int, 4> &prog, int shift, Counter style,
                 const std::vector<std::pair<int, int>> &tune, int volume) {
        for (int bar = 0; bar < 4; bar++) {
            int d = prog[size_t(bar)], row = bar * t.grid;
            switch (style) {
            case Counter::ArpUp:
            case Counter::ArpUpDown: {
                static const int up[4] = {0, 2, 4, 7}, updown[6] = {0, 2, 4, 7, 4, 2};
                int step = style == Counter::ArpUp ? 2 : 1, n = style == Counter::ArpUp ? 4 : 6;
                const int *seq = style == Counter::ArpUp ? up : updown;
                for (int i = 0, k = 0; i < t.grid; i += step, k++)
                    note(p, row + i, Counter2, pitch(d + seq[k % n], shift), ins_counter,
                         volume - (k % n ? 6 : 0));
                break;
            }
            case Counter::Stabs:
                for (int i = t.beat / 2 + (t.beat == 3); i < t.grid; i += t.beat) {
                    note(p, row + i, Counter2, pitch(d + 2, shift), ins_counter, volume);
                    if (row + i + 1 < p.rows()) p.off(row + i + 1, Counter2);
                }
                break;
            case Counter::Harmony:
            case Counter::Echo:
                break;
            }
        }
        if (style == Counter::Harmony)
            for (auto [row, deg] : tune)
                note(p, row, Counter2, pitch(deg - 2, shift), ins_counter, volume);
        if (style == Counter::Echo)
            for (auto [row, deg] : tune)
                note(p, row + 3, Counter2, pitch(deg, shift), ins_counter, volume - 8);
    }

    void lead(xm::Pattern &p, const std::vector<std::pair<int, int>> &tune, int shift, int up,
              int volume) {
        for (auto [row, deg] : tune) note(p, row, Lead, pitch(deg, shift) + up, ins_lead, volume);
    }

    void section(xm::Pattern &p, char kind, bool fill_out) {
        const bool b = kind == 'B' || kind == 'b';
        const auto &prog = b ? t.prog_b : t.prog_a;
        const int shift = b ? t.b_shift : 0;
        const Groove g = b ? t.groove_b : t.groove_a;
        scale = std::strchr("FfGg", kind) ? t.fight_gain : 1.0;
        switch (kind) {
        case 'I': // intro: pads and bass, the groove comes in on the second half
            pads(p, prog, shift, 30);
            bass(p, prog, shift, Bass::Long);
            if (t.counter_style == Counter::ArpUp || t.counter_style == Counter::ArpUpDown)
                counter(p, prog, shift, t.counter_style, {}, 20);
            drums(p, g, 2, 4, true, false, true);
            break;
        case 'A':
        case 'a':
        case 'B':
        case 'b': {
            bool variant = kind == 'a' || kind == 'b';
            auto tune = melody(b ? 2 : 1, prog, b ? std::max(0, t.density - 1) : t.density);
            int top = 0;
            for (auto [row, deg] : tune) top = std::max(top, deg);
            // The B variant sings an octave up, unless that would turn shrill.
            lead(p, tune, shift, kind == 'b' && top < 12 ? 12 : 0, 44);
            Counter style =
                variant ? (t.counter_style == Counter::Harmony ? Counter::Echo : Counter::Harmony)
                        : t.counter_style;
            counter(p, prog, shift, style, tune, 28);
            pads(p, prog, shift, 20);
            bass(p, prog, shift, t.bass_style);
            drums(p, g, 0, 4, true, true, true);
            if (variant) // busier hats in the variants
                for (int r = 0; r < p.rows(); r += 2)
                    if (p.at(r, Hat).note == 0) note(p, r, Hat, 60, ins_hat, 12);
            break;
        }
        case 'C': { // break: no drums, the counter line and pads carry it
            pads(p, t.prog_b, 0, 34);
            bass(p, t.prog_b, 0, Bass::Long);
            counter(p, t.prog_b, 0,
                    t.counter_style == Counter::ArpUpDown ? Counter::ArpUp : Counter::ArpUpDown, {},
                    30);
            auto slow = melody(3, t.prog_b, 0);
            for (auto &[row, deg] : slow)
                if (row % (2 * t.beat)) deg = -99;
            for (auto [row, deg] : slow)
                if (deg > -99) note(p, row, Lead, pitch(deg, 0), ins_lead, 30);
            drums(p, Groove::Calm, 3, 4, false, false, true);
            break;
        }
        case 'D': { // drum break: drums and bass, the lead answers on bars 2 and 4
            drums(p, t.groove_a, 0, 4, true, true, true);
            bass(p, t.prog_a, 0, t.bass_style == Bass::Long ? Bass::Beats : t.bass_style);
            counter(p, t.prog_a, 0, Counter::Stabs, {}, 24);
            auto call = melody(4, t.prog_a, 2);
            for (auto [row, deg] : call)
                if ((row / t.grid) % 2 == 1) note(p, row, Lead, pitch(deg, 0), ins_lead, 40);
            break;
        }
        case 'E': { // turnaround: long chord tones over a cadence into the restart
            std::array<int, 4> cad = {t.prog_a[0], 3, 4, 4};
            pads(p, cad, 0, 28);
            bass(p, cad, 0, Bass::Beats);
            for (int bar = 0; bar < 4; bar++)
                note(p, bar * t.grid, Lead, pitch(cad[size_t(bar)] + 7 + (bar == 3 ? 4 : 2), 0),
                     ins_lead, 40);
            drums(p, Groove::Half, 0, 4, true, true, true);
            break;
        }
        case 'F':
        case 'f':
        case 'G':
        case 'g': { // fight: a busy lead over driving bass and drums, no pads
            const bool second = kind == 'G' || kind == 'g', variant = kind == 'f' || kind == 'g';
            const auto &fprog = second ? t.prog_b : t.prog_a;
            const int fshift = second ? t.b_shift : 0;
            auto tune = melody(second ? 6 : 5, fprog, 2);
            int top = 0;
            for (auto [row, deg] : tune) top = std::max(top, deg);
            lead(p, tune, fshift, variant && top < 12 ? 12 : 0, 36);
            counter(p, fprog, fshift,
                    variant  ? Counter::Harmony
                    : second ? Counter::Stabs
                             : Counter::ArpUp,
                    tune, 22);
            bass(p, fprog, fshift, second ? Bass::Synco : Bass::Eighths);
            Groove fg = t.grid == 16 ? (second ? Groove::Rock : Groove::Break)
                                     : (second ? Groove::Waltz : Groove::Shuffle);
            drums(p, fg, 0, 4, true, true, true);
            for (int bar : {0, 2}) note(p, bar * t.grid, Snare, 60, ins_snare, 60); // accents
            if (variant)
                for (int r = 0; r < p.rows(); r += 2)
                    if (p.at(r, Hat).note == 0) note(p, r, Hat, 60, ins_hat, 12);
            break;
        }
        default:
            throw std::logic_error(std::string("music: no section ") + kind);
        }
        if (fill_out) fill(p);
    }
};

xm::Instrument instrument(const std::string &name, const Voice &v, uint8_t volume) {
    xm::Instrument ins = xm::tone(name, partials(v.timbre), v.env, volume);
    if (v.vibrato) {
        ins.vibrato_depth = v.vibrato;
        ins.vibrato_rate = 10;
        ins.vibrato_sweep = 24;
    }
    return ins;
}

std::vector<uint8_t> compose(const Theme &t, double min_seconds) {
    xm::Module m(t.title, kChannels, t.speed, t.bpm);
    std::string tag = std::string(t.file).substr(0, 5);
    Composer c{t,
               m,
               m.add_instrument(instrument(tag + " lead", t.lead, 64)),
               m.add_instrument(instrument(tag + " counter", t.counter, 64)),
               m.add_instrument(instrument(tag + " pad", t.pad, 64)),
               m.add_instrument(instrument(tag + " bass", t.bass, 64)),
               m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick)),
               m.add_instrument(xm::drum("snare", t.snare)),
               m.add_instrument(xm::drum("hat", wavsynth::Drum::HiHat))};
    std::map<std::string, int> made; // a section, whether it ends in a fill, and its part
    std::vector<int> order;
    // Sections [from, to) of a form, each ending in a fill when the next one
    // differs (the last one wraps to the form's first).
    auto part = [&](const std::string &form, size_t from, size_t to, const std::string &tag) {
        for (size_t i = from; i < to; i++) {
            char next = form[(i + 1) % form.size()];
            bool fill_out = next != form[i] && !std::strchr("CDE", form[i]);
            std::string key = std::string(1, form[i]) + (fill_out ? "+" : "") + tag;
            if (!made.count(key)) {
                made[key] = m.add_pattern(4 * t.grid);
                c.section(m.pattern(made[key]), form[i], fill_out);
            }
            order.push_back(made[key]);
        }
    };
    const std::string form = t.form, fight = t.fight;
    double pattern_s = 4.0 * t.grid * t.speed * 2.5 / t.bpm;
    if (form.size() * pattern_s < min_seconds)
        throw std::logic_error(std::string("music: ") + t.file + " is too short");
    if (fight.empty()) {
        part(form, 0, form.size(), "");
        m.set_restart(t.restart);
    } else {
        // The stage part's last section is a pattern of its own, ending in the
        // jump back to the stage part's restart point.
        part(form, 0, form.size() - 1, "");
        part(form, form.size() - 1, form.size(), "end");
        xm::Pattern &last = m.pattern(order.back());
        last.effect(last.rows() - 1, Hat, xm::fx::PositionJump, uint8_t(t.restart));
        const size_t fight_at = order.size();
        m.set_restart(int(fight_at));
        part(fight, 0, fight.size(), "fight");
        // The fight runs an eighth faster; its first row sets the tempo, so every
        // pass through it keeps it.
        m.pattern(order[fight_at]).effect(0, Hat, xm::fx::SetSpeed, uint8_t(t.bpm + t.bpm / 8));
    }
    m.set_order(order);
    return m.bytes();
}

using wavsynth::Drum;
using E = wavsynth::Envelope;

const E kPluck{.attack = 0.003, .decay = 0.3, .sustain = 0.35, .release = 0.12};
const E kHeld{.attack = 0.02, .decay = 0.4, .sustain = 0.7, .release = 0.2};
const E kSwell{.attack = 0.25, .decay = 0.5, .sustain = 0.8, .release = 0.5};
const E kKey{.attack = 0.004, .decay = 0.15, .sustain = 0.25, .release = 0.08};
const E kBass{.attack = 0.004, .decay = 0.25, .sustain = 0.55, .release = 0.06};

Timbre organ(std::array<double, 8> bars) {
    return {Kind::Organ, 0, 0, bars};
}

// clang-format off
const Theme kThemes[11] = {
    {"Zoltamires menu", "menu.xm", 57, Dorian, 6, 118, 16, 4, {0, 6, 3, 4}, {5, 3, 0, 4}, 0,
     Groove::Four, Groove::Half, "IAaBbCAaD", 1, "",
     {{Kind::Pulse, 0.30}, kHeld, 3}, {{Kind::Formant, 6, 2.0}, kKey}, {organ({1, 0.5, 0.3, 0, 0.2}), kSwell}, {{Kind::Sync, 1.7}, kBass},
     Bass::Eighths, Counter::ArpUpDown, 1, Drum::Clap, 11, 1.34},
    {"Zoltamires intro", "presenta.xm", 62, Harmonic, 7, 100, 16, 4, {0, 5, 3, 4}, {3, 0, 5, 4}, 0,
     Groove::Half, Groove::March, "ICABaCbE", 2, "",
     {{Kind::FM, 2, 1.5}, kHeld, 4}, {{Kind::Odd, 1.6, 0.1}, kHeld}, {{Kind::Saw, 1.6}, kSwell}, {{Kind::Odd, 2.2, 0.3}, kBass},
     Bass::Long, Counter::Harmony, 0, Drum::Snare, 23, 1.19},
    {"Campos", "fase1.xm", 60, Major, 6, 132, 16, 4, {0, 4, 5, 3}, {3, 4, 0, 4}, 0,
     Groove::Rock, Groove::Rock, "IAaBAbCDAaBbCE", 1, "FfGg",
     {{Kind::Odd, 1.2, 0.2}, kHeld, 2}, {{Kind::Pulse, 0.5}, kKey}, {organ({1, 0.8, 0.5, 0.3, 0, 0.2, 0, 0.1}), kSwell}, {{Kind::Saw, 1.3}, kBass},
     Bass::Octaves, Counter::ArpUp, 1, Drum::Snare, 101, 1.16, 1.035},
    {"Costa", "fase2.xm", 62, Mixolydian, 6, 120, 12, 4, {0, 6, 3, 0}, {3, 4, 5, 6}, 2,
     Groove::Waltz, Groove::Waltz, "IAaBbCAaBbEAaDBbE", 1, "FGfg",
     {{Kind::FM, 1, 0.8}, kHeld, 3}, {{Kind::Formant, 4, 1.5}, kPluck}, {{Kind::Odd, 1.9, 0.5}, kSwell}, {organ({1, 0.6, 0.1, 0.05}), kBass},
     Bass::Long, Counter::Echo, 1, Drum::Snare, 102, 1.3, 1.1},
    {"Desierto", "fase3.xm", 52, Phrygian, 6, 120, 16, 4, {0, 1, 0, 6}, {3, 1, 4, 0}, 0,
     Groove::Break, Groove::Half, "IADAaBCbADAbE", 1, "FfGF",
     {{Kind::Formant, 3, 1.2}, kHeld, 5}, {{Kind::Sync, 2.5}, kKey}, {organ({1, 0, 0.6, 0, 0.4, 0, 0.2}), kSwell}, {{Kind::FM, 1, 1.8}, kBass},
     Bass::Synco, Counter::Stabs, 1, Drum::Clap, 103, 1.34, 1.32},
    {"Ciudad", "fase4.xm", 55, Minor, 5, 128, 16, 4, {0, 5, 2, 6}, {3, 4, 5, 4}, 0,
     Groove::Four, Groove::Break, "IIAaBCDAabAaBbCDA", 2, "FfGg",
     {{Kind::Sync, 2.3}, kHeld, 2}, {{Kind::Pulse, 0.2}, kKey}, {{Kind::Formant, 8, 3}, kSwell}, {{Kind::Pulse, 0.4}, kBass},
     Bass::Eighths, Counter::ArpUpDown, 2, Drum::Clap, 104, 1.3},
    {"Nieve", "fase5.xm", 64, Lydian, 7, 112, 16, 4, {0, 1, 5, 4}, {3, 1, 0, 4}, 0,
     Groove::Calm, Groove::Half, "ICAaBCbAaDE", 2, "FGFg",
     {{Kind::FM, 4, 1.2}, kPluck, 2}, {{Kind::FM, 3, 0.6}, kPluck}, {organ({1, 0.3, 0, 0.1}), kSwell}, {{Kind::Odd, 2.6, 0.0}, kBass},
     Bass::Long, Counter::ArpUp, 0, Drum::Snare, 105, 1.3},
    {"Volcan", "fase6.xm", 50, Harmonic, 5, 140, 16, 4, {0, 5, 6, 4}, {0, 3, 5, 4}, 3,
     Groove::Rock, Groove::Half, "IAaBbDAaCBbEAaDBbE", 1, "FfGgF",
     {{Kind::Saw, 1.0}, kHeld, 3}, {{Kind::Odd, 1.0, 0.6}, kKey}, {{Kind::Sync, 1.4}, kSwell}, {{Kind::Saw, 0.9}, kBass},
     Bass::Eighths, Counter::Harmony, 2, Drum::Snare, 106, 1.38, 1.08},
    {"Base", "fase7.xm", 57, Minor, 6, 112, 12, 3, {0, 3, 4, 0}, {5, 3, 6, 4}, 0,
     Groove::Shuffle, Groove::Shuffle, "IAaBbCAaDBbAaCbE", 1, "FfGg",
     {{Kind::Pulse, 0.125}, kHeld, 2}, {{Kind::Organ, 0, 0, {1, 0.9, 0.7, 0.5, 0.4, 0.3}}, kKey}, {{Kind::Formant, 5, 4}, kSwell}, {{Kind::FM, 2, 1.0}, kBass},
     Bass::Walking, Counter::Stabs, 1, Drum::Snare, 107, 1.3, 1.1},
    {"Espacio", "fase8.xm", 59, Dorian, 7, 104, 16, 4, {0, 3, 6, 4}, {5, 1, 3, 4}, -2,
     Groove::Calm, Groove::Half, "ICABCbaDAE", 2, "FGfG",
     {{Kind::FM, 1, 2.5}, kSwell, 4}, {{Kind::FM, 5, 0.9}, kPluck}, {{Kind::Formant, 10, 5}, kSwell}, {{Kind::Odd, 3.0, 0.2}, kBass},
     Bass::Long, Counter::Echo, 0, Drum::Clap, 108, 1.46, 1.06},
    {"Colmena", "fase9.xm", 53, Minor, 5, 144, 16, 4, {0, 1, 5, 4}, {6, 5, 1, 4}, 1,
     Groove::March, Groove::Break, "IDAaBbDAaBCAaBbCDaA", 1, "FfGgf",
     {{Kind::Odd, 0.9, 0.05}, kHeld, 3}, {{Kind::Sync, 3.1}, kKey}, {{Kind::Saw, 2.0}, kSwell}, {{Kind::Pulse, 0.35}, kBass},
     Bass::Walking, Counter::ArpUpDown, 2, Drum::Snare, 109, 1.19, 1.05},
};
// clang-format on

} // namespace

void write_music(Out &o) {
    for (const Theme &t : kThemes)
        plain_bytes(o, std::string(".\\MUSIC\\") + t.file, compose(t, *t.fight ? 100 : 65));
}

} // namespace gen
