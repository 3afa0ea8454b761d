#include "silueta.h"

namespace silueta {

bool from_pcx(const std::vector<uint8_t> &b, Mask &out, std::string &err) {
    if (b.size() < 128 + 769 || b[0] != 10 || b[2] != 1 || b[3] != 8 || b[65] != 1) {
        err = "not an 8-bit one-plane PCX picture";
        return false;
    }
    int x0 = b[4] | b[5] << 8, y0 = b[6] | b[7] << 8;
    int x1 = b[8] | b[9] << 8, y1 = b[10] | b[11] << 8;
    int w = x1 - x0 + 1, h = y1 - y0 + 1, line = b[66] | b[67] << 8;
    if (w < 1 || h < 1 || line < w || w > 32767 || h > 32767) {
        err = "bad picture size";
        return false;
    }
    out.w = w;
    out.h = h;
    out.on.assign(size_t(w) * size_t(h), 0);
    size_t at = 128, end = b.size() - 769;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < line;) {
            if (at >= end) {
                err = "picture data cut short";
                return false;
            }
            uint8_t c = b[at++], n = 1;
            if ((c & 0xC0) == 0xC0) {
                if (at >= end) {
                    err = "picture data cut short";
                    return false;
                }
                n = c & 0x3F;
                c = b[at++];
            }
            for (; n && x < line; n--, x++)
                if (x < w) out.on[size_t(y) * size_t(w) + size_t(x)] = c != 0;
        }
    }
    return true;
}

namespace {

std::vector<uint8_t> scaled(const Mask &m, int box) {
    std::vector<uint8_t> s(size_t(box) * size_t(box), 0);
    for (int y = 0; y < box; y++)
        for (int x = 0; x < box; x++) {
            int sx = int((x + 0.5) * m.w / box), sy = int((y + 0.5) * m.h / box);
            s[size_t(y) * size_t(box) + size_t(x)] = m.on[size_t(sy) * size_t(m.w) + size_t(sx)];
        }
    return s;
}

} // namespace

double overlap(const Mask &a, const Mask &b, int box) {
    if (a.on.empty() || b.on.empty() || box < 1) return 0;
    std::vector<uint8_t> sa = scaled(a, box), sb = scaled(b, box);
    long both = 0, any = 0;
    for (size_t i = 0; i < sa.size(); i++) {
        both += sa[i] && sb[i];
        any += sa[i] || sb[i];
    }
    return any ? double(both) / double(any) : 0;
}

} // namespace silueta
