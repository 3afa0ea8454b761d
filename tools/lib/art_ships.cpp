// Player ships and enemy craft, rendered from small 3D models.
#include "art_palette.h"
#include "art_shade.h"
#include "art_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

namespace {

std::string num2(int i) {
    char b[8];
    // Pads to two digits, so 3 becomes "03", as in hero01..hero15.
    std::snprintf(b, sizeof b, "%02d", i);
    return b;
}

// Swept-wing fighter of player 1: steel body, blue canopy, red stripes.
Model fighter(int body, int trim, int glass) {
    // Each material is {ramp, lo, hi}, and render reads only those three. The last argument of
    // add_sym indexes this list: 0 body, 1 trim, 2 glass, 3 steel.
    Model m;
    // Bright hull shades: the body itself must read on dark ground.
    m.mats = {{body, 10, 15}, {trim, 7, 14}, {glass, 7, 15}, {STEEL, 6, 11}};
    // Fuselage: nose, ridge, tail.
    m.add_sym(0, 27, 2, 4, 10, 2, 0, 8, 6, 0);
    // The hull runs from the nose near y 27 to the tail at y -24, which is where ship_frame puts
    // the flame.
    m.add_sym(4, 10, 2, 5, -18, 2, 0, 8, 6, 0);
    m.add_sym(0, 8, 6, 5, -18, 2, 0, -16, 5, 0);
    m.add_sym(0, -16, 5, 5, -18, 2, 0, -24, 2, 3);
    // Canopy.
    m.add_sym(0, 16, 4.5f, 2.5f, 6, 5, 0, 2, 7.5f, 2);
    // Wings, swept back, with a stripe on the leading edge.
    m.add_sym(4, 6, 2, 27, -14, 0, 5, -12, 2, 0);
    m.add_sym(4, 6, 2.2f, 10, 0, 1.8f, 15, -3, 1.5f, 1);
    m.add_sym(27, -14, 0, 29, -19, 0, 20, -16, 0.5f, 1);
    // Tail planes.
    m.add_sym(3, -14, 2.5f, 12, -24, 1.5f, 3, -22, 2.5f, 0);
    // Fins.
    m.add_sym(2.5f, -10, 3, 2.5f, -22, 3, 3, -22, 9, 3);
    return m;
}

// Delta-wing ship of player 2: gold body, red trim, amber canopy.
Model delta(int body, int trim, int glass) {
    Model m;
    m.mats = {{body, 9, 15}, {trim, 8, 15}, {glass, 7, 15}, {ROCK, 5, 11}};
    m.add_sym(0, 28, 3, 6, 0, 3, 0, 4, 7, 0);
    m.add_sym(6, 0, 3, 6, -20, 2, 0, 4, 7, 0);
    m.add_sym(0, 4, 7, 6, -20, 2, 0, -20, 5, 0);
    m.add_sym(0, 14, 5.5f, 3, 4, 6, 0, 0, 8, 2);
    // Delta wings reaching back, with gold tips.
    m.add_sym(5, 12, 2, 28, -22, 0, 6, -20, 2, 0);
    m.add_sym(24, -14, 0.5f, 30, -24, 0, 26, -24, 0, 1);
    m.add_sym(5, 12, 2.2f, 12, 0, 1.6f, 8, 0, 2.4f, 1);
    // Twin engines.
    m.add_sym(8, -10, 3, 12, -24, 2, 6, -24, 3, 3);
    return m;
}

// Small interceptor (enemy): forward-swept wings.
Model interceptor(int body, int trim) {
    Model m;
    m.mats = {{body, 3, 13}, {trim, 4, 14}, {RED, 6, 15}, {STEEL, 2, 8}};
    m.add_sym(0, 18, 2, 3, 4, 2, 0, 0, 5, 0);
    m.add_sym(3, 4, 2, 3, -14, 2, 0, 0, 5, 0);
    m.add_sym(0, 0, 5, 3, -14, 2, 0, -14, 3, 3);
    // The tips (y 6) lie ahead of the roots (y 0), so the wing sweeps forward.
    m.add_sym(3, 0, 2, 17, 6, 0.5f, 16, 0, 0.5f, 1);
    m.add_sym(3, 0, 2, 16, 0, 0.5f, 4, -10, 2, 0);
    m.add_sym(0, 8, 4, 1.8f, 2, 4.5f, 0, -2, 5.5f, 2);
    return m;
}

// Heavy bomber (enemy): wide straight wings with four engines.
Model bomber(int body, int trim) {
    Model m;
    m.mats = {{body, 3, 13}, {trim, 3, 12}, {SKY, 6, 14}, {ROCK, 2, 8}};
    m.add_sym(0, 26, 3, 5, 12, 3, 0, 10, 8, 0);
    m.add_sym(5, 12, 3, 5, -22, 3, 0, 10, 8, 0);
    m.add_sym(0, 10, 8, 5, -22, 3, 0, -22, 6, 0);
    m.add_sym(5, 6, 3, 32, 2, 1, 5, -4, 3, 1);
    m.add_sym(32, 2, 1, 32, -4, 1, 5, -4, 3, 1);
    // Pods at x 12 and 22, mirrored, give four engines.
    for (float ex : {12.0f, 22.0f}) {
        m.add_sym(ex - 2, 8, 3, ex + 2, 8, 3, ex, -6, 4, 3);
    }
    m.add_sym(4, -16, 3, 14, -24, 1.5f, 4, -22, 3, 1);
    m.add_sym(0, 20, 5.5f, 2.5f, 14, 6, 0, 12, 8.5f, 2);
    return m;
}

Img ship_frame(const Model &m, int w, int h, float roll, float yaw, float scale, bool flame,
               int flicker) {
    Img im = render(m, w, h, roll, yaw, scale);
    // Two rings of ink: the ship reads on bright ground, and a ring survives the
    // halving of the 320-pixel mode.
    outline(im, ink());
    outline(im, ink());
    if (flame) {
        // Engine flame behind the tail (below for ships flying up).
        float cx = w / 2.0f, ty = yaw > 90 ? h / 2.0f - 24 * scale : h / 2.0f + 24 * scale;
        // Example at scale 1 with flicker 1: the flame is 6 long, and the outer ellipse is centred
        // 3.6 past the tail with radii 3.2 x 4.8.
        float len = (5 + flicker) * scale;
        float dir = yaw > 90 ? -1.0f : 1.0f;
        Img fl(w, h);
        // The darker outer fire goes down first, then a smaller, hotter core nearer the tail.
        ellipse_fill(fl, cx, ty + dir * len * 0.6f, 3.2f * scale, len * 0.8f, C(FIRE, 9));
        ellipse_fill(fl, cx, ty + dir * len * 0.4f, 1.8f * scale, len * 0.5f, C(FIRE, 14));
        // The flame fills only empty pixels, so it stays behind the hull and its ink rings.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (!im.at(x, y) && fl.at(x, y)) im.set(x, y, fl.at(x, y));
    }
    return im;
}

} // namespace

void make_players(Sprites &out) {
    Model p1 = fighter(STEEL, RED, SKY);
    Model p2 = delta(SAND, RED, FIRE);
    // Left steps are 50/8 = 6.25 degrees and right steps 50/6, about 8.33, so frame 4 banks -25
    // and frame 11 banks 25.
    for (int f = 0; f < 15; f++) {
        // Frame 8 is level; 0 hard left, 14 hard right.
        float roll = f < 8 ? -50.0f * (8 - f) / 8.0f : 50.0f * (f - 8) / 6.0f;
        // Flicker alternates 0 and 1 from one frame to the next.
        out[".\\PLAYER1\\hero" + num2(f + 1) + ".pcx"] =
            ship_frame(p1, 64, 66, roll, 0, 1.0f, true, f % 2);
        out[".\\PLAYER2\\hero" + num2(f + 1) + ".pcx"] =
            ship_frame(p2, 64, 66, roll, 0, 1.0f, true, f % 2);
    }
    // The small ship of the status display.
    Img small = ship_frame(p1, 28, 28, 0, 0, 0.42f, false, 0);
    // The status ship is drawn without a flame.
    out[".\\player1\\navevida.pcx"] = small;
}

void make_enemies(Sprites &out) {
    struct Colour {
        const char *name;
        int body, trim;
    };
    // All four colourings share the interceptor model, and each gets frames 1..4.
    const Colour cazas[] = {{"caza", ROCK, STEEL},
                            {"cazar", RED, FIRE},
                            {"cazav", EMERALD, OLIVE},
                            {"cazao", SAND, FIRE}};
    for (const Colour &c : cazas) {
        Model m = interceptor(c.body, c.trim);
        for (int f = 0; f < 4; f++) {
            // Frames 0..3 roll 0, 14, about 0 and -14, a gentle rock. Yaw 180 points the nose
            // down.
            float roll = 14.0f * std::sin(f * 3.14159f / 2);
            out[std::string(".\\SPR\\") + c.name + std::to_string(f + 1) + ".pcx"] =
                ship_frame(m, 44, 44, roll, 180, 1.05f, true, f % 2 * 2);
        }
    }
    const Colour bombers[] = {{"bomb", OLIVE, ROCK}, {"bombn", NAVY, PURPLE}};
    for (const Colour &c : bombers) {
        Model m = bomber(c.body, c.trim);
        for (int f = 0; f < 2; f++)
            out[std::string(".\\SPR\\") + c.name + std::to_string(f + 1) + ".pcx"] =
                ship_frame(m, 80, 64, 0, 180, 1.15f, true, f * 3);
    }
    // Saucer: a shaded disc with a dome and running lights going round.
    for (int f = 0; f < 4; f++) {
        Img mask(52, 52);
        // Id 1 is the disc and id 2 the dome drawn over it, so emboss bevels each on its own.
        ellipse_fill(mask, 26, 28, 24, 16, 1);
        ellipse_fill(mask, 26, 24, 11, 9, 2);
        Img im(52, 52);
        // Entry 0 only fills index 0. The fourth initialiser is the bevel: 6 for the disc, 5 for
        // the dome.
        emboss(im, mask, {{}, {STEEL, 3, 13, 6}, {TEAL, 5, 15, 5}});
        for (int k = 0; k < 8; k++) {
            // Lights advance 11 degrees a frame, and the colour parity (k + f) % 2 swaps every
            // frame.
            float a = (k * 45 + f * 11) * 3.14159f / 180;
            float lx = 26 + 19 * std::cos(a), ly = 30 + 11 * std::sin(a);
            disc(im, lx, ly, 2.2f, (k + f) % 2 ? C(FIRE, 14) : C(RED, 8));
        }
        outline(im, ink());
        out[".\\SPR\\disco" + std::to_string(f + 1) + ".pcx"] = im;
    }
    // Tank: hull with treads, turret turning towards the player.
    for (int f = 0; f < 4; f++) {
        Img mask(44, 52);
        fill_rect(mask, 4, 4, 11, 47, 1);
        fill_rect(mask, 32, 4, 39, 47, 1);
        fill_rect(mask, 10, 8, 33, 44, 2);
        Img im(44, 52);
        emboss(im, mask, {{}, {ROCK, 1, 7, 2}, {OLIVE, 3, 12, 5, 0.3f, 7}});
        // Tread lines come every 6 rows, starting at row 5 or 8, so alternate frames shift them
        // half a step and the treads roll.
        for (int y = 5 + f % 2 * 3; y < 47; y += 6) {
            line(im, 4, y, 11, y, C(GREY, 2));
            line(im, 32, y, 39, y, C(GREY, 2));
        }
        Img tur(44, 52);
        ellipse_fill(tur, 22, 24, 9, 9, 1);
        // The barrel angles are 72, 84, 96 and 108 degrees; with screen y pointing down, 90 points
        // straight down.
        float a = (90 + (f - 1.5f) * 12) * 3.14159f / 180;
        Img barrel(44, 52);
        line(barrel, 22, 24, int(22 + 20 * std::cos(a)), int(24 + 20 * std::sin(a)), 1, 4);
        // Turret and barrel share id 1 in their own mask, so they bevel as one shape measured from
        // their own outline rather than the hull's.
        Img tm(44, 52);
        blit(tm, barrel, 0, 0);
        blit(tm, tur, 0, 0);
        Img ti(44, 52);
        emboss(ti, tm, {{}, {OLIVE, 4, 14, 4}});
        blit(im, ti, 0, 0);
        outline(im, ink());
        out[".\\SPR\\tanque" + std::to_string(f + 1) + ".pcx"] = im;
    }
    // Ground turret: armoured dome on a base plate, light blinking.
    for (int f = 0; f < 2; f++) {
        Img mask(44, 44);
        fill_rect(mask, 2, 2, 41, 41, 1);
        ellipse_fill(mask, 22, 22, 14, 14, 2);
        // The barrel has its own id 3 and is 5 wide, running from the dome's centre down to the
        // plate edge.
        line(mask, 22, 22, 22, 42, 3, 5);
        Img im(44, 44);
        emboss(im, mask, {{}, {ROCK, 2, 9, 3}, {STEEL, 3, 14, 6}, {STEEL, 2, 10, 2}});
        disc(im, 22, 18, 3, f ? C(RED, 14) : C(RED, 5));
        outline(im, ink());
        out[".\\SPR\\torre" + std::to_string(f + 1) + ".pcx"] = im;
    }
    // Patrol boat with a foaming wake.
    for (int f = 0; f < 2; f++) {
        Img mask(36, 84);
        // The hull points down to (18, 78). The wake at the top is drawn after the outline, so it
        // gets no ink ring.
        polygon(mask, {18, 78, 4, 58, 4, 10, 32, 10, 32, 58}, 1);
        fill_rect(mask, 10, 22, 25, 44, 2);
        ellipse_fill(mask, 18, 54, 5, 5, 3);
        Img im(36, 84);
        emboss(im, mask, {{}, {PAPER, 1, 12, 3}, {STEEL, 3, 13, 3}, {ROCK, 2, 10, 3}});
        outline(im, ink());
        for (int k = 0; k < 6; k++) {
            // Six wake lines, two rows apart, spread outward as k grows; f moves them down one
            // row.
            int y = 2 + k * 2 + f;
            line(im, 10 - k, y, 12 - k / 2, y, C(SKY, 15));
            line(im, 24 + k / 2, y, 26 + k, y, C(SKY, 15));
        }
        out[".\\SPR\\lancha" + std::to_string(f + 1) + ".pcx"] = im;
    }
    // Drone: a small body under spinning rotor blades.
    for (int f = 0; f < 4; f++) {
        Img mask(36, 36);
        ellipse_fill(mask, 18, 18, 7, 9, 1);
        Img im(36, 36);
        emboss(im, mask, {{}, {FIRE, 3, 12, 4}});
        disc(im, 18, 21, 2.5f, C(SKY, 14));
        // The blades turn 22.5 degrees a frame. Two crossed blades repeat every 90 degrees, so
        // four frames close the loop.
        float a = f * 22.5f * 3.14159f / 180;
        for (int k = 0; k < 2; k++) {
            float b = a + k * 3.14159f / 2;
            line(im, int(18 - 16 * std::cos(b)), int(18 - 16 * std::sin(b)),
                 int(18 + 16 * std::cos(b)), int(18 + 16 * std::sin(b)), C(GREY, 11), 2);
        }
        outline(im, ink());
        out[".\\SPR\\dron" + std::to_string(f + 1) + ".pcx"] = im;
    }
    // Asteroid: a cratered rock turning.
    {
        Img mask(52, 52);
        std::vector<float> poly;
        Rng r(77);
        for (int k = 0; k < 14; k++) {
            float a = k * 2 * 3.14159f / 14, rad = 19 + r.range(0, 6);
            poly.push_back(26 + rad * std::cos(a));
            poly.push_back(26 + rad * std::sin(a));
        }
        polygon(mask, poly, 1);
        // Craters sit at x 18, 24, 30, 36 and y 16, 29, 22, 35; (k * 13) % 20 scatters the rows.
        for (int k = 0; k < 4; k++) ellipse_fill(mask, 18 + k * 6, 16 + (k * 13) % 20, 4, 3, 2);
        for (int f = 0; f < 8; f++) {
            // The mask is turned and then embossed, so the light stays at the upper left in all 8
            // frames of 45 degrees.
            Img rm = rotate(mask, f * 45.0f);
            Img im(52, 52);
            emboss(im, rm, {{}, {ROCK, 2, 12, 7, 0.35f, 3}, {BROWN, 1, 8, 3}});
            outline(im, ink());
            out[".\\SPR\\aster" + std::to_string(f + 1) + ".pcx"] = im;
        }
    }
    // Medusa: a glowing alien pulsing and waving its tentacles.
    for (int f = 0; f < 4; f++) {
        // p runs 0, 1, 0, -1: the bell widens by 2 while flattening by 1, then the other way.
        float p = std::sin(f * 3.14159f / 2);
        Img mask(52, 60);
        ellipse_fill(mask, 26, 20, 17 + p * 2, 14 - p, 1);
        for (int k = 0; k < 5; k++) {
            float x = 12 + k * 7;
            for (int s = 0; s < 8; s++) {
                float y = 30 + s * 3.5f;
                // The phase gains about a quarter turn each frame, and offsets by s and k send a
                // wave along and across the tentacles.
                float dx = 3 * std::sin(s * 0.9f + f * 1.57f + k);
                // Discs shrink from radius 2.6 at the bell to 1.2 at the tip.
                disc(mask, x + dx, y, 2.6f - s * 0.2f, 2);
            }
        }
        Img im(52, 60);
        emboss(im, mask, {{}, {PURPLE, 4, 15, 8}, {MAGENTA, 3, 12, 2}});
        disc(im, 20, 18, 3, C(EMERALD, 14));
        disc(im, 32, 18, 3, C(EMERALD, 14));
        outline(im, ink());
        out[".\\SPR\\medusa" + std::to_string(f + 1) + ".pcx"] = im;
    }
    // Supply capsule that drops a weapon: a ringed pod with a blinking beacon.
    for (int f = 0; f < 2; f++) {
        Img mask(40, 48);
        ellipse_fill(mask, 20, 24, 14, 20, 1);
        fill_rect(mask, 6, 20, 33, 27, 2);
        Img im(40, 48);
        emboss(im, mask, {{}, {PAPER, 2, 13, 6}, {SAND, 4, 13, 2}});
        // The beacon alternates between shade 15 and shade 4.
        disc(im, 20, 10, 3.5f, f ? C(EMERALD, 15) : C(EMERALD, 4));
        outline(im, ink());
        out[".\\SPR\\portad" + std::to_string(f + 1) + ".pcx"] = im;
    }
}

Img icon(int size) {
    const float k = size / 64.0f;
    Img im(size, size, 0);
    // A disc of night sky, lighter towards the middle, behind the player's ship.
    const float c = (size - 1) / 2.0f, r = size / 2.0f - 0.5f;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            // d is the distance from the centre in radii. Pixels beyond 1 stay 0, which is
            // transparent.
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / r;
            if (d > 1.0f) continue;
            // Inside the rim, the NAVY shade runs from 6 at the centre to about 2.2 near the edge.
            im.set(x, y, d > 0.94f ? C(SKY, 9) : C(NAVY, dither(6.0f - 4.0f * d, x, y)));
        }
    // A size of 32 gives k 0.5 and a ship scale of 0.425.
    Img ship = ship_frame(fighter(STEEL, RED, SKY), size, size, 0, 0, 0.85f * k, true, 0);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            if (ship.at(x, y)) im.set(x, y, ship.at(x, y));
    return im;
}

} // namespace art
