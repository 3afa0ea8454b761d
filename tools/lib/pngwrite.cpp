/*
 * Turns an 8-bit indexed picture and its 0..63 palette into a whole RGBA PNG in memory: rows with
 * filter 0, a zlib stream of stored deflate blocks closed by an Adler-32 sum, and the IHDR, IDAT
 * and IEND chunks framed by chunk.
 */
#include "pngwrite.h"

#include <fstream>

#include "gen_out.h"
#include "platform/png.h"

namespace gen {
namespace {

void be32(std::vector<uint8_t> &o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(uint8_t(v >> s));
}

// The CRC-32 covers the type and the data but not the length, which is why start is taken after
// the length is written.
void chunk(std::vector<uint8_t> &o, const char *type, const std::vector<uint8_t> &data) {
    be32(o, uint32_t(data.size()));
    size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), data.begin(), data.end());
    be32(o, plat::detail::crc32(o.data() + start, o.size() - start));
}

} // namespace

std::vector<uint8_t> png_rgba(const art::Img &im, const art::Pal &pal) {
    // Filter byte 0 and four bytes a pixel, row by row.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(im.h) * (1 + 4 * size_t(im.w)));
    for (int y = 0; y < im.h; y++) {
        raw.push_back(0);
        for (int x = 0; x < im.w; x++) {
            uint8_t c = im.at(x, y);
            // Integer stretch of 0..63 to 0..255: 63 gives 255 and 32 gives 129.
            for (int k = 0; k < 3; k++) raw.push_back(uint8_t(pal.rgb[c * 3 + k] * 255 / 63));
            raw.push_back(c ? 255 : 0);
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // Each stored block holds at most 65535 bytes, and `p == 0` still emits one empty final block
    // for an empty picture. A 200x200 picture (160200 raw bytes) makes blocks of 65535, 65535 and
    // 29130, with only the last flagged final.
    for (size_t p = 0; p < raw.size() || p == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - p);
        z.push_back(p + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n)), z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n)), z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(p), raw.begin() + long(p + n));
        p += n;
        if (n == 0) break;
    }
    be32(z, plat::detail::adler32(raw.data(), raw.size()));

    std::vector<uint8_t> o = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, uint32_t(im.w));
    be32(ihdr, uint32_t(im.h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(o, "IHDR", ihdr);
    chunk(o, "IDAT", z);
    chunk(o, "IEND", {});
    return o;
}

void write_png_rgba(const std::string &path, const art::Img &im, const art::Pal &pal) {
    std::vector<uint8_t> b = png_rgba(im, pal);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(b.data()), long(b.size()));
    if (!f) fail(path, "cannot write");
}

} // namespace gen
