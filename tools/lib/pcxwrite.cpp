/*
 * Encodes an 8-bit palette picture as a PCX file. The output is a 128-byte header, then each row
 * run-length coded on its own, then marker 12 and the 768-byte palette.
 */
#include "pcxwrite.h"

#include <cstdio>
#include <stdexcept>

namespace pcx {

static void pon16(std::vector<uint8_t> &v, size_t at, int x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}

std::vector<uint8_t> encode(int w, int h, const uint8_t *pixels, const uint8_t *pal) {
    if (w < 1 || h < 1 || w > 32767 || h > 32767)
        throw std::invalid_argument("PCX size out of range");
    if (w % 2 != 0) throw std::invalid_argument("PCX width must be even");
    std::vector<uint8_t> out(128, 0);
    out[0] = 10; // manufacturer
    out[1] = 5;  // version
    out[2] = 1;  // run-length coding
    out[3] = 8;  // bits per pixel
    // The header stores the last column and row, so a 320x200 picture gives 319 and 199.
    pon16(out, 8, w - 1);
    pon16(out, 10, h - 1);
    pon16(out, 12, 72);
    pon16(out, 14, 72);
    out[65] = 1; // planes
    pon16(out, 66, w);
    pon16(out, 68, 1); // colour palette
    // Runs never cross a line end, as common readers expect.
    for (int y = 0; y < h; y++) {
        const uint8_t *row = pixels + size_t(y) * w;
        for (int x = 0; x < w;) {
            const uint8_t c = row[x];
            int n = 1;
            while (x + n < w && n < 63 && row[x + n] == c) n++;
            // A count byte is 0xC0 plus the run length, up to 63. Lone values of 0xC0 and above
            // also need a count byte so they are not read as counts: 5,5,5,200 codes as C3 05 C1
            // C8.
            if (n > 1 || c >= 0xC0) out.push_back(uint8_t(0xC0 | n));
            out.push_back(c);
            x += n;
        }
    }
    out.push_back(12); // palette marker
    for (int i = 0; i < 768; i++) {
        const uint8_t v = pal[i] & 63;
        // Widens 6-bit components to 8 bits by copying the top bits into the low ones: 63 becomes
        // 255, 32 becomes 130 and 0 stays 0.
        out.push_back(uint8_t(v << 2 | v >> 4));
    }
    return out;
}

bool write(const std::string &path, int w, int h, const uint8_t *pixels, const uint8_t *pal) {
    // encode throws on bad sizes before the file is opened, so those sizes never produce a file.
    const std::vector<uint8_t> bytes = encode(w, h, pixels, pal);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace pcx
