// PNG encoding for screenshots: no compression, so no dependency is needed.
#include "platform/png.h"

#include <cstdio>

#include "files/files.h"

namespace plat::detail {
namespace {

// Big-endian, the order PNG uses for every length and checksum.
void put32(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void chunk(std::vector<uint8_t> &out, const char type[4], const std::vector<uint8_t> &data) {
    put32(out, uint32_t(data.size()));
    // The CRC covers the type and data but not the length, so it starts after the length field.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace

// A reflected CRC-32 whose byte table is built on the first call. Inverting on entry and exit lets
// a previous result be passed back as crc to continue over more bytes.
uint32_t crc32(const uint8_t *data, size_t n, uint32_t crc) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t *data, size_t n) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < n; ++i) {
        // Reducing modulo 65521 after each byte keeps both sums small; the result packs b above a.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> encode_png(const uint8_t *rgb, int w, int h) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", ihdr);

    // every row starts with filter type 0
    std::vector<uint8_t> raw;
    // Each row is one filter byte plus 3w bytes: 640x480 gives 480 x 1921 = 922080 bytes.
    raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb + size_t(y) * w * 3, rgb + size_t(y + 1) * w * 3);
    }
    // The zlib header: deflate with a 32K window, and 0x7801 is a multiple of 31, as the header
    // check requires.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes, so 922080 bytes make 14 full blocks and a
        // final one of 4590. The do-while still writes one empty final block when raw is empty.
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + n == raw.size();
        // The block header byte: BFINAL in bit 0 and BTYPE 00 for stored. LEN and its complement
        // NLEN follow, low byte first.
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The zlib stream ends with the Adler-32 of the uncompressed data.
    put32(z, adler32(raw.data(), raw.size()));
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool write_png(const char *path, const uint8_t *rgb, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> png = encode_png(rgb, w, h);
    // Saved like every file: a full disk leaves no picture, not an empty one.
    files::NewFile nf;
    if (!files::new_file_open(nf, path)) return false;
    if (std::fwrite(png.data(), 1, png.size(), nf.f) != png.size()) {
        files::new_file_abort(nf);
        return false;
    }
    return files::new_file_commit(nf);
}

} // namespace plat::detail
