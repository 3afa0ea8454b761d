// Shots, special weapons with their icons, explosions, smoke, clouds and items.
#include "art_palette.h"
#include "art_shade.h"
#include "art_sprites.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Builds the key every sprite is stored under: a relative path in the SPR directory with a
// backslash separator and a .pcx extension, so "bala1" gives ".\SPR\bala1.pcx".
std::string spr(const std::string &n) {
    return ".\\SPR\\" + n + ".pcx";
}

// A soft glowing blob: bright core fading out through the ramp.
Img glow(int w, int h, float rx, float ry, int ramp, int lo, int hi) {
    Img im(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Offsets are measured from pixel centres and divided by the radii, so d is 1 on the
            // ellipse's rim; pixels with d > 1 keep index 0 and stay transparent.
            float u = (x + 0.5f - w / 2.0f) / rx, v = (y + 0.5f - h / 2.0f) / ry;
            float d = std::sqrt(u * u + v * v);
            if (d > 1) continue;
            // The level falls from hi at the centre to lo at the rim with the square of d: for lo
            // 10, hi 15 and d 0.5 it is 10 + 5 * 0.75 = 13.75, which dither splits between 13 and
            // 14.
            float l = lo + (hi - lo) * (1 - d * d);
            im.set(x, y, uint8_t(ramp * 16 + std::clamp(dither(l, x, y), lo, hi)));
        }
    return im;
}

// Each pass turns the picture a quarter clockwise by sending (x, y) to (h-1-y, x) in a picture
// with width and height swapped, so times 2 is a half turn and 3 a quarter anticlockwise.
Img rot90(const Img &s, int times) {
    Img cur = s;
    for (int t = 0; t < times; t++) {
        Img n(cur.h, cur.w);
        for (int y = 0; y < cur.h; y++)
            for (int x = 0; x < cur.w; x++) n.set(cur.h - 1 - y, x, cur.at(x, y));
        cur = n;
    }
    even_width(cur);
    return cur;
}

// An explosion frame: a fireball growing, then breaking up into smoke.
Img explosion(int size, int frame, int frames, int seed) {
    Img im(size, size);
    // t runs from 1/frames up to exactly 1 on the last frame. The radius grows with its square
    // root: for size 32 and 6 frames, frame 0 has t ≈ 0.167 and rad ≈ 16 * 0.595 ≈ 9.5, and the
    // last frame has rad ≈ 15.2.
    float t = (frame + 1.0f) / frames;
    float c = size / 2.0f;
    float rad = c * (0.35f + 0.6f * std::sqrt(t));
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy) / rad;
            // Shifting the noise down by 0.6 per frame makes the ragged rim and the fire pattern
            // churn from frame to frame, while the seed keeps the three explosion sizes apart.
            float n = fbm(x * 0.18f + seed, y * 0.18f + frame * 0.6f, seed, 3);
            float edge = 0.75f + 0.5f * n;
            if (d > edge) continue;
            float heat = (1 - d / edge) * (1.3f - t) + n * 0.4f - t * 0.3f;
            // Past t = 0.6 the cut-off rises with t, so more and more low-noise pixels drop out;
            // on the last frame every pixel with n < 0.64 is a hole.
            if (t > 0.6f && n < (t - 0.6f) * 1.6f) continue; // holes as it breaks up
            // Hot pixels take fire levels 4..15; cooler ones turn to rock-coloured smoke, so the
            // ball darkens from the rim inwards as t lowers the heat.
            if (heat > 0.25f) {
                float l = std::clamp(4 + heat * 13, 4.0f, 15.0f);
                im.set(x, y, uint8_t(FIRE * 16 + std::clamp(dither(l, x, y), 3, 15)));
            } else {
                float l = std::clamp(3 + heat * 30 + n * 4, 2.0f, 9.0f);
                im.set(x, y, uint8_t(ROCK * 16 + dither(l, x, y)));
            }
        }
    return im;
}

Img smoke(int size, int frame, int frames) {
    Img im(size, size);
    float t = (frame + 1.0f) / frames;
    // Unlike the fireball, the radius grows linearly, from 0.4 to 0.95 of the half size.
    float c = size / 2.0f, rad = c * (0.4f + 0.55f * t);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy) / rad;
            // The fixed seed and a whole noise unit of scroll per frame make every smoke puff
            // share one drifting pattern.
            float n = fbm(x * 0.2f, y * 0.2f + frame, 5, 3);
            if (d > 0.7f + 0.5f * n) continue;
            if (t > 0.5f && n < (t - 0.5f) * 1.2f) continue;
            float l = 5 + (1 - d) * 5 + n * 3 - t * 3;
            im.set(x, y, uint8_t(GREY * 16 + std::clamp(dither(l, x, y), 2, 12)));
        }
    return im;
}

Img cloud(int w, int h, int seed) {
    Img im(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float u = (x + 0.5f - w / 2.0f) / (w / 2.0f), v = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            float n = fbm(x * 0.03f, y * 0.03f, seed, 5);
            // v counts 1.3 times as much as u, so the body is flatter than the box; the noise
            // moves the edge by up to ±0.6, and the 0.15 threshold then leaves a ragged outline.
            float body = 1 - (u * u + v * v * 1.3f) + (n - 0.5f) * 1.2f;
            if (body < 0.15f) continue;
            // Only the bright end of the paper ramp: the blends of cloud over
            // ground then stay near the haze colours the palette holds.
            float l = 12 + body * 3 - v * 2;
            im.set(x, y, uint8_t(PAPER * 16 + std::clamp(dither(l, x, y), 11, 15)));
        }
    return im;
}

// A round item token with a symbol painted on it.
Img token(int ramp, int sym_ramp, const char *sym, int frame) {
    Img mask(32, 32);
    // Odd frames narrow the disc by one pixel, so the two frames of a token alternate between two
    // widths.
    ellipse_fill(mask, 16, 16, 14.5f - (frame % 2), 14.5f, 1);
    Img im(32, 32);
    emboss(im, mask, {{}, {ramp, 8, 15, 5}});
    int tw = text_width(sym, 2);
    // The symbol is drawn twice, centred on column 16: first a dark copy one pixel right and down
    // as a drop shadow, then the bright copy over it.
    text(im, 16 - tw / 2 + 1, 10, sym, C(GREY, 1), 2);
    text(im, 16 - tw / 2, 9, sym, C(sym_ramp, 15), 2);
    outline(im, ink());
    return im;
}

// Weapon icon of the status display: a framed dark plate with a picture.
Img icon(const Img &pic) {
    Img im(36, 28);
    Img mask(36, 28);
    // The mask is a three-pixel frame of value 1 round a plate of value 2, so emboss gives the
    // steel border and the navy plate their own materials.
    fill_rect(mask, 0, 0, 35, 27, 1);
    fill_rect(mask, 3, 3, 32, 24, 2);
    emboss(im, mask, {{}, {STEEL, 4, 14, 2}, {NAVY, 1, 4, 2}});
    // The picture is centred on the plate; its zero pixels let the plate show through.
    blit(im, pic, 18 - pic.w / 2, 14 - pic.h / 2);
    return im;
}

Img missile(int body, int frame) {
    Img mask(14, 30);
    polygon(mask, {7, 1, 10, 6, 10, 21, 4, 21, 4, 6}, 1);
    polygon(mask, {4, 15, 1, 23, 4, 21}, 2);
    polygon(mask, {10, 15, 13, 23, 10, 21}, 2);
    Img im(14, 30);
    emboss(im, mask, {{}, {body, 9, 15, 2}, {RED, 8, 13, 1}});
    // The flame's vertical radius is 3.5 on frame 0 and 4.5 on frame 1, so the exhaust flickers
    // between the two frames.
    ellipse_fill(im, 7, 25, 2.5f, 3.5f + frame, C(FIRE, 13));
    ellipse_fill(im, 7, 24, 1.2f, 2.0f, C(FIRE, 15));
    outline(im, ink());
    return im;
}

} // namespace

// Fills out with every effect sprite under its spr() key; frame numbers in the names start at 1,
// and a repeated key would replace the earlier picture.
void make_effects(Sprites &out) {
    // ---- player guns ----
    // Every shot has a near-white core inside a dark ring: the core reads on
    // dark ground, the ring on bright ground. Player tracers are blue-white,
    // enemy shots red-yellow.
    for (int f = 0; f < 2; f++) {
        Img b(8, 20);
        // The outer colour alternates between levels 11 and 13 over the two frames.
        ellipse_fill(b, 4, 10, 2.6f, 8.5f, C(SKY, 11 + f * 2));
        ellipse_fill(b, 4, 8, 1.3f, 5, C(PAPER, 15));
        outline(b, ink());
        out[spr("bala" + std::to_string(f + 1))] = b;
        // The same bullet is turned a quarter clockwise, a quarter anticlockwise and a half turn
        // for the other three directions.
        out[spr("metd" + std::to_string(f + 1))] = rot90(b, 1);
        out[spr("meti" + std::to_string(f + 1))] = rot90(b, 3);
        out[spr("meta" + std::to_string(f + 1))] = rot90(b, 2);
        Img t = glow(10, 20, 4.0f + f * 0.5f, 9.0f, SKY, 10, 15);
        outline(t, ink());
        out[spr("plasma" + std::to_string(f + 1))] = t;
    }
    {
        // Beam tiles repeat downwards, so only their sides get the dark edge.
        Img tile(8, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 8; x++) {
                // d is twice the distance from the tile's centre line: 7 at columns 0 and 7, which
                // take the ink edge, and 1 at columns 3 and 4, which get level 15. The stripe term
                // drops one level every other 4 rows, and 16 rows hold two whole stripe periods.
                int d = std::abs(2 * x - 7);
                tile.set(x, y, d >= 7 ? ink() : C(SKY, 15 - d / 2 - ((y / 4) % 2)));
            }
        out[spr("laser")] = tile;
        Img t2(12, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 12; x++) {
                int d = std::abs(2 * x - 11);
                // Columns 3..8 (d < 5) form a white core and the rest a purple sheath; the edge is
                // at columns 0 and 11.
                t2.set(x, y, d >= 11 ? ink() : d < 5 ? C(PAPER, 15) : C(PURPLE, 15 - (y / 4) % 2));
            }
        out[spr("laserid")] = t2;
        Img t3(10, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 10; x++) {
                int d = std::abs(2 * x - 9);
                t3.set(x, y, d >= 9 ? ink() : d < 4 ? C(FIRE, 15) : C(RED, 15 - (y / 3) % 2));
            }
        out[spr("rayo")] = t3;
    }
    for (int f = 0; f < 4; f++) {
        Img s(20, 20);
        sphere(s, 10, 10, 8, EMERALD, 7, 15);
        float a = f * 90 * 3.14159f / 180;
        // The highlight moves a quarter turn round the centre each frame at radius 4: frame 1 has
        // a = π/2 and puts it at (10, 14).
        disc(s, 10 + 4 * std::cos(a), 10 + 4 * std::sin(a), 2, C(PAPER, 15));
        outline(s, ink());
        out[spr("sat" + std::to_string(f + 1))] = s;
    }
    // ---- enemy shots ----
    for (int f = 0; f < 2; f++) {
        Img b(16, 16);
        sphere(b, 8, 8, 5.5f + f, FIRE, 10, 15);
        disc(b, 7, 7, 2.0f, C(PAPER, 15));
        // Two outlines, a dark red ring first and then ink round that, give enemy balls a
        // two-pixel rim.
        outline(b, C(RED, 3));
        outline(b, ink());
        out[spr("benem" + std::to_string(f + 1))] = b;
        Img bomba(14, 22);
        Img m(14, 22);
        ellipse_fill(m, 7, 13, 5, 7, 1);
        polygon(m, {3, 7, 11, 7, 10, 1, 4, 1}, 2);
        emboss(bomba, m, {{}, {STEEL, 11, 15, 3}, {RED, 8, 11 + f * 4, 1}});
        outline(bomba, ink());
        outline(bomba, ink());
        out[spr("bomba" + std::to_string(f + 1))] = bomba;
    }
    // ---- special weapons ----
    for (int f = 0; f < 2; f++) {
        out[spr("misil" + std::to_string(f + 1))] = missile(STEEL, f);
        out[spr("misill" + std::to_string(f + 1))] = missile(SAND, f);
        Img w(40, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 40; x++) {
                float v = std::abs(y - 7.5f) / 7.5f;
                // Adding π per frame swaps crests and troughs, so the two frames alternate. Rows
                // are kept within 0.35..0.95 of the half height, depending on the wave, with the
                // brightest level on the centre row.
                float wave = 0.5f + 0.5f * std::sin(x * 0.45f + f * 3.14159f);
                if (v > 0.35f + 0.6f * wave) continue;
                w.set(x, y, C(TEAL, 15 - int(v * 6)));
            }
        outline(w, ink());
        out[spr("barr" + std::to_string(f + 1))] = w;
    }
    for (int f = 0; f < 4; f++) {
        // f % 2 * 2.5f is (f % 2) * 2.5, so odd frames have radius 12.5 and even ones 10, making
        // the ball pulse.
        Img b = glow(26, 26, 10 + f % 2 * 2.5f, 10 + f % 2 * 2.5f, EMERALD, 9, 15);
        disc(b, 13, 13, 4, C(PAPER, 15));
        outline(b, ink());
        out[spr("bola" + std::to_string(f + 1))] = b;
    }
    for (int f = 0; f < 8; f++) {
        // The atomic bomb rises and swells, glowing hotter.
        int s = 20 + f * 4;
        Img m(s, s + 8);
        // The sprite grows 4 pixels a frame, from 20 to 48; the extra 8 rows leave room for the
        // tail, which runs from the body's centre down to row s + 2.
        ellipse_fill(m, s / 2.0f, s / 2.0f + 2, s / 2.0f - 2, s / 2.0f - 1, 1);
        polygon(m, {s / 2.0f - 4, float(s) + 2, s / 2.0f + 4, float(s) + 2, s / 2.0f, s / 2.0f}, 2);
        Img im(s, s + 8);
        // From frame 5 on the body turns from sand to fire, and its lowest level rises by one each
        // frame.
        emboss(im, m, {{}, {f < 4 ? SAND : FIRE, 3 + f, 15, 4}, {ROCK, 2, 9, 2}});
        text(im, s / 2 - 2, s / 2 - 2, "*", C(RED, 3), 1);
        outline(im, ink());
        even_width(im);
        out[spr("atom" + std::to_string(f + 1))] = im;
    }
    out[spr("imisil")] = icon(missile(STEEL, 0));
    {
        Img two(24, 28);
        blit(two, missile(SAND, 0), 0, 0);
        // The missiles are 14 wide and 12 apart, so their pictures overlap by two columns; blit
        // leaves the first one's pixels under the second's transparent ones.
        blit(two, missile(SAND, 0), 12, 0);
        out[spr("imisill")] = icon(two);
    }
    out[spr("ibola")] = icon(glow(22, 22, 10, 10, EMERALD, 3, 15));
    {
        Img w(30, 12);
        for (int x = 0; x < 30; x++)
            for (int y = 0; y < 12; y++)
                if (std::abs(y - 6 + 4 * std::sin(x * 0.5f)) < 2) w.set(x, y, C(TEAL, 14));
        out[spr("ibarr")] = icon(w);
    }
    {
        Img a(22, 22);
        sphere(a, 11, 11, 9, FIRE, 4, 15);
        text(a, 9, 7, "*", C(RED, 2), 1);
        out[spr("iatom")] = icon(a);
    }
    {
        Img l(10, 22);
        fill_rect(l, 3, 0, 6, 21, C(PURPLE, 14));
        fill_rect(l, 4, 0, 5, 21, C(PAPER, 15));
        out[spr("ilaser")] = icon(l);
    }
    // ---- things ----
    const struct {
        const char *name;
        int size, frames, seed;
    } explosions[] = {{"expp", 32, 6, 3}, {"expm", 56, 8, 9}, {"expg", 96, 8, 17}};
    for (const auto &e : explosions)
        for (int f = 0; f < e.frames; f++)
            out[spr(e.name + std::to_string(f + 1))] = explosion(e.size, f, e.frames, e.seed);
    for (int f = 0; f < 6; f++) out[spr("humo" + std::to_string(f + 1))] = smoke(28, f, 6);
    for (int f = 0; f < 4; f++) {
        Img s(20, 20);
        for (int k = 0; k < 6; k++) {
            float a = k * 60 * 3.14159f / 180 + f * 0.3f;
            // The six sparks, 60° apart, turn 0.3 radians and move outward each frame, from radii
            // 2..4 to 8..11.5, while their level falls from 15 to 9.
            float r0 = 2 + f * 2, r1 = 4 + f * 2.5f;
            line(s, int(10 + r0 * std::cos(a)), int(10 + r0 * std::sin(a)),
                 int(10 + r1 * std::cos(a)), int(10 + r1 * std::sin(a)), C(FIRE, 15 - f * 2), 2);
        }
        out[spr("chispa" + std::to_string(f + 1))] = s;
    }
    for (int f = 0; f < 5; f++)
        out[spr("azul" + std::to_string(f + 1))] =
            glow(32, 32, 6 + f * 2.5f, 6 + f * 2.5f, SKY, 4, 15 - f);
    out[spr("nube1")] = cloud(200, 110, 11);
    out[spr("nube2")] = cloud(150, 90, 23);
    out[spr("nube3")] = cloud(260, 130, 37);
    // ---- items ----
    for (int f = 0; f < 4; f++) {
        // A coin turning about its vertical axis.
        float sx = std::abs(std::cos(f * 3.14159f / 4));
        Img m(28, 28);
        ellipse_fill(m, 14, 14, std::max(2.0f, 12 * sx), 12, 1);
        Img c(28, 28);
        emboss(c, m, {{}, {SAND, 8, 15, 3}});
        if (sx > 0.5f) text(c, 12, 10, "$", C(BROWN, 3), 1);
        outline(c, ink());
        out[spr("dinero" + std::to_string(f + 1))] = c;
    }
    const struct {
        const char *name;
        int ramp, sym_ramp;
        const char *text;
    } tokens[] = {
        {"mas", FIRE, RED, "+1"},      {"veloc", SKY, PAPER, ">>"}, {"energ", EMERALD, PAPER, "E"},
        {"itder", STEEL, SAND, ">"},   {"itizq", STEEL, SAND, "<"}, {"itaba", STEEL, SAND, "V"},
        {"itsat", TEAL, EMERALD, "O"}, {"ittri", SKY, PURPLE, "W"}, {"itlas", PAPER, PURPLE, "L"}};
    // Both frames of every token are made, and the frame number selects the narrower disc in
    // token().
    for (int f = 0; f < 2; f++)
        for (const auto &t : tokens)
            out[spr(t.name + std::to_string(f + 1))] = token(t.ramp, t.sym_ramp, t.text, f);
}

} // namespace art
