// Mothership bodies and parts, and the pictures drawn over a stage.
#include "art_palette.h"
#include "art_shade.h"
#include "art_sprites.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

std::string spr(const std::string &n) {
    return ".\\SPR\\" + n + ".pcx";
}

struct Look {
    int hull, deck, glow;
};

// One look per stage: hull, deck plating and lights.
const Look kLooks[9] = {
    {STEEL, ROCK, FIRE},     {TEAL, STEEL, SKY},      {SAND, BROWN, FIRE},
    {NAVY, STEEL, SKY},      {PAPER, SKY, TEAL},      {ROCK, MAGENTA, FIRE},
    {STEEL, OLIVE, EMERALD}, {PURPLE, NAVY, MAGENTA}, {MAGENTA, PURPLE, EMERALD},
};

// Body sizes per stage; the tree generator places the parts against them.
const int kBodySize[9][2] = {{300, 150}, {280, 180}, {340, 170}, {320, 170}, {300, 160},
                             {320, 160}, {360, 140}, {300, 180}, {300, 190}};

int body_w(int stage) {
    return kBodySize[stage][0];
}
int body_h(int stage) {
    return kBodySize[stage][1];
}

// Battleship: a symmetric hull from a profile of half widths, decks and side
// pods; the bow points down towards the players.
void hull_ship(Img &mask, int stage, int w, int h) {
    Rng r{uint32_t(100 + stage)};
    int n = 9;
    float cx = w / 2.0f;
    std::vector<float> half(size_t(n + 1));
    for (int k = 0; k <= n; k++) {
        float t = float(k) / n;
        float base = std::sin(std::min(1.0f, t * 1.15f) * 3.14159f * 0.9f + 0.25f);
        half[size_t(k)] = std::max(14.0f, (w / 2.0f - 6) * (0.35f + 0.65f * base) -
                                              float(r.range(0, 30)) * (k % 2));
    }
    half[size_t(n)] = 16;
    std::vector<float> poly;
    for (int k = 0; k <= n; k++) {
        poly.push_back(cx + half[size_t(k)]);
        poly.push_back(4 + (h - 8) * float(k) / n);
    }
    for (int k = n; k >= 0; k--) {
        poly.push_back(cx - half[size_t(k)]);
        poly.push_back(4 + (h - 8) * float(k) / n);
    }
    polygon(mask, poly, 1);
    fill_rect(mask, int(cx - 34), 18, int(cx + 33), h - 40, 2);
    ellipse_fill(mask, cx, h * 0.45f, 26, 22, 3);
    for (int sd = -1; sd <= 1; sd += 2) {
        ellipse_fill(mask, cx + sd * w * 0.3f, h * 0.3f, 18, 30, 2);
        fill_rect(mask, int(cx + sd * w * 0.3f - 6), 6, int(cx + sd * w * 0.3f + 5), 24, 4);
    }
}

// Fortress: a great disc with an armoured ring, spokes and a domed core.
void hull_disc(Img &mask, int stage, int w, int h, int frame) {
    float cx = w / 2.0f, cy = h / 2.0f;
    // An open ring: space shows between the spokes.
    ellipse_fill(mask, cx, cy, w / 2.0f - 4, h / 2.0f - 4, 1);
    ellipse_fill(mask, cx, cy, w / 2.0f - 26, h / 2.0f - 22, 0);
    int spokes = 6 + stage % 3 * 2;
    for (int k = 0; k < spokes; k++) {
        float a = (k * 360.0f / spokes + frame * 8) * 3.14159f / 180;
        line(mask, int(cx), int(cy), int(cx + (w / 2.0f - 26) * std::cos(a)),
             int(cy + (h / 2.0f - 22) * std::sin(a)), 1, 7);
    }
    ellipse_fill(mask, cx, cy, 40, 34, 3);
    for (int k = 0; k < 4; k++)
        fill_rect(mask, int(cx - 70 + k * 44), 2, int(cx - 62 + k * 44), 18, 4);
}

// Crab: an oval carapace with two great claws reaching forward.
void hull_crab(Img &mask, int stage, int w, int h, int frame) {
    float cx = w / 2.0f;
    ellipse_fill(mask, cx, h * 0.4f, w * 0.28f, h * 0.36f, 1);
    for (int sd = -1; sd <= 1; sd += 2) {
        float open = frame ? 8.0f : 0.0f;
        line(mask, int(cx + sd * w * 0.2f), int(h * 0.45f), int(cx + sd * w * 0.38f), int(h * 0.6f),
             2, 12);
        line(mask, int(cx + sd * w * 0.38f), int(h * 0.6f), int(cx + sd * (w * 0.3f - open)), h - 6,
             2, 10);
        line(mask, int(cx + sd * w * 0.38f), int(h * 0.6f), int(cx + sd * (w * 0.46f + open)),
             h - 14, 2, 8);
        for (int k = 0; k < 3; k++)
            line(mask, int(cx + sd * w * 0.22f), int(h * 0.2f + k * 16), int(cx + sd * (w * 0.47f)),
                 int(h * 0.08f + k * 18), 4, 4);
    }
    for (int k = 0; k < 4; k++)
        ellipse_fill(mask, cx, h * 0.18f + k * h * 0.12f, w * 0.12f - k * 4, 9, 3);
    (void)stage;
}

// Arrowhead: a delta pointing down with a swallow-tailed rear and fins.
void hull_delta(Img &mask, int w, int h, int frame) {
    float cx = w / 2.0f;
    polygon(
        mask,
        {cx, float(h - 2), 2, 10, cx * 0.45f, 2, cx, h * 0.42f, cx * 1.55f, 2, float(w - 2), 10},
        1);
    polygon(mask, {cx, float(h - 30), cx - 40, h * 0.3f, cx + 40, h * 0.3f}, 2);
    ellipse_fill(mask, cx, h * 0.55f, 16, 24, 3);
    for (int sd = -1; sd <= 1; sd += 2)
        fill_rect(mask, int(cx + sd * w * 0.3f - 5), 4, int(cx + sd * w * 0.3f + 4), 28 + frame * 2,
                  4);
}

// Hover platform: four ducted fans on an X frame round an armoured cabin with
// a snow plough at its bow; beams along the sides carry the side turrets.
void hull_hover(Img &mask, int w, int h, int frame) {
    float cx = w / 2.0f, cy = h / 2.0f, b = h - 1.0f;
    const float fx[4] = {cx - 96, cx + 96, cx - 96, cx + 96}, fy[4] = {38, 38, b - 38, b - 38};
    for (int k = 0; k < 4; k++) line(mask, int(cx), int(cy), int(fx[k]), int(fy[k]), 2, 16);
    for (int sd = -1; sd <= 1; sd += 2) {
        float nx = cx + sd * (cx - 18);
        polygon(mask, {nx - 14, 30, nx + 14, 30, nx + 14, b - 30, nx, b - 18, nx - 14, b - 30}, 2);
    }
    float hw = 46;
    polygon(mask,
            {cx - hw + 16, 14, cx + hw - 16, 14, cx + hw, 30, cx + hw, b - 40, cx + hw - 20, b - 22,
             cx - hw + 20, b - 22, cx - hw, b - 40, cx - hw, 30},
            4);
    hw -= 8;
    polygon(mask,
            {cx - hw + 14, 22, cx + hw - 14, 22, cx + hw, 36, cx + hw, b - 44, cx + hw - 18, b - 30,
             cx - hw + 18, b - 30, cx - hw, b - 44, cx - hw, 36},
            1);
    // Plough: a wedge over the bow, its blade dark.
    polygon(mask, {cx - 40, b - 52, cx + 40, b - 52, cx + 26, b - 2, cx - 26, b - 2}, 2);
    polygon(mask, {cx - 30, b - 14, cx + 30, b - 14, cx + 26, b - 2, cx - 26, b - 2}, 4);
    // Cabin: a raised block with a band of windows.
    fill_rect(mask, int(cx - 22), 40, int(cx + 21), 84, 2);
    fill_rect(mask, int(cx - 15), 70, int(cx + 14), 78, 3);
    // Fans whose blades turn each frame.
    for (int k = 0; k < 4; k++) {
        ellipse_fill(mask, fx[k], fy[k], 34, 32, 1);
        ellipse_fill(mask, fx[k], fy[k], 25, 23, 4);
        for (int j = 0; j < 3; j++) {
            float a = (j * 60.0f + frame * 30.0f + k * 15.0f) * 3.14159f / 180;
            line(mask, int(fx[k] - 23 * std::cos(a)), int(fy[k] - 21 * std::sin(a)),
                 int(fx[k] + 23 * std::cos(a)), int(fy[k] + 21 * std::sin(a)), 2, 5);
        }
        ellipse_fill(mask, fx[k], fy[k], 7, 7, 3);
    }
}

// Catamaran: two long hulls joined by a bridge with a gun deck.
void hull_twin(Img &mask, int w, int h, int frame) {
    float cx = w / 2.0f;
    for (int sd = -1; sd <= 1; sd += 2) {
        float hx = cx + sd * w * 0.33f;
        polygon(mask,
                {hx - 30, 6, hx + 30, 6, hx + 24, h * 0.8f, hx, float(h - 2), hx - 24, h * 0.8f},
                1);
        fill_rect(mask, int(hx - 8), 14, int(hx + 7), int(h * 0.7f), 2);
    }
    fill_rect(mask, int(cx - w * 0.3f), int(h * 0.3f), int(cx + w * 0.3f), int(h * 0.52f), 1);
    ellipse_fill(mask, cx, h * 0.41f, 30, 26, 3);
    fill_rect(mask, int(cx - 4), int(h * 0.41f), int(cx + 3), int(h * 0.62f) + frame * 3, 4);
}

// Flying wing: a wide crescent swept back, its horns pointing down.
void hull_wing(Img &mask, int w, int h, int frame) {
    float cx = w / 2.0f;
    std::vector<float> poly;
    for (int k = 0; k <= 20; k++) { // leading edge: an arc over the top
        float t = k / 20.0f, a = 3.14159f * (1 - t);
        poly.push_back(cx + std::cos(a) * (w / 2.0f - 2));
        poly.push_back(h * 0.95f - std::sin(a) * (h * 0.92f));
    }
    for (int k = 20; k >= 0; k--) { // trailing edge: a deeper arc
        float t = k / 20.0f, a = 3.14159f * (1 - t);
        poly.push_back(cx + std::cos(a) * (w / 2.0f - 46));
        poly.push_back(h * 0.98f - std::sin(a) * (h * 0.5f));
    }
    polygon(mask, poly, 1);
    ellipse_fill(mask, cx, h * 0.3f, 36, 22, 3);
    for (int k = -2; k <= 2; k++)
        fill_rect(mask, int(cx + k * 40 - 4), int(h * 0.12f + std::abs(k) * 9),
                  int(cx + k * 40 + 3), int(h * 0.12f + std::abs(k) * 9 + 10 + frame * 2), 4);
}

// Trident: a crossbar carrying three long prongs that point down.
void hull_trident(Img &mask, int w, int h, int frame) {
    float cx = w / 2.0f;
    fill_rect(mask, 10, 8, w - 11, 56, 1);
    for (int k = -1; k <= 1; k++) {
        float px = cx + k * (w / 2.0f - 40);
        int tip = k ? h - 30 : h - 2;
        polygon(mask,
                {px - 22, 40, px + 22, 40, px + 12, float(tip - 20), px, float(tip), px - 12,
                 float(tip - 20)},
                2);
    }
    ellipse_fill(mask, cx, 32, 44, 26, 3);
    for (int k = 0; k < 5; k++)
        fill_rect(mask, int(cx - 100 + k * 50 - 4), 2, int(cx - 100 + k * 50 + 3), 14 + frame * 2,
                  4);
}

// Hive: a ribbed dome trailing tentacles that sway.
void hull_hive(Img &mask, int w, int h, int frame) {
    float cx = w / 2.0f;
    ellipse_fill(mask, cx, h * 0.27f, w * 0.36f, h * 0.25f, 1);
    fill_rect(mask, int(cx - w * 0.3f), int(h * 0.27f), int(cx + w * 0.3f), int(h * 0.4f), 1);
    for (int k = 0; k < 6; k++) {
        float t = k / 5.0f - 0.5f; // -0.5 .. 0.5 across the skirt
        int x0 = int(cx + t * w * 0.5f), sway = (k + frame) % 2 ? 6 : -6;
        int x1 = int(cx + t * w * 0.8f) + sway, x2 = int(cx + t * w * 0.95f) - sway;
        line(mask, x0, int(h * 0.38f), x1, int(h * 0.7f), 2, 10);
        line(mask, x1, int(h * 0.7f), x2, h - 6, 2, 6);
    }
    for (int k = 0; k < 3; k++)
        ellipse_fill(mask, cx, h * 0.12f + k * h * 0.09f, 60 - k * 14, 7, 3);
}

Img body(int stage, int frame) {
    const Look &lk = kLooks[stage];
    int w = body_w(stage), h = body_h(stage);
    Img mask(w, h);
    switch (stage) {
    case 0:
        hull_ship(mask, stage, w, h);
        break;
    case 1:
        hull_disc(mask, stage, w, h, frame);
        break;
    case 2:
        hull_crab(mask, stage, w, h, frame);
        break;
    case 3:
        hull_delta(mask, w, h, frame);
        break;
    case 4:
        hull_hover(mask, w, h, frame);
        break;
    case 5:
        hull_twin(mask, w, h, frame);
        break;
    case 6:
        hull_wing(mask, w, h, frame);
        break;
    case 7:
        hull_trident(mask, w, h, frame);
        break;
    default:
        hull_hive(mask, w, h, frame);
        break;
    }
    // The first three and the hovercraft keep their own trim; the others only
    // their lights.
    int kind = stage < 3 || stage == 4 ? stage : 3;
    Img im(w, h);
    emboss(im, mask,
           {{},
            {lk.hull, 2, 13, 10, 0.25f, stage + 3},
            {lk.deck, 3, 12, 5},
            {lk.glow, 4, 15, 9},
            {GREY, 2, 7, 2}});
    float cx = w / 2.0f;
    if (kind == 0) {
        for (int y = 30; y < h - 20; y += 22)
            for (int x = 0; x < w; x++)
                if (mask.at(x, y) == 1 && mask.at(x, y - 3) == 1) im.set(x, y, C(lk.hull, 2));
        for (int k = 0; k < 10; k++) {
            int wx = int(cx - 28 + (k % 5) * 14), wy = 26 + (k / 5) * 10;
            fill_rect(im, wx, wy, wx + 5, wy + 3, C(lk.glow, (k + frame) % 3 ? 13 : 7));
        }
        for (int sd = -1; sd <= 1; sd += 2) {
            disc(im, cx + sd * (w * 0.45f - 10), h * 0.35f, 3, frame ? C(RED, 15) : C(RED, 5));
            ellipse_fill(im, cx + sd * w * 0.3f, 6, 6, 4 + frame, C(FIRE, 14));
        }
    } else if (kind == 1) {
        for (int k = 0; k < 16; k++) {
            float a = (k * 22.5f) * 3.14159f / 180;
            disc(im, cx + (w / 2.0f - 14) * std::cos(a), h / 2.0f + (h / 2.0f - 12) * std::sin(a),
                 2.5f, (k + frame) % 2 ? C(lk.glow, 15) : C(lk.glow, 6));
        }
    } else if (kind == 2) {
        // Eyes that glow and blink.
        for (int sd = -1; sd <= 1; sd += 2) {
            disc(im, cx + sd * 16, h * 0.62f, 7, C(GREY, 2));
            disc(im, cx + sd * 16, h * 0.62f, 5, frame ? C(EMERALD, 15) : C(FIRE, 14));
        }
    } else if (kind == 4) {
        // Deck plate seams, the skirt's pleats and running lights.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int id = mask.at(x, y);
                bool seam = id == 1 && (y % 18 == 9 || (x % 40 == 10 && y > 60)) &&
                            mask.at(x, y - 4) == 1 && mask.at(x, y + 4) == 1 &&
                            mask.at(x - 4, y) == 1 && mask.at(x + 4, y) == 1;
                bool pleat =
                    id == 4 && x % 8 < 2 && mask.at(x, y - 3) == 4 && mask.at(x, y + 3) == 4;
                if (seam) im.set(x, y, C(lk.hull, 5));
                if (pleat) im.set(x, y, C(GREY, 2));
            }
        for (int sd = -1; sd <= 1; sd += 2) {
            disc(im, cx + sd * 28, h - 36.0f, 3, frame ? C(RED, 15) : C(RED, 6));
            disc(im, cx + sd * 20, 16, 3, frame ? C(lk.glow, 6) : C(lk.glow, 15));
        }
    }
    outline(im, ink());
    even_width(im);
    return im;
}

// The parts of each stage's mothership are its own: drawn in the stage's look,
// with a shape of their own per stage (turret base and barrels, cannon length
// and muzzle, wing outline, probe arms), so that no two stages share a part.

// Turret: a base (round, eight-sided or square by stage) with one to three
// barrels pointing down; its wreck is the stage's base burnt open.
Img turret(int stage, bool wreck, int frame) {
    const Look &lk = kLooks[stage];
    Img mask(48, 48);
    int base = stage % 3, barrels = stage / 3 + 1;
    if (base == 0)
        ellipse_fill(mask, 24, 24, 20, 20, 1);
    else if (base == 1)
        polygon(mask, {16, 4, 32, 4, 44, 16, 44, 32, 32, 44, 16, 44, 4, 32, 4, 16}, 1);
    else
        fill_rect(mask, 5, 5, 42, 42, 1);
    ellipse_fill(mask, 24, 22, 10 + stage % 4, 10 + stage % 4, 2);
    if (!wreck)
        for (int k = 0; k < barrels; k++) {
            int bx = 24 + (k - (barrels - 1) / 2.0f) * 9;
            line(mask, bx, 24, bx, 47, 3, barrels > 2 ? 3 : 5);
        }
    Img im(48, 48);
    if (wreck) {
        emboss(im, mask, {{}, {lk.hull, 1, 6, 4, 0.5f, 4 + stage}, {GREY, 1, 5, 6, 0.5f, 9}});
        for (int k = 0; k < 5; k++) {
            float a = k * 1.3f + stage * 0.4f;
            line(im, 24, 24, 24 + int(18 * std::cos(a)), 24 + int(18 * std::sin(a)), C(GREY, 2), 2);
        }
        disc(im, 24, 22, 4, C(FIRE, 5));
    } else {
        emboss(im, mask, {{}, {lk.hull, 2, 12, 4}, {lk.deck, 4, 15, 7}, {STEEL, 2, 10, 2}});
        disc(im, 24, 20, 3, frame ? C(lk.glow, 15) : C(lk.glow, 6));
    }
    outline(im, ink());
    return im;
}

// Cannon: a mount and a barrel whose length and muzzle differ by stage.
Img cannon(int stage, int frame) {
    const Look &lk = kLooks[stage];
    Img mask(40, 60);
    int len = 40 + stage % 3 * 8, half = 4 + stage % 4;
    ellipse_fill(mask, 20, 18, 16 - stage % 2 * 3, 16, 1);
    fill_rect(mask, 20 - half, 26, 19 + half, std::min(58, 10 + len), 2);
    if (stage / 3 == 0)
        fill_rect(mask, 11, 50, 28, 58, 3); // a flat muzzle
    else if (stage / 3 == 1)
        ellipse_fill(mask, 20, 54, 10, 5, 3); // a round one
    else
        polygon(mask, {8, 58, 32, 58, 24, 46, 16, 46}, 3); // a flared one
    Img im(40, 60);
    emboss(im, mask, {{}, {lk.deck, 3, 14, 6}, {lk.hull, 2, 12, 3}, {GREY, 2, 9, 2}});
    disc(im, 20, 57, 2.5f, frame ? C(lk.glow, 15) : C(lk.glow, 8));
    outline(im, ink());
    return im;
}

// The left wing's outline, drawn with its root on the right edge (it overlaps
// the body there); from the fourth stage on a turret sits about (64, 38). Ids: 1 the
// wing, 2 its lights or gun, 3 dark fittings.
void wing_shape(Img &m, int stage) {
    switch (stage) {
    case 0: // swept back, with a gun pod under it
        polygon(m, {119, 6, 119, 62, 60, 50, 8, 30, 4, 18, 26, 10}, 1);
        fill_rect(m, 40, 18, 51, 54, 3);
        fill_rect(m, 43, 50, 48, 60, 2);
        fill_rect(m, 76, 28, 104, 34, 2);
        break;
    case 1: // an outrigger ring on a strut
        fill_rect(m, 50, 28, 119, 44, 1);
        ellipse_fill(m, 34, 36, 32, 34, 1);
        ellipse_fill(m, 34, 36, 18, 20, 0);
        fill_rect(m, 70, 32, 110, 39, 3);
        for (int k = 0; k < 4; k++)
            disc(m, 34 + 25 * std::cos(k * 1.5708f + 0.785f),
                 36 + 27 * std::sin(k * 1.5708f + 0.785f), 3, 2);
        break;
    case 2: // a claw of three plates, pincers at its tip
        polygon(m, {10, 52, 2, 70, 22, 62}, 1);
        polygon(m, {18, 38, 4, 24, 28, 36}, 1);
        ellipse_fill(m, 34, 48, 18, 16, 1);
        ellipse_fill(m, 64, 40, 22, 21, 1);
        ellipse_fill(m, 98, 32, 24, 26, 1);
        for (int k = 0; k < 3; k++) line(m, 48 + k * 32, 26 + k * 4, 46 + k * 32, 56 - k * 6, 3, 3);
        disc(m, 104, 30, 5, 2);
        break;
    case 3: // a cranked delta, its point forward and out
        polygon(m, {119, 0, 119, 71, 2, 71, 2, 64, 58, 14, 92, 0}, 1);
        polygon(m, {119, 10, 119, 60, 96, 60}, 3);
        fill_rect(m, 20, 62, 60, 67, 2);
        break;
    case 4: // a boxy engine pod on a strut, a small fan inboard of the turret
        fill_rect(m, 90, 24, 119, 50, 1);
        polygon(m, {14, 4, 88, 4, 96, 12, 96, 62, 88, 70, 14, 70, 6, 62, 6, 12}, 1);
        ellipse_fill(m, 26, 38, 16, 26, 3);
        for (int k = 0; k < 3; k++) fill_rect(m, 14, 20 + k * 14, 37, 23 + k * 14, 1);
        fill_rect(m, 10, 66, 92, 69, 2);
        break;
    case 5: // a deck out to a float, pointed like the twin hulls
        polygon(m, {50, 12, 119, 12, 119, 58, 50, 58}, 1);
        polygon(m, {6, 2, 42, 2, 42, 54, 24, 71, 6, 54}, 1);
        fill_rect(m, 40, 26, 51, 42, 3);
        fill_rect(m, 20, 8, 27, 50, 3);
        fill_rect(m, 96, 20, 112, 50, 2);
        break;
    case 6: // a horn curving forward, the crescent carried on
        polygon(m, {119, 4,  86, 8,  58, 16, 34, 30, 16, 48,  4,
                    71,  22, 68, 44, 64, 72, 62, 98, 58, 119, 52},
                1);
        for (int k = 0; k < 3; k++)
            fill_rect(m, 96 - k * 30, 12 + k * 8, 99 - k * 30, 40 + k * 6, 3);
        disc(m, 12, 64, 3, 2);
        break;
    case 7: // a rake: a bar with three prongs pointing down
        fill_rect(m, 2, 4, 119, 42, 1);
        for (int k = 0; k < 3; k++) {
            float px = 14 + k * 40;
            polygon(m, {px - 10, 40, px + 10, 40, px + 4, 66, px, 71, px - 4, 66}, 1);
        }
        fill_rect(m, 6, 8, 115, 13, 3);
        break;
    default: // a membrane on ribs, its trailing edge scalloped
        polygon(m, {119, 4,  70, 0,  24, 8,  2,  26, 8,   50, 22,  42,
                    34,  64, 52, 54, 72, 71, 88, 58, 106, 70, 119, 60},
                1);
        for (auto [tx, ty] : {std::pair{4, 24}, {10, 48}, {36, 62}, {74, 69}, {108, 68}})
            line(m, 114, 30, tx, ty, 3, 3);
        disc(m, 110, 30, 6, 2);
        break;
    }
}

// Clears what no longer hangs on the root (the 20 columns over the body): the
// bits a tear leaves loose.
void keep_attached(Img &im) {
    std::vector<uint8_t> keep(im.px.size(), 0);
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < im.h; y++)
        for (int x = im.w - 20; x < im.w; x++) todo.push_back({x, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (!im.at(x, y) || keep[size_t(y) * im.w + x]) continue;
        keep[size_t(y) * im.w + x] = 1;
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    for (size_t i = 0; i < keep.size(); i++)
        if (!keep[i]) im.px[i] = 0;
}

// Wing: the stage's outline; its wreck is the same wing burnt, holed and torn
// off short of the tip.
Img wing(int stage, bool left, bool wreck) {
    const Look &lk = kLooks[stage];
    Img mask(120, 72);
    wing_shape(mask, stage);
    Img im(120, 72);
    if (wreck) {
        emboss(im, mask,
               {{}, {lk.hull, 1, 6, 5, 0.6f, 21 + stage}, {GREY, 1, 4, 2}, {GREY, 1, 3, 2}});
        for (int k = 0; k < 6; k++) disc(im, 20 + k * 16, 30 + (k * 17 + stage * 5) % 30, 5, 0);
        for (int y = 0; y < 72; y++) // a jagged tear
            for (int x = 0; x < 12 + 2 * std::abs((y + stage * 5) % 16 - 8); x++) im.set(x, y, 0);
        keep_attached(im);
    } else {
        emboss(im, mask,
               {{}, {lk.hull, 2, 13, 6, 0.2f, 31 + stage}, {lk.glow, 6, 15, 2}, {GREY, 2, 7, 2}});
    }
    outline(im, ink());
    return left ? im : mirror(im);
}

// Probe: a core with three to five arms turning, in the stage's lights.
Img probe(int stage, int frame) {
    const Look &lk = kLooks[stage];
    Img mask(44, 44);
    int arms = 3 + stage % 3;
    for (int k = 0; k < arms; k++) {
        float a = (k * 360.0f / arms + frame * 30 + stage * 10) * 3.14159f / 180;
        line(mask, 22, 22, int(22 + 20 * std::cos(a)), int(22 + 20 * std::sin(a)), 2,
             3 + stage / 3);
    }
    ellipse_fill(mask, 22, 22, 9 + stage / 3, 9 + stage / 3, 1);
    Img im(44, 44);
    emboss(im, mask, {{}, {lk.glow, 3, 15, 6}, {lk.hull, 3, 12, 2}});
    disc(im, 22, 22, 4, frame % 2 ? C(PAPER, 15) : C(lk.glow, 15));
    outline(im, ink());
    return im;
}

} // namespace

void make_nodrizas(Sprites &out) {
    for (int s = 0; s < 9; s++) {
        std::string n = std::to_string(s + 1);
        for (int f = 0; f < 2; f++) out[spr("nod" + n + char('a' + f))] = body(s, f);
    }
    for (int s = 0; s < 9; s++) {
        std::string n = std::to_string(s + 1);
        for (int f = 0; f < 2; f++) {
            out[spr("torr" + n + char('a' + f))] = turret(s, false, f);
            out[spr("canon" + n + char('a' + f))] = cannon(s, f);
        }
        out[spr("torrw" + n)] = turret(s, true, 0);
        out[spr("alai" + n)] = wing(s, true, false);
        out[spr("alad" + n)] = wing(s, false, false);
        out[spr("alaiw" + n)] = wing(s, true, true);
        out[spr("aladw" + n)] = wing(s, false, true);
        for (int f = 0; f < 4; f++) out[spr("sonda" + n + char('a' + f))] = probe(s, f);
    }
}

void make_overlays(Sprites &out) {
    auto banner = [](const std::string &t, int ramp, int scale, int pad) {
        int w = text_width(t, scale) + 8 * scale + 2 * pad;
        w += w % 2;
        Img im(w, 7 * scale + 8 * scale + 2 * pad);
        text_fancy(im, pad + 2 * scale, pad + 2 * scale, t, ramp, 5, 15, ink(), scale);
        return im;
    };
    out[".\\MENUS\\start.pcx"] = banner("ADELANTE!", FIRE, 7, 4);
    out[".\\MENUS\\gameove.pcx"] = banner("GAME OVER", RED, 8, 4);
    {
        // Drawn at the top of the screen: one line between the scores' row and
        // the statistics, which in the 320-pixel mode (picture halved) leave
        // rows 10-19 free; the rows above the text stay transparent.
        std::string t = "ENHORABUENA - PULSA ESC";
        Img c(text_width(t, 2) + 12, 40);
        even_width(c);
        text_fancy(c, 4, 20, t, EMERALD, 5, 15, ink(), 2);
        out[".\\MENUS\\congratu.pcx"] = c;
    }
    {
        // A chevron pointing right with no ink on its left side: strong bodies
        // draw their icons overlapping, and the left strips then join into one
        // smooth band capped by the last icon's point.
        Img m(16, 16);
        polygon(m, {0, 2, 10, 2, 15, 8, 10, 14, 0, 14}, 1);
        Img im(16, 16);
        emboss(im, m, {{}, {RED, 4, 15, 4}});
        outline(im, ink());
        out[".\\MENUS\\vidanodr.pcx"] = im;
    }
}

} // namespace art
