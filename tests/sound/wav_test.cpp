// The checks a WAV file and an XM module pass before libmikmod sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/wavsynth.h"
#include "lib/xmwrite.h"
#include "runtime/sound_fichero.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends `x` little-endian, low byte first, as RIFF sizes and fmt fields are stored.
void put32(Bytes &v, uint32_t x) {
    for (int i = 0; i < 4; i++) v.push_back(uint8_t(x >> (8 * i)));
}

// Builds a RIFF chunk whose size field holds the unpadded body length, then pads odd bodies to an
// even length; a 3-byte body gives 4 + 4 + 3 + 1 = 12 bytes.
Bytes chunk(const char *id, const Bytes &body) {
    Bytes v(id, id + 4);
    put32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1) v.push_back(0);
    return v;
}

// Builds a 16-byte PCM fmt body whose byte rate and block align follow from the arguments; fmt(1,
// 2, 44100, 16) gives 176400 bytes per second and blocks of 4 bytes.
Bytes fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    auto p16 = [&](uint16_t x) {
        b.push_back(uint8_t(x));
        b.push_back(uint8_t(x >> 8));
    };
    p16(tag);
    p16(channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    p16(uint16_t(channels * bits / 8));
    p16(bits);
    return chunk("fmt ", b);
}

// The RIFF size counts the "WAVE" tag plus every chunk, so it is 8 less than the file length.
Bytes riff(const std::vector<Bytes> &chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Bytes &c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes v = {'R', 'I', 'F', 'F'};
    put32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

TEST(WavCheck, AcceptsPcmAndRejectsTheRest) {
    // The 101-byte data chunk is odd, so each file built with it carries a pad byte after the
    // samples.
    Bytes pcm8 = fmt(1, 1, 11000, 8), data(101, 0x80);
    Bytes truncated = riff({pcm8, chunk("data", data)});
    // Dropping 10 bytes leaves 92 of the 101 declared data bytes, so the declared size runs past
    // the end of the file.
    truncated.resize(truncated.size() - 10);
    // The 3-byte LIST body is padded to 4, so fmt is found only if the pad byte is skipped.
    Bytes odd_list = riff({chunk("LIST", Bytes(3, 'x')), pcm8, chunk("data", data)});
    struct Case {
        const char *what;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"8-bit mono", riff({pcm8, chunk("data", data)}), true},
        {"16-bit stereo", riff({fmt(1, 2, 44100, 16), chunk("data", Bytes(64, 0))}), true},
        {"odd chunk before fmt", odd_list, true},
        {"synthesised 8-bit", wavsynth::wav_bytes(wavsynth::click(11000), 11000, 8), true},
        {"synthesised 16-bit", wavsynth::wav_bytes(wavsynth::click(22050), 22050, 16), true},
        {"data cut short", truncated, false},
        {"data before fmt", riff({chunk("data", data), pcm8}), false},
        {"no data", riff({pcm8}), false},
        {"empty data", riff({pcm8, chunk("data", {})}), false},
        {"float samples", riff({fmt(3, 1, 11000, 32), chunk("data", data)}), false},
        {"24-bit", riff({fmt(1, 1, 11000, 24), chunk("data", data)}), false},
        {"six channels", riff({fmt(1, 6, 11000, 16), chunk("data", data)}), false},
        {"rate 0", riff({fmt(1, 1, 0, 8), chunk("data", data)}), false},
        {"short fmt", riff({chunk("fmt ", Bytes(10, 1)), chunk("data", data)}), false},
        {"not RIFF", Bytes(64, 'A'), false},
        {"RIFF but AVI",
         [] {
             Bytes b = riff({chunk("data", Bytes(4, 0))});
             // Overwrites the form type at offset 8, leaving a valid RIFF header around a non-WAVE
             // form.
             std::memcpy(b.data() + 8, "AVI ", 4);
             return b;
         }(),
         false},
        {"header only", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"chunk size near 4 GiB",
         riff({pcm8,
               [] {
                   Bytes c = {'d', 'a', 't', 'a'};
                   // A data header that declares almost 4 GiB with no body behind it.
                   put32(c, 0xFFFFFFF0u);
                   return c;
               }()}),
         false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WavValido(c.bytes.data(), c.bytes.size()), c.ok) << c.what;
    // A null buffer is refused here, while XmCompleto accepts one.
    EXPECT_FALSE(WavValido(nullptr, 0));
}

// A module cut anywhere (header, patterns, instrument headers, sample data) is
// refused; what is not a 1.04 XM is left alone.
TEST(XmCompleto, RefusesModulesCutShort) {
    xm::Module m("cut", 2);
    int a = m.add_instrument(xm::tone("a", wavsynth::Wave::Saw));
    int b = m.add_instrument(xm::drum("b", wavsynth::Drum::Kick));
    xm::Pattern &p = m.pattern(m.add_pattern(16));
    p.note(0, 0, "C-4", a);
    p.note(4, 1, "C-4", b);
    m.add_pattern(8);
    const Bytes whole = m.bytes();
    ASSERT_TRUE(XmCompleto(whole.data(), whole.size()));
    // The XM fixed part takes 60 bytes and its header size field holds 276, so patterns start at
    // 336; each pattern header is 9 bytes with the packed data size in bytes 7-8, and skipping
    // both patterns reaches the instruments.
    size_t patterns_at = 60 + 276, instruments_at = patterns_at;
    for (int k = 0; k < 2; k++)
        instruments_at += 9 + (whole[instruments_at + 7] | whole[instruments_at + 8] << 8);
    // The cuts fall in the ID text, the header, the first pattern header, instrument data, halfway
    // and one byte short.
    for (size_t cut : {size_t(20), size_t(79), patterns_at + 4, instruments_at + 100,
                       instruments_at + 300, whole.size() / 2, whole.size() - 1}) {
        EXPECT_FALSE(XmCompleto(whole.data(), cut)) << cut;
    }
    Bytes old = whole;
    // Byte 58 is the low byte of the version word, so 0x0104 becomes 0x0102, and the half file is
    // then accepted.
    old[58] = 0x02; // version 1.02: another layout
    EXPECT_TRUE(XmCompleto(old.data(), old.size() / 2));
    const char text[] = "Extended play";
    EXPECT_TRUE(XmCompleto(reinterpret_cast<const uint8_t *>(text), sizeof text));
    EXPECT_TRUE(XmCompleto(nullptr, 0));
}

} // namespace
