#include "art_fondos.h"

#include "art_palette.h"
#include "art_shade.h"
#include "gen_legible.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace art {

namespace {

// A tileable 256x256 noise texture, sampled with bilinear filtering: far
// cheaper than evaluating octaves per pixel on a 640x3500 picture.
struct Tex {
    std::vector<float> v;
    explicit Tex(int seed) : v(256 * 256) {
        auto lat = [&](int x, int y, int period, int o) {
            x = ((x % period) + period) % period;
            y = ((y % period) + period) % period;
            uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u +
                         uint32_t(seed * 7 + o) * 2246822519u;
            h = (h ^ (h >> 13)) * 1274126177u;
            return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
        };
        float norm = 0;
        for (int o = 0, period = 4; o < 6; o++, period *= 2) {
            float amp = std::pow(0.55f, float(o));
            norm += amp;
            float cell = 256.0f / period;
            for (int y = 0; y < 256; y++)
                for (int x = 0; x < 256; x++) {
                    float fx = x / cell, fy = y / cell;
                    int ix = int(fx), iy = int(fy);
                    float tx = fx - ix, ty = fy - iy;
                    tx = tx * tx * (3 - 2 * tx);
                    ty = ty * ty * (3 - 2 * ty);
                    float a = lat(ix, iy, period, o), b = lat(ix + 1, iy, period, o);
                    float c = lat(ix, iy + 1, period, o), d = lat(ix + 1, iy + 1, period, o);
                    v[size_t(y) * 256 + x] +=
                        amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
                }
        }
        for (float &f : v) f /= norm;
    }
    float at(float x, float y) const {
        x -= 256.0f * std::floor(x / 256.0f);
        y -= 256.0f * std::floor(y / 256.0f);
        int ix = int(x), iy = int(y);
        float tx = x - ix, ty = y - iy;
        int x1 = (ix + 1) & 255, y1 = (iy + 1) & 255;
        ix &= 255;
        iy &= 255;
        float a = v[size_t(iy) * 256 + ix], b = v[size_t(iy) * 256 + x1];
        float c = v[size_t(y1) * 256 + ix], d = v[size_t(y1) * 256 + x1];
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }
};

uint8_t shade(int ramp, float l, int x, int y) {
    return uint8_t(ramp * 16 + std::clamp(dither(l, x, y), 1, 15));
}

// Darkens a pixel within its own ramp (for cast shadows).
void darken(Img &im, int x, int y, int by) {
    if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
    uint8_t p = im.px[size_t(y) * im.w + x];
    int l = std::max(1, (p & 15) - by);
    im.px[size_t(y) * im.w + x] = uint8_t((p & 0xF0) | l);
}

void shadow_disc(Img &im, float cx, float cy, float r, int by) {
    for (int y = int(cy - r); y <= int(cy + r); y++)
        for (int x = int(cx - r); x <= int(cx + r); x++)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) darken(im, x, y, by);
}

// Where the background starts again, the screen at the top of the picture is
// followed by the one at its bottom, a scroll step further on: in 640x480 the
// bottom kCopy rows must repeat the top ones, and in 320x200, whose screen is
// kPeriod full-size rows shorter, the top must also repeat every kPeriod rows.
// So the top is a band that tiles at kPeriod, cut out of the landscape just
// under it, and the bottom kCopy rows are its copy (see band()).
constexpr int kNightRows = 480;    // fully dark at each end: a whole screen
constexpr int kRamp = 480;         // rows over which the light comes and goes
constexpr int kCopy = 480 - 2;     // bottom rows repeating the top: a screen less a step
constexpr int kPeriod = 480 - 400; // the top band's period
constexpr int kLean = 240;         // rows in which the landscape gives way to the band
constexpr int kPlainTop = kCopy + kPeriod + 40; // top rows kept plain, the band cut from them
constexpr int kBend = 400;                      // rows over which the landscape turns plain

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The ends are plain: no objects there, since the band repeats what it holds
// every kPeriod rows, and bands that meander run straight down them.
bool plain(float y0, float y1, int h) {
    return y0 < kPlainTop || y1 >= h - kCopy - kLean;
}
// 0 over the plain ends, 1 in the landscape between them.
float open(float y, int h) {
    return smooth((y - kPlainTop) / kBend) * smooth((h - kCopy - kLean - y) / kBend);
}

// y where the landscape is open, held still over the plain ends, so that what
// is drawn from it runs straight down them. `repeat`, a period of what is drawn,
// puts the bottom's still row at the same place in it as the top's.
float held(float y, int h, float repeat = 0) {
    float top = kPlainTop, bottom = float(h - kCopy - kLean);
    if (repeat > 0) bottom = top + repeat * std::round((bottom - top) / repeat);
    float still = y < float(h) / 2 ? top : bottom;
    return still + (y - still) * open(y, h);
}

// A meandering band (river, road, lava) down the whole picture, `h` rows tall.
struct Meander {
    float cx, a1, p1, a2, p2, ph;
    int h;
    float at(float y) const {
        return cx + (a1 * std::sin(y / p1 + ph) + a2 * std::sin(y / p2)) * open(y, h);
    }
};

// Bevelled objects (houses, rocks, buildings) drawn over the ground.
void object(Img &im, const Img &mask, int x, int y, const std::vector<Material> &mats, int shadow) {
    // Cast shadow down-right first.
    for (int j = 0; j < mask.h; j++)
        for (int i = 0; i < mask.w; i++)
            if (mask.at(i, j)) darken(im, x + i + shadow, y + j + shadow, 4);
    Img part(mask.w, mask.h);
    emboss(part, mask, mats);
    blit(im, part, x, y);
}

void tree(Img &im, float x, float y, float r, int ramp) {
    shadow_disc(im, x + r * 0.6f, y + r * 0.6f, r, 4);
    sphere(im, x, y, r, ramp, 2, 11);
}

void house(Img &im, int x, int y, int w, int h, int roof, Rng &r) {
    Img m(w, h);
    fill_rect(m, 0, 0, w - 1, h - 1, 1);
    line(m, w / 2, 0, w / 2, h - 1, 2, 2);
    object(im, m, x, y, {{}, {roof, 4, 13, float(std::min(w, h)) / 2.2f}, {roof, 2, 7, 1}},
           3 + r.range(0, 2));
}

void building(Img &im, int x, int y, int w, int h, int ramp, int lit, Rng &r) {
    Img m(w, h);
    fill_rect(m, 0, 0, w - 1, h - 1, 1);
    fill_rect(m, 4, 4, w - 5, h - 5, 2);
    object(im, m, x, y, {{}, {ramp, 3, 11, 3}, {ramp, 2, 8, 2, 0.3f, x + y}}, 8 + r.range(0, 6));
    // Roof lights and vents.
    for (int k = 0; k < (w * h) / 400; k++) {
        int lx = x + r.range(6, w - 8), ly = y + r.range(6, h - 8);
        if (lit >= 0)
            fill_rect(im, lx, ly, lx + 1, ly + 1, C(lit, r.range(10, 15)));
        else
            fill_rect(im, lx, ly, lx + 3, ly + 3, C(GREY, 3));
    }
}

void stars(Img &im, Rng &r, int count) {
    for (int k = 0; k < count; k++) {
        int x = r.range(0, im.w - 1), y = r.range(0, im.h - 1);
        int b = r.range(0, 99);
        if (b < 80)
            im.set(x, y, C(PAPER, r.range(4, 12)));
        else if (b < 97)
            fill_rect(im, x, y, x + 1, y + 1, C(PAPER, 15));
        else {
            fill_rect(im, x - 2, y, x + 2, y, C(SKY, 13));
            fill_rect(im, x, y - 2, x, y + 2, C(SKY, 13));
            im.set(x, y, C(PAPER, 15));
        }
    }
}

// ---- themes ----

void campo(Img &im, int seed) {
    Tex t(seed), t2(seed + 1);
    Rng r{uint32_t(seed)};
    // Patchwork of fields: columns of 150, rows of kPeriod, each a crop.
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.5f, y * 0.5f);
            int cx = (x + int(t2.at(0, held(float(y), im.h) * 0.3f) * 60)) / 150,
                cy = (y + int(n * 30)) / kPeriod;
            uint32_t h = uint32_t(cx * 73856093) ^ uint32_t(cy * 19349663) ^ uint32_t(seed);
            int crop = int((h >> 3) % 6);
            float g = t.at(x * 2.0f, y * 2.0f);
            uint8_t c;
            switch (crop) {
            case 0:
                c = shade(BROWN, 4 + 3 * g + ((y + x / 3) % 8 < 3 ? 1.5f : 0), x, y);
                break;
            case 1:
                c = shade(SAND, 6 + 3 * g + ((x + y / 4) % 10 < 3 ? 1 : 0), x, y);
                break;
            case 2:
                c = shade(OLIVE, 6 + 3 * g, x, y);
                break;
            default:
                c = shade(GREEN, 4 + 4 * n + 2 * g, x, y);
                break;
            }
            im.set(x, y, c);
        }
    // Hedges between the fields.
    for (int y = 0; y < im.h; y += 2)
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.5f, y * 0.5f);
            if ((y + int(n * 30)) % kPeriod < 2 && t2.at(x, y) > 0.45f) tree(im, x, y, 3, GREEN);
        }
    // River with sandy banks.
    Meander m{320, 170, 210, 70, 90, 1.0f, im.h};
    for (int y = 0; y < im.h; y++) {
        float c = m.at(float(y)), w = 26 + 8 * std::sin(held(float(y), im.h) / 70.0f);
        for (int x = int(c - w - 7); x <= int(c + w + 7); x++) {
            float d = std::abs(x - c);
            if (d > w + 6) continue;
            if (d > w)
                im.set(x, y, shade(SAND, 8 + (w + 6 - d) * 0.4f, x, y));
            else {
                float ripple = t.at(x * 3.0f, y * 1.2f);
                im.set(x, y, shade(SKY, 4 + (1 - d / w) * 3 + ripple * 4, x, y));
            }
        }
    }
    // A road crossing the river on bridges.
    for (int k = 0; k < im.h / 700; k++) {
        int y0 = 300 + k * 700 + r.range(0, 200);
        if (plain(float(y0 - 40), float(y0 + 54), im.h)) continue;
        for (int x = 0; x < im.w; x++) {
            int yy = y0 + int(40 * std::sin(x / 120.0f + k));
            fill_rect(im, x, yy, x, yy + 13, C(ROCK, 6 + (x % 24 < 12 && (yy + 6) % 1 == 0)));
            im.set(x, yy + 6, (x / 12) % 2 ? C(PAPER, 13) : C(ROCK, 6));
        }
    }
    // Woods and farms.
    for (int k = 0; k < im.h / 90; k++) {
        float fx = float(r.range(20, 620)), fy = float(r.range(0, im.h));
        if (std::abs(fx - m.at(fy)) < 60) continue;
        if (k % 3 == 0) { // woods may stand on the plain ends, farms not
            if (plain(fy - 10, fy + 50, im.h)) continue;
            Rng rr{uint32_t(k)};
            house(im, int(fx), int(fy), r.range(24, 40), r.range(20, 30), RED, rr);
            house(im, int(fx) + 44, int(fy) + 10, 22, 18, BROWN, rr);
        } else {
            for (int q = 0; q < 14; q++)
                tree(im, fx + r.range(-40, 40), fy + r.range(-40, 40), float(r.range(5, 10)),
                     q % 4 ? GREEN : OLIVE);
        }
    }
}

void costa(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    Meander shore{190, 90, 260, 50, 97, 0.3f, im.h};
    for (int y = 0; y < im.h; y++) {
        float s = shore.at(float(y));
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.7f, y * 0.7f);
            float d = x - s; // >0 sea
            // Islands out at sea.
            float isl = t.at(x * 0.25f + 90, y * 0.25f);
            bool island = d > 120 && isl > 0.66f;
            if (d < -14 || island) {
                float sand_band = island ? (isl - 0.66f) * 80 : -d - 14;
                if (sand_band < 10)
                    im.set(x, y, shade(SAND, 9 + n * 4, x, y));
                else
                    im.set(x, y, shade(GREEN, 3 + n * 6, x, y));
            } else if (d < 0) {
                im.set(x, y, shade(SAND, 11 + n * 3, x, y));
            } else {
                float depth = std::min(1.0f, d / 300.0f);
                float wave = std::sin((x + n * 60) * 0.08f + y * 6.2832f / kPeriod) * 0.5f + 0.5f;
                float l = 9 - depth * 5 + wave * 1.5f + n * 2;
                if (d < 12 + 5 * std::sin(y * 6.2832f / (kPeriod / 2)))
                    im.set(x, y, shade(PAPER, 13 + n * 2, x, y));
                else
                    im.set(x, y, shade(depth < 0.3f ? TEAL : SKY, l, x, y));
            }
        }
    }
    for (int k = 0; k < im.h / 60; k++) {
        float fy = float(r.range(0, im.h)), fx = shore.at(fy) - r.range(40, 170);
        if (k % 4 == 0) { // trees may stand on the plain ends, houses not
            if (plain(fy - 10, fy + 30, im.h)) continue;
            Rng rr{uint32_t(k)};
            house(im, int(fx), int(fy), 26, 22, k % 8 ? RED : PAPER, rr);
        } else
            for (int q = 0; q < 6; q++)
                tree(im, fx + r.range(-20, 20), fy + r.range(-20, 20), 6, GREEN);
    }
    // A harbour pier now and then.
    for (int k = 1; k < im.h / 900 + 1; k++) {
        int y = k * 900;
        if (plain(float(y), float(y + 20), im.h)) continue;
        int x0 = int(shore.at(float(y)));
        Img m(140, 16);
        fill_rect(m, 0, 0, 139, 15, 1);
        object(im, m, x0 - 10, y, {{}, {BROWN, 3, 11, 3}}, 5);
    }
}

void desierto(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    Meander canyon{330, 140, 300, 60, 110, 2.0f, im.h};
    for (int y = 0; y < im.h; y++) {
        float c = canyon.at(float(y));
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.6f, y * 0.6f);
            // Dune crests kPeriod rows apart, so that the band cuts them whole.
            float dune = std::sin((x * 0.6f + y + n * 140) * 6.2832f / kPeriod);
            float l = 8 + dune * 2.5f + n * 3;
            float d = std::abs(x - c);
            if (d < 60) {
                float depth = 1 - d / 60;
                l = 8.5f - depth * 3 + n * 3;
                if (d < 12)
                    im.set(x, y, shade(TEAL, 7 + n * 4, x, y));
                else
                    im.set(x, y, shade(BROWN, l + (x < c ? 2 : -1) * depth, x, y));
            } else
                im.set(x, y, shade(SAND, l, x, y));
        }
    }
    // Mesas and boulders.
    for (int k = 0; k < im.h / 120; k++) {
        int w = r.range(40, 120), h = r.range(30, 90);
        int x = r.range(0, 640 - w), y = r.range(0, im.h - h);
        if (std::abs(x + w / 2 - canyon.at(float(y))) < 90 ||
            plain(float(y), float(y + h + 10), im.h))
            continue;
        Img m(w, h);
        std::vector<float> poly;
        for (int q = 0; q < 10; q++) {
            float a = q * 6.2832f / 10;
            poly.push_back(w / 2.0f + (w / 2.0f - r.range(0, 8)) * std::cos(a));
            poly.push_back(h / 2.0f + (h / 2.0f - r.range(0, 8)) * std::sin(a));
        }
        polygon(m, poly, 1);
        object(im, m, x, y, {{}, {BROWN, 5, 12, 10, 0.3f, k}}, 10);
    }
    // Ruins of walled compounds and oases with palms away from the canyon.
    for (int k = 0; k < im.h / 400; k++) {
        int x = r.range(20, 480), y = r.range(0, im.h - 140);
        if (std::abs(x + 70 - canyon.at(float(y + 60))) < 130) x = (x + 320) % 460;
        if (plain(float(y), float(y + 130), im.h)) continue;
        if (k % 2) {
            Img m(140, 120);
            fill_rect(m, 0, 0, 139, 5, 1); // walls six pixels thick
            fill_rect(m, 0, 114, 139, 119, 1);
            fill_rect(m, 0, 0, 5, 119, 1);
            fill_rect(m, 134, 0, 139, 119, 1);
            fill_rect(m, 20, 20, 59, 59, 2);
            fill_rect(m, 80, 60, 119, 99, 2);
            fill_rect(m, 60, 0, 79, 5, 0); // the gate
            object(im, m, x, y, {{}, {SAND, 3, 10, 2, 0.4f, k}, {BROWN, 4, 12, 6, 0.3f, k}}, 6);
        } else {
            Img m(90, 60);
            ellipse_fill(m, 45, 30, 40, 24, 1);
            Img part(90, 60);
            emboss(part, m, {{}, {TEAL, 4, 12, 6}});
            blit(im, part, x, y);
            for (int q = 0; q < 9; q++)
                tree(im, float(x + 45 + 46 * std::cos(q * 0.7f)),
                     float(y + 30 + 30 * std::sin(q * 0.7f)), float(r.range(5, 8)), GREEN);
        }
    }
    // Cactus dots and a dry track.
    for (int k = 0; k < im.h / 8; k++) {
        int x = r.range(0, 639), y = r.range(0, im.h - 1);
        if (std::abs(x - canyon.at(float(y))) > 70 && !plain(float(y - 3), float(y + 3), im.h))
            tree(im, float(x), float(y), 2.5f, OLIVE);
    }
}

void ciudad(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 1.5f, y * 1.5f);
            im.set(x, y, shade(NAVY, 3 + n * 2, x, y));
        }
    // Streets every block, lamps along them, buildings in the blocks. At the
    // plain ends the avenues run between long blocks with no cross streets.
    const int bw = 160, bh = 180;
    for (int by = 0; by < im.h; by += bh)
        for (int bx = 0; bx < 640; bx += bw) {
            fill_rect(im, bx, by, bx + 23, by + bh - 1, C(STEEL, 2));
            for (int y = by + 24; y < by + bh; y += 16)
                fill_rect(im, bx + 11, y, bx + 12, y + 6, C(SAND, 9));
            for (int k = 0; k < 4; k++) disc(im, bx + 2, by + 2 + k * 45, 3, C(FIRE, 12));
            if (plain(float(by), float(by + bh), im.h)) continue;
            fill_rect(im, bx, by, bx + bw - 1, by + 23, C(STEEL, 2));
            for (int x = bx + 24; x < bx + bw; x += 16)
                fill_rect(im, x, by + 11, x + 6, by + 12, C(SAND, 9));
            for (int k = 0; k < 4; k++) disc(im, bx + 2 + k * 40, by + 2, 3, C(FIRE, 12));
            int kind = r.range(0, 9);
            if (kind == 0) { // a park
                fill_rect(im, bx + 30, by + 30, bx + bw - 8, by + bh - 8, C(GREEN, 3));
                for (int q = 0; q < 12; q++)
                    tree(im, float(bx + r.range(36, bw - 14)), float(by + r.range(36, bh - 14)), 7,
                         GREEN);
            } else {
                int n = r.range(1, 3);
                for (int q = 0; q < n; q++) {
                    int w = r.range(40, bw - 40), h = r.range(40, bh / n - 4);
                    int x = bx + 30 + r.range(0, bw - 38 - w), y = by + 30 + q * (bh - 30) / n;
                    building(im, x, y, w, h, r.range(0, 1) ? STEEL : ROCK,
                             r.range(0, 2) ? SAND : SKY, r);
                }
            }
        }
    const int top = (kPlainTop + bh - 1) / bh * bh,
              bottom = (im.h - kCopy - kLean - 1) / bh * bh + bh;
    for (int bx = 0; bx < 640; bx += bw)
        for (int x : {bx + 36, bx + 98}) {
            building(im, x, -20, 48, top + 14, x % 3 ? STEEL : ROCK, SAND, r);
            building(im, x, bottom + 2, 48, im.h + 18 - bottom, x % 3 ? STEEL : ROCK, SAND, r);
        }
}

void nieve(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.5f, y * 0.5f), g = t.at(x * 3.0f, y * 3.0f);
            float lake = t.at(x * 0.18f + 40, y * 0.18f);
            if (lake > 0.64f) {
                float crack = std::abs(std::sin((x + y * 0.7f) * 0.05f + n * 9));
                im.set(x, y, crack < 0.04f ? C(PAPER, 15) : shade(SKY, 10 + n * 3, x, y));
            } else if (lake > 0.61f)
                im.set(x, y, shade(PAPER, 15, x, y));
            else
                im.set(x, y, shade(PAPER, 8 + n * 6 + g, x, y));
        }
    // Mountain ridges: long rocky bands with snow caps.
    for (int k = 0; k < im.h / 500; k++) {
        int y0 = k * 500 + r.range(0, 200), x0 = r.range(-100, 400);
        int w = r.range(160, 320), h = r.range(80, 160);
        if (plain(float(y0), float(y0 + h + 16), im.h)) continue;
        Img m(w, h);
        std::vector<float> poly;
        for (int q = 0; q <= 12; q++) {
            float a = q * 6.2832f / 12;
            poly.push_back(w / 2.0f + (w / 2.0f - r.range(0, 20)) * std::cos(a));
            poly.push_back(h / 2.0f + (h / 2.0f - r.range(0, 20)) * std::sin(a));
        }
        polygon(m, poly, 1);
        // A rocky massif lit from the upper left; its bright slopes hold snow.
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                if (m.at(i, j)) darken(im, x0 + i + 16, y0 + j + 16, 4);
        Img part(w, h);
        emboss(part, m, {{}, {ROCK, 2, 13, float(std::min(w, h)) * 0.45f, 0.35f, k}});
        for (uint8_t &p : part.px)
            if (p && (p & 15) >= 8) p = uint8_t(PAPER * 16 + std::min(15, (p & 15) + 2));
        blit(im, part, x0, y0);
    }
    // Pine woods.
    for (int k = 0; k < im.h / 60; k++) {
        float fx = float(r.range(0, 640)), fy = float(r.range(0, im.h));
        for (int q = 0; q < 18; q++)
            tree(im, fx + r.range(-50, 50), fy + r.range(-40, 40), float(r.range(5, 9)), TEAL);
    }
}

void volcan(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    Meander lava1{200, 120, 180, 40, 70, 0.5f, im.h}, lava2{460, 90, 230, 50, 60, 2.5f, im.h};
    for (int y = 0; y < im.h; y++) {
        float c1 = lava1.at(float(y)), c2 = lava2.at(float(y));
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.8f, y * 0.8f);
            float d = std::min(std::abs(x - c1), std::abs(x - c2));
            float w = 14 + 8 * n;
            if (d < w) {
                float flow = t.at(x * 2.0f, y * 0.5f);
                im.set(x, y, shade(FIRE, 8 + (1 - d / w) * 5 + flow * 3, x, y));
            } else if (d < w + 10)
                im.set(x, y, shade(RED, 3 + (w + 10 - d) * 0.5f, x, y));
            else if (float crack = std::abs(t.at(x * 2.0f + 70, y * 2.0f) - 0.5f); crack < 0.014f)
                im.set(x, y, shade(RED, 6 - crack * 150, x, y)); // cracks in the crust glow
            else
                im.set(x, y, shade(ROCK, 1.5f + n * 4 + t.at(x * 4.0f, y * 4.0f), x, y));
        }
    }
    for (int k = 0; k < im.h / 90; k++) {
        int rr = r.range(20, 50);
        int x = r.range(rr, 640 - rr), y = r.range(rr, im.h - rr);
        if (plain(float(y - rr), float(y + rr + 10), im.h)) continue;
        Img m(rr * 2 + 2, rr * 2 + 2);
        disc(m, rr + 1, rr + 1, float(rr), 1);
        disc(m, rr + 1, rr + 1, rr * 0.45f, 2);
        object(im, m, x - rr, y - rr, {{}, {ROCK, 2, 9, float(rr) * 0.6f}, {FIRE, 6, 14, 4}}, 8);
    }
}

void base(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            int px = x % 64, py = y % 64;
            float n = t.at(x * 2.0f, y * 2.0f);
            float l = 6 + n * 2;
            if (px < 2 || py < 2)
                l = 3;
            else if (px < 4 || py < 4)
                l = 9;
            if ((px == 8 || px == 56) && (py == 8 || py == 56)) l = 12;
            im.set(x, y, shade(STEEL, l, x, y));
        }
    // Trenches with pipes, hangars and landing pads.
    for (int k = 0; k < im.h / 400; k++) {
        int x = 64 * r.range(0, 9);
        int y0 = k * 400, y1 = y0 + r.range(200, 390);
        fill_rect(im, x + 4, y0, x + 60, y1, C(NAVY, 2));
        for (int p = 0; p < 3; p++) {
            Img m(10, y1 - y0);
            fill_rect(m, 0, 0, 9, y1 - y0 - 1, 1);
            Img part(m.w, m.h);
            emboss(part, m, {{}, {p == 1 ? OLIVE : ROCK, 3, 12, 4}});
            blit(im, part, x + 10 + p * 16, y0);
        }
    }
    for (int k = 0; k < im.h / 110; k++) {
        int w = r.range(80, 180), h = r.range(60, 120);
        int x = r.range(0, 640 - w), y = r.range(0, im.h - h);
        if (plain(float(y), float(y + h + 14), im.h)) continue;
        if (k % 3 == 0) {
            disc(im, x + w / 2.0f, y + h / 2.0f, h / 2.0f, C(STEEL, 3));
            disc(im, x + w / 2.0f, y + h / 2.0f, h / 2.0f - 6, C(SAND, 8));
            disc(im, x + w / 2.0f, y + h / 2.0f, h / 2.0f - 10, C(STEEL, 4));
            text(im, x + w / 2 - 8, y + h / 2 - 10, "H", C(SAND, 12), 3);
        } else
            building(im, x, y, w, h, k % 2 ? STEEL : OLIVE, EMERALD, r);
    }
}

void espacio(Img &im, int seed) {
    Tex t(seed), t2(seed + 5);
    Rng r{uint32_t(seed)};
    // At the plain ends the nebulae run straight down.
    for (int y = 0; y < im.h; y++) {
        float yn = held(float(y), im.h, 256 / 0.35f);
        for (int x = 0; x < im.w; x++) {
            float n = t.at(x * 0.35f, yn * 0.35f), m = t2.at(x * 0.8f, y * 0.8f);
            float neb = std::max(0.0f, n - 0.5f) * 2.2f;
            if (neb * m > 0.12f) {
                int ramp = (y / 900) % 2 && open(float(y), im.h) > 0.5f ? PURPLE : MAGENTA;
                im.set(x, y, shade(ramp, 1 + neb * m * 12, x, y));
            } else
                im.set(x, y, shade(NAVY, 1 + m * 1.5f, x, y));
        }
    }
    stars(im, r, im.h * 4);
    for (int k = 0; k < im.h / 1200 + 1; k++) {
        float rr = float(r.range(50, 110));
        float x = float(r.range(60, 580)), y = float(r.range(100, im.h - 100));
        if (plain(y - rr - 30, y + rr + 30, im.h)) continue;
        sphere(im, x, y, rr, k % 2 ? TEAL : SAND, 1, 12);
        for (int q = 0; q < 3; q++)
            for (float a = 0; a < 6.283f; a += 0.004f) {
                float px = x + (rr + 20 + q * 5) * std::cos(a),
                      py = y + (rr * 0.3f + 6 + q * 2) * std::sin(a);
                if (std::sin(a) > 0 || (px - x) * (px - x) + (py - y) * (py - y) > rr * rr)
                    im.set(int(px), int(py), C(ROCK, 10 - q * 2));
            }
    }
    for (int k = 0; k < im.h / 50; k++) {
        int rr = r.range(4, 14);
        Img m(rr * 2 + 4, rr * 2 + 4);
        std::vector<float> poly;
        for (int q = 0; q < 8; q++) {
            float a = q * 0.785f;
            poly.push_back(rr + 2 + (rr - r.range(0, rr / 3 + 1)) * std::cos(a));
            poly.push_back(rr + 2 + (rr - r.range(0, rr / 3 + 1)) * std::sin(a));
        }
        polygon(m, poly, 1);
        Img part(m.w, m.h);
        emboss(part, m, {{}, {ROCK, 1, 9, rr * 0.6f}});
        int x = r.range(0, 630), y = r.range(0, im.h - 30);
        if (!plain(float(y), float(y + m.h), im.h)) blit(im, part, x, y);
    }
}

void colmena(Img &im, int seed) {
    Tex t(seed);
    Rng r{uint32_t(seed)};
    // Cells: distance to the nearest of jittered grid points.
    const int cs = 56;
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            float best = 1e9f, second = 1e9f;
            int gx = x / cs, gy = y / cs;
            for (int j = -1; j <= 1; j++)
                for (int i = -1; i <= 1; i++) {
                    uint32_t h = uint32_t((gx + i) * 73856093) ^ uint32_t((gy + j) * 19349663);
                    h = h * 2654435761u;
                    float px = (gx + i) * cs + float(h % cs),
                          py = (gy + j) * cs + float((h >> 8) % cs);
                    float d = (x - px) * (x - px) + (y - py) * (y - py);
                    if (d < best) {
                        second = best;
                        best = d;
                    } else if (d < second)
                        second = d;
                }
            float edge = std::sqrt(second) - std::sqrt(best);
            float n = t.at(x * 1.0f, y * 1.0f);
            if (edge < 4)
                im.set(x, y, shade(PURPLE, 2 + edge * 0.5f, x, y));
            else {
                float inner = std::min(1.0f, edge / 24.0f);
                im.set(x, y, shade(MAGENTA, 3 + inner * 6 + n * 3 - std::sqrt(best) / 30, x, y));
            }
        }
    // Veins and glowing pods.
    for (int k = 0; k < im.h / 100; k++) {
        int x = r.range(0, 639), y = r.range(0, im.h);
        for (int s = 0; s < 60; s++) {
            x += r.range(-3, 3);
            y += 3;
            fill_rect(im, x, y, x + 2, y + 2, C(RED, 6));
        }
        sphere(im, float(r.range(20, 620)), float(r.range(0, im.h)), float(r.range(8, 16)), EMERALD,
               4, 15);
    }
}

// Every ground is shown twice: when its top has passed, the stage goes on from
// its bottom, and the top comes again under the fight and the end-of-stage
// statistics (rows 40-380 and columns 48-592 of the picture in both display
// modes). So the top is the landscape at dusk: every pixel keeps its ramp and
// its place in the texture, its luminance scaled down, shadows more than lights,
// so that the light status text reads over it. The bottom is the same landscape
// before dawn, just as dark, and repeats the top (see band()). In between
// the light rises and falls over kRamp rows, each pixel moved within its own
// ramp.
constexpr double kDuskP95 = 0.09;   // luminance under which 95% of the dusk lies
constexpr float kNightGamma = 2.0f; // the dusk's contrast: shadows sink faster than lights

// Where to cut between two pictures of `rows` rows laid one over the other,
// each a function from row to pixels: in column x rows [0, cut[x]) come from
// `over`, the rest from `under`. The line moves at most a row per column and
// runs where the two look most alike, so that it hardly shows.
template <class Over, class Under>
std::vector<int> seam(int w, int rows, const Over &over, const Under &under) {
    const Pal &pal = master_palette();
    auto differ = [&](int x, int j) {
        const uint8_t a = over(j)[x], b = under(j)[x];
        int s = 0;
        for (int q = 0; q < 3; q++) s += std::abs(pal.rgb[a * 3 + q] - pal.rgb[b * 3 + q]);
        return float(s);
    };
    // Least total difference along the line: the rows just over and under it,
    // each against the picture it does not come from.
    std::vector<float> cost(size_t(w) * rows);
    std::vector<int8_t> from(size_t(w) * rows);
    auto at = [&](int x, int c) { return size_t(x) * rows + c; };
    for (int x = 0; x < w; x++)
        for (int c = 1; c < rows; c++) {
            float best = x ? 1e30f : 0;
            for (int d = -1; d <= 1 && x; d++)
                if (c + d >= 1 && c + d < rows && cost[at(x - 1, c + d)] + (d ? 8.0f : 0) < best) {
                    best = cost[at(x - 1, c + d)] + (d ? 8.0f : 0);
                    from[at(x, c)] = int8_t(d);
                }
            cost[at(x, c)] = best + differ(x, c - 1) + differ(x, c);
        }
    std::vector<int> cut(static_cast<size_t>(w), 1);
    for (int c = 2; c < rows; c++)
        if (cost[at(w - 1, c)] < cost[at(w - 1, cut.back())]) cut.back() = c;
    for (int x = w - 1; x > 0; x--)
        cut[size_t(x - 1)] = cut[size_t(x)] + from[at(x, cut[size_t(x)])];
    return cut;
}

// Lays a band that tiles at kPeriod over the top and its copy over the bottom.
// The band repeats the kPeriod rows over kCopy, their upper part taken from
// the kPeriod rows under kCopy instead, so that its last row runs on into its
// first as it runs on into the landscape under it. Over the bottom's copy the
// landscape gives way to the band along a second winding line.
void band(Img &im) {
    const int w = im.w, h = im.h;
    if (h < 4 * kNightRows) return;
    auto row = [&](int y) { return im.px.data() + size_t(y) * w; };
    const int over = kCopy - kPeriod;
    const std::vector<int> cut = seam(
        w, kPeriod, [&](int j) { return row(kCopy + j); }, [&](int j) { return row(over + j); });
    Img t(w, kPeriod);
    for (int j = 0; j < kPeriod; j++)
        for (int x = 0; x < w; x++) t.set(x, j, row((j < cut[size_t(x)] ? kCopy : over) + j)[x]);
    // The band's row at picture row y of the top, or of the bottom counted from h - kCopy.
    auto tile_row = [&](int y) {
        int j = (y - over) % kPeriod;
        return t.px.data() + size_t(j < 0 ? j + kPeriod : j) * w;
    };
    for (int y = 0; y < kCopy; y++) std::copy_n(tile_row(y), w, row(y));
    std::copy_n(row(0), size_t(kCopy) * w, row(h - kCopy));
    const int y0 = h - kCopy - kLean;
    const std::vector<int> join = seam(
        w, kLean, [&](int j) { return row(y0 + j); }, [&](int j) { return tile_row(j - kLean); });
    for (int x = 0; x < w; x++)
        for (int j = join[size_t(x)]; j < kLean; j++) row(y0 + j)[x] = tile_row(j - kLean)[x];
}

// A threshold 0..1 per pair of pixels, without pattern: the dusk's levels are
// far apart, and an ordered dither between them would show as a grid. It
// repeats with the band, counted from the top and from the bottom's copy.
float grain(int x, int y, int h) {
    if (y >= h / 2) y -= h - kCopy;
    y = (y % kPeriod + kPeriod) % kPeriod;
    uint32_t n = uint32_t(x >> 1) * 374761393u + uint32_t(y >> 1) * 668265263u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return float((n ^ (n >> 16)) & 0xFFFF) / 65536.0f;
}

void dusk_and_dawn(Img &im) {
    double lum[256];
    for (int i = 0; i < 256; i++) lum[i] = chk::luminance(master_palette().rgb, i);
    // The levels of each ramp a ground may use, darkest first, each brighter
    // than the one before: the haze shades at the top of some ramps, grey's
    // black and magenta's gold highlight are left out.
    std::vector<int> levels[16];
    for (int r = 0; r < 16; r++)
        for (int l = r == GREY || r == MAGENTA ? 1 : 0; l < 16; l++) {
            bool haze = ((r == GREY || r == GREEN) && l >= 12) || (r == OLIVE && l == 15) ||
                        ((r == BROWN || r == ROCK || r == NAVY) && l >= 14);
            if (!haze && (levels[r].empty() || lum[r * 16 + l] > lum[r * 16 + levels[r].back()]))
                levels[r].push_back(l);
        }
    // Ramps without dark shades hand over to a neighbour of their hue, at equal
    // luminance: pale paper (snow, foam) to the blues, emerald to green.
    auto darker_ramp = [](int r) { return r == PAPER ? int(SKY) : r == EMERALD ? int(GREEN) : r; };

    const int w = im.w, h = im.h;
    std::vector<float> L(im.px.size());
    for (size_t i = 0; i < im.px.size(); i++) L[i] = float(lum[im.px[i]]);
    // How far to scale: the statistics' area, as drawn, brought under kDuskP95.
    std::vector<float> area;
    for (int y = 40; y < std::min(h, 400); y += 2)
        for (int x = 40; x < w - 40; x += 2) area.push_back(L[size_t(y) * w + x]);
    std::nth_element(area.begin(), area.begin() + long(area.size() * 95 / 100), area.end());
    const float p95 = area.empty() ? 1.0f : area[area.size() * 95 / 100];
    // A ground dark enough already (space) keeps its light.
    const bool dusk = p95 > kDuskP95;
    const float k = dusk ? float(kDuskP95) / p95 : 1.0f;

    for (int y = 0; y < h; y++) {
        // Night share: 1 over a screen at each end, 0 in daylight.
        float night = std::max(1 - smooth(float(y - kNightRows) / kRamp),
                               smooth(float(y - (h - kNightRows - kRamp)) / kRamp));
        float light = 1 - night * (1 - k), gamma = dusk ? night * (kNightGamma - 1) : 0;
        if (light >= 1) continue;
        for (int x = 0; x < w; x++) {
            size_t i = size_t(y) * w + x;
            float target = light * L[i] * std::pow(std::min(1.0f, L[i] / p95), gamma);
            int own = im.px[i] >> 4, r = own;
            if (target < lum[r * 16 + levels[r].front()]) r = darker_ramp(own);
            const std::vector<int> &lv = levels[r];
            // The two levels around the target, dithered between by luminance.
            size_t j = 0;
            while (j + 1 < lv.size() && lum[r * 16 + lv[j + 1]] <= target) j++;
            int level = lv[j];
            if (j + 1 < lv.size()) {
                double a = lum[r * 16 + lv[j]], b = lum[r * 16 + lv[j + 1]];
                float frac = float(std::clamp((target - a) / (b - a), 0.0, 0.999));
                if (frac > grain(x, y, h)) level = lv[j + 1];
            }
            im.px[i] = uint8_t(r * 16 + level);
        }
    }
}

} // namespace

Img cielo(int w, int h, int seed, int nebula_ramp) {
    Img im(w, h);
    Tex t(seed), t2(seed + 5);
    Rng r{uint32_t(seed)};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float n = t.at(x * 0.35f, y * 0.35f), m = t2.at(x * 0.8f, y * 0.8f);
            float neb = std::max(0.0f, n - 0.52f) * 2.2f * m;
            if (neb > 0.1f)
                im.set(x, y, shade(nebula_ramp, 1 + neb * 9, x, y));
            else
                im.set(x, y, shade(NAVY, 1 + m * 1.2f + float(y) / float(h), x, y));
        }
    stars(im, r, w * h / 160);
    return im;
}

Img fondo(const std::string &theme, int height, int seed) {
    Img im(640, height);
    if (theme == "campo")
        campo(im, seed);
    else if (theme == "costa")
        costa(im, seed);
    else if (theme == "desierto")
        desierto(im, seed);
    else if (theme == "ciudad")
        ciudad(im, seed);
    else if (theme == "nieve")
        nieve(im, seed);
    else if (theme == "volcan")
        volcan(im, seed);
    else if (theme == "base")
        base(im, seed);
    else if (theme == "espacio")
        espacio(im, seed);
    else
        colmena(im, seed);
    band(im);
    dusk_and_dawn(im);
    for (uint8_t &p : im.px)
        if (p == 0) p = 1; // index 0 stays out of backgrounds
    return im;
}

} // namespace art
