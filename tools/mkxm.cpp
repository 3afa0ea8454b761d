// Writes a small XM module: a short demonstration theme, or a held chord on N
// channels (for checking an output or seeding the fuzzer).
//   mkxm OUT.XM [demo | chord N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "lib/xmwrite.h"

namespace {

// Six channels at speed 6 and bpm 125. Three drum lines repeat their 16-step text over 64 rows,
// and bass and lead play on channels 3 and 4. The instruments take numbers 1..5 in the order
// added.
xm::Module demo() {
    xm::Module m("demo", 6, 6, 125);
    int kick = m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
    int snare = m.add_instrument(xm::drum("snare", wavsynth::Drum::Snare));
    int hat = m.add_instrument(xm::drum("hihat", wavsynth::Drum::HiHat));
    int bass =
        m.add_instrument(xm::tone("bass", wavsynth::Wave::Saw, {.decay = 0.25, .sustain = 0.4}));
    int lead = m.add_instrument(xm::tone("lead", wavsynth::Wave::Square,
                                         {.attack = 0.01, .decay = 0.3, .sustain = 0.6}, 48, 0.25));
    xm::Pattern &a = m.pattern(m.add_pattern(64));
    xm::Pattern &b = m.pattern(m.add_pattern(64));
    for (xm::Pattern *p : {&a, &b}) {
        p->rhythm(0, 0, "X.......x.......", kick, 48, true);
        p->rhythm(1, 0, "....X.......X...", snare, 40, true);
        p->rhythm(2, 0, "x.x.x.x.x.x.x.xX", hat, 20, true);
    }
    // Sixteen notes four rows apart fill all 64 rows.
    a.sequence(3, 0, 4, "A-2 A-2 A-2 A-2 F-2 F-2 F-2 F-2 C-3 C-3 C-3 C-3 G-2 G-2 G-2 G-2", bass);
    b.sequence(3, 0, 4, "D-2 D-2 D-2 D-2 F-2 F-2 F-2 F-2 E-2 E-2 E-2 E-2 E-2 E-2 G#2 G#2", bass);
    a.sequence(4, 0, 4, "A-4 . C-5 E-5 F-5 . E-5 C-5 G-4 . C-5 E-5 D-5 . B-4 G-4", lead);
    // The key off falls on row 48 and silences the lead; the three marks after it leave rows 52 to
    // 60 empty.
    b.sequence(4, 0, 4, "F-4 A-4 D-5 F-5 E-5 . C-5 A-4 G#4 . B-4 E-5 === . . .", lead);
    // Plays patterns 0 and 1 alternately, twice over.
    m.set_order({0, 1, 0, 1});
    return m;
}

// Channel c sounds notes[c % 4], so 6 channels give C-4 E-4 G-4 C-5 C-4 E-4. The default order {0}
// plays the single 16-row pattern once.
xm::Module chord(int channels) {
    xm::Module m("chord", channels, 6, 125);
    int ins = m.add_instrument(xm::tone("square", wavsynth::Wave::Square, {.attack = 0}, 40));
    xm::Pattern &p = m.pattern(m.add_pattern(16));
    static const char *notes[] = {"C-4", "E-4", "G-4", "C-5"};
    for (int c = 0; c < channels; c++) p.note(0, c, notes[c % 4], ins);
    return m;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkxm OUT.XM [demo | chord N]\n");
        return 2;
    }
    try {
        // The chord is chosen only when both "chord" and N are given; anything else, including a
        // bare "chord", writes the demo. A count outside 1..32, including atoi's 0 for non-numeric
        // text, throws from Module and ends in exit code 2.
        xm::Module m =
            argc > 3 && !std::strcmp(argv[2], "chord") ? chord(std::atoi(argv[3])) : demo();
        if (!m.save(argv[1])) {
            std::fprintf(stderr, "mkxm: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkxm: %s\n", e.what());
        return 2;
    }
    return 0;
}
