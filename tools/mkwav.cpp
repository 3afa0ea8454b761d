// Writes a synthesised sound effect as a PCM WAV file.
//   mkwav KIND OUT.WAV [RATE] [BITS]
// KIND: click, laser, explosion, thunder, rain, kick, snare, hihat, tom, clap.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/wavsynth.h"

// Exit code 2 means bad usage, an invalid rate or bit depth, or an unknown kind; 1 means the
// output could not be written.
int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkwav KIND OUT.WAV [RATE] [BITS]\n");
        return 2;
    }
    // Defaults to 11000 Hz and 8 bits. atoi yields 0 for non-numeric text, which the range check
    // below rejects.
    int rate = argc > 3 ? std::atoi(argv[3]) : 11000;
    int bits = argc > 4 ? std::atoi(argv[4]) : 8;
    if (rate < 1000 || rate > 96000 || (bits != 8 && bits != 16)) {
        std::fprintf(stderr, "mkwav: rate 1000-96000, bits 8 or 16\n");
        return 2;
    }
    const char *k = argv[1];
    wavsynth::Buffer b;
    // Each kind is rendered at the chosen rate; the five drum kinds share one generator selected
    // by enum.
    if (!std::strcmp(k, "click"))
        b = wavsynth::click(rate);
    else if (!std::strcmp(k, "laser"))
        b = wavsynth::laser(rate);
    else if (!std::strcmp(k, "explosion"))
        b = wavsynth::explosion(rate);
    else if (!std::strcmp(k, "thunder"))
        b = wavsynth::thunder(rate);
    else if (!std::strcmp(k, "rain"))
        b = wavsynth::rain(rate);
    else if (!std::strcmp(k, "kick"))
        b = wavsynth::drum(wavsynth::Drum::Kick, rate);
    else if (!std::strcmp(k, "snare"))
        b = wavsynth::drum(wavsynth::Drum::Snare, rate);
    else if (!std::strcmp(k, "hihat"))
        b = wavsynth::drum(wavsynth::Drum::HiHat, rate);
    else if (!std::strcmp(k, "tom"))
        b = wavsynth::drum(wavsynth::Drum::Tom, rate);
    else if (!std::strcmp(k, "clap"))
        b = wavsynth::drum(wavsynth::Drum::Clap, rate);
    else {
        std::fprintf(stderr, "mkwav: unknown kind %s\n", k);
        return 2;
    }
    // Writes the rate and bit depth checked above into the file along with the buffer.
    if (!wavsynth::write_wav(argv[2], b, rate, bits)) {
        std::fprintf(stderr, "mkwav: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
