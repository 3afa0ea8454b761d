/*
 * Draws the game's menu screens, story pages, cursors, a bitmap font and two install images from
 * the shared canvas primitives. Every screen starts from backdrop, a 640x480 starry sky with a
 * planet, and is built up by drawing shapes and text on it or blitting smaller images onto it.
 * Labels are drawn into their own transparent 640x480 layers and blitted last so they sit above
 * plates and icons. make_screens stores each finished image in out under a DOS-style file path,
 * and it reads ship and item sprites from sp by the same kind of path. The device marker centres
 * are computed by the same formula in device_labels and in the options screen, so the two must
 * change together.
 */
#include "art_menus.h"

#include "art_fondos.h"
#include "art_palette.h"
#include "art_shade.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// A starry sky with a planet: the backdrop of the menus and screens.
Img backdrop(int seed, int planet_ramp) {
    // Odd seeds get purple nebulae and even seeds magenta. Each screen passes its own seed from
    // 501 to 511, so no two skies are alike.
    Img im = cielo(640, 480, seed, seed % 2 ? PURPLE : MAGENTA);
    // The sphere's centre lies near the bottom-right corner with radius 150, so only part of the
    // planet shows on screen.
    sphere(im, 560, 470, 150, planet_ramp, 1, 11);
    return im;
}

// The corners are inclusive, so the plate is (x1-x0+1) by (y1-y0+1). A mask filled with 1 is
// embossed with the ramp's lo..hi range and then given an ink frame on the same inclusive
// rectangle.
void panel(Img &im, int x0, int y0, int x1, int y1, int ramp, int lo, int hi) {
    Img m(x1 - x0 + 1, y1 - y0 + 1);
    fill_rect(m, 0, 0, m.w - 1, m.h - 1, 1);
    Img p(m.w, m.h);
    emboss(p, m, {{}, {ramp, lo, hi, 4}});
    blit(im, p, x0, y0);
    frame_rect(im, x0, y0, x1, y1, ink());
}

// Centres on x=320, half of the 640-pixel screen width.
void centred(Img &im, int cy, const std::string &t, int ramp, int s) {
    text_fancy(im, 320 - text_width(t, s) / 2, cy, t, ramp, 6, 15, ink(), s);
}

// The logo is 600 wide and centred on x=300, so blitting it at x=20 centres it on the screen.
Img logo() {
    Img im(600, 110);
    text_fancy(im, 300 - text_width("ZOLTAMIRES", 9) / 2, 14, "ZOLTAMIRES", FIRE, 4, 15, ink(), 9);
    return im;
}

// Rotates the sprite 90 degrees clockwise: source pixel (x,y) goes to (s.h-1-y, x), so the top row
// becomes the right column.
Img cursor_ship(const Sprites &sp) {
    const Img &s = sp.at(".\\PLAYER1\\hero09.pcx");
    // Turn the ship to point right.
    Img r(s.h, s.w);
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) r.set(s.h - 1 - y, x, s.at(x, y));
    // Halves the size by taking every second pixel. The half width is rounded up to an even
    // number.
    Img small(r.w / 2 + r.w / 2 % 2, r.h / 2);
    for (int y = 0; y < small.h; y++)
        for (int x = 0; x < small.w; x++) small.set(x, y, r.at(x * 2, y * 2));
    return small;
}

// The text lines start at y=300 and are spaced 24 pixels apart, centred like centred() but at
// scale 2 with the SAND ramp.
Img story(int seed, int ramp, const std::vector<std::string> &lines, const Img &art, int ax,
          int ay) {
    Img im = backdrop(seed, ramp);
    blit(im, art, ax, ay);
    int y = 300;
    for (const std::string &l : lines) {
        text_fancy(im, 320 - text_width(l, 2) / 2, y, l, SAND, 8, 15, ink(), 2);
        y += 24;
    }
    return im;
}

// The kind matches the order of the device_labels names: 0 TECLADO, 1 JOYSTICK, anything else
// RATON. In the mask, value 1 is embossed in STEEL and value 2 in RED, so the keys, knob and split
// stand out in red.
void device_icon(Img &im, int cx, int cy, int kind) {
    Img m(40, 18);
    if (kind == 0) {
        fill_rect(m, 0, 2, 39, 17, 1);
        for (int r = 0; r < 2; r++)
            for (int k = 0; k < 6; k++) fill_rect(m, 3 + k * 6, 5 + r * 6, 6 + k * 6, 8 + r * 6, 2);
    } else if (kind == 1) {
        ellipse_fill(m, 20, 14, 14, 4, 1);
        fill_rect(m, 18, 3, 22, 12, 2);
        disc(m, 20, 3, 3, 2);
    } else {
        ellipse_fill(m, 20, 9, 7, 8.5f, 1);
        line(m, 20, 1, 20, 7, 2, 2);
    }
    Img p(40, 18);
    emboss(p, m, {{}, {STEEL, 3, 13, 3}, {RED, 4, 13, 2}});
    outline(p, ink());
    // The icon is 40x18, so offsetting by 20 and 9 centres it on (cx,cy).
    blit(im, p, cx - 20, cy - 9);
}

} // namespace

// The corners x0, y0, x1, y1 of the main menu's code plate, in the order panel takes them.
const int kCodeSlot[4] = {240, 195, 380, 212};

// The start menu's items stand on one column right of the cursor's farthest
// position, each centred on its cursor's row, small enough to leave the code
// slot clear.
Img main_menu_labels() {
    Img im(640, 480);
    const char *items[4] = {"JUGAR", "CODIGO", "OPCIONES", "SALIR"};
    const int row[4] = {110, 165, 232, 295};
    for (int i = 0; i < 4; i++)
        text_fancy(im, 230, row[i], items[i], i == 3 ? RED : SKY, 7, 15, ink(), 3);
    return im;
}

// The device names over their markers: letters twice as tall as wide, so that
// "JOYSTICK" still fits between its neighbours, ringed in ink to read on the ground.
Img device_labels() {
    Img im(640, 480);
    const char *dev[3] = {"TECLADO", "JOYSTICK", "RATON"};
    for (int p = 0; p < 2; p++)
        for (int d = 0; d < 3; d++) {
            const std::string t = dev[d];
            // Must match the device_icon centres in make_screens. For example, player 2's third
            // device sits at 385+2*60+22 = 527.
            int cx = (p ? 385 : 70) + d * 60 + 22;
            int x = cx - text_width(t, 1) / 2;
            for (size_t i = 0; i < t.size(); i++) {
                Img g(5, 7);
                // Each letter is drawn alone into a 5x7 cell at scale 1 and then stretched down by
                // copying row r/kLetraAlta, so only the height grows. Letters are placed 6 pixels
                // apart starting at kLetrasY.
                text(g, 0, 0, std::string(1, t[i]), C(PAPER, 14), 1);
                for (int r = 0; r < 7 * kLetraAlta; r++)
                    for (int c = 0; c < 5; c++)
                        if (uint8_t v = g.at(c, r / kLetraAlta))
                            im.set(x + int(i) * 6 + c, kLetrasY + r, v);
            }
        }
    // Outlines every drawn pixel on the layer, giving each letter of both players' labels its ink
    // ring.
    outline(im, ink());
    return im;
}

// Options labels, kept out of every place the cursor and the device markers are
// drawn: titles above the markers' row, device names under their icons.
Img options_labels() {
    Img im(640, 480);
    text_fancy(im, 62, 20, "JUGADOR 1", SKY, 7, 15, ink(), 2);
    text_fancy(im, 382, 20, "JUGADOR 2", FIRE, 7, 15, ink(), 2);
    blit(im, device_labels(), 0, 0);
    text_fancy(im, 236, 124, "EFECTOS", EMERALD, 7, 15, ink(), 3);
    text_fancy(im, 246, 194, "MUSICA", EMERALD, 7, 15, ink(), 3);
    text_fancy(im, 266, 264, "TECLAS EN SETUP", STEEL, 7, 15, ink(), 2);
    text_fancy(im, 156, 324, "VOLVER", RED, 7, 15, ink(), 4);
    return im;
}

void make_screens(Sprites &out, const Sprites &sp) {
    // ---- main menu ----
    {
        Img im = backdrop(501, TEAL);
        blit(im, logo(), 20, 0);
        // The code prompt's slot: a dark framed plate that "Inserta Codigo:"
        // is written on.
        panel(im, kCodeSlot[0], kCodeSlot[1], kCodeSlot[2], kCodeSlot[3], STEEL, 3, 7);
        blit(im, main_menu_labels(), 0, 0);
        text(im, 40, 452, "FLECHAS Y ENTER: ELEGIR    ESC: SALIR", C(PAPER, 12), 2);
        // The cursor ship is stored beside the menu so the two stay in step with the same hero09
        // sprite.
        out[".\\menus\\MPRINCIP.pcx"] = im;
        out[".\\menus\\fprin.pcx"] = cursor_ship(sp);
    }
    // ---- options ----
    {
        Img im = backdrop(502, PURPLE);
        for (int p = 0; p < 2; p++)
            for (int d = 0; d < 3; d++) device_icon(im, (p ? 385 : 70) + d * 60 + 22, 110, d);
        // These two plates sit just under the EFECTOS and MUSICA labels.
        panel(im, 190, 156, 456, 174, PAPER, 2, 6);
        panel(im, 190, 233, 456, 254, PAPER, 2, 6);
        blit(im, options_labels(), 0, 0);
        text(im, 40, 452, "IZQUIERDA Y DERECHA: CAMBIAR    ESC: VOLVER", C(PAPER, 12), 2);
        out[".\\menus\\MOption.pcx"] = im;
        Img m(44, 32);
        // The vertices make a right-pointing arrowhead with a notch at (10,16) in the back.
        polygon(m, {0, 4, 42, 16, 0, 28, 10, 16}, 1);
        Img mk(44, 32);
        emboss(mk, m, {{}, {FIRE, 6, 15, 4}});
        outline(mk, ink());
        out[".\\menus\\fopt.pcx"] = mk;
        // The row cursor: a green double chevron, plainly not an orange marker.
        Img cm(44, 32);
        // The two chevrons are the same shape offset 18 pixels apart.
        polygon(cm, {0, 2, 10, 2, 24, 16, 10, 30, 0, 30, 14, 16}, 1);
        polygon(cm, {18, 2, 28, 2, 42, 16, 28, 30, 18, 30, 32, 16}, 1);
        Img cur(44, 32);
        emboss(cur, cm, {{}, {EMERALD, 6, 15, 3}});
        outline(cur, ink());
        out[".\\menus\\fcurop.pcx"] = cur;
    }
    // ---- shop ----
    {
        Img im = backdrop(503, SAND);
        panel(im, 60, 2, 330, 20, PAPER, 10, 14);
        text_fancy(im, 420, 0, "TIENDA", FIRE, 7, 15, ink(), 2);
        const char *names[7] = {"MISIL",         "MISIL LATERAL", "BOLA GUIADA", "BARRIDO",
                                "BOMBA ATOMICA", "LASER",         "VIDA EXTRA"};
        // An empty name means no item sprite. The VIDA EXTRA row falls back to the player's
        // navevida sprite.
        const char *icons[7] = {"imisil", "imisill", "ibola", "ibarr", "iatom", "ilaser", ""};
        const int price[7] = {15, 30, 60, 120, 240, 500, 2500};
        const int ys[7] = {71, 125, 179, 232, 285, 338, 392};
        for (int p = 0; p < 2; p++) {
            // Player columns start at x=41 and x=362, and each item row is laid out relative to
            // that start.
            int x0 = 41 + p * 321;
            text_fancy(im, x0, 24, p ? "JUGADOR 2" : "JUGADOR 1", p ? FIRE : SKY, 7, 15, ink(), 2);
            text(im, x0 + 90, 48, "DINERO", C(PAPER, 15), 1);
            panel(im, x0 + 176, 42, x0 + 258, 58, PAPER, 10, 14);
            for (int i = 0; i < 7; i++) {
                int y = ys[i];
                // Each row has an outer STEEL plate and a smaller price plate inside its right
                // end.
                panel(im, x0 + 2, y + 2, x0 + 227, y + 39, STEEL, 3, 8);
                panel(im, x0 + 182, y + 10, x0 + 222, y + 32, PAPER, 10, 14);
                if (icons[i][0])
                    blit(im, sp.at(".\\SPR\\" + std::string(icons[i]) + ".pcx"), x0 + 6, y + 7);
                else
                    blit(im, sp.at(".\\player1\\navevida.pcx"), x0 + 10, y + 7);
                text(im, x0 + 48, y + 9, names[i], C(PAPER, 15), 1);
                text(im, x0 + 48, y + 24, std::to_string(price[i]) + " $", C(SAND, 13), 1);
            }
        }
        text(im, 36, 460, "ARRIBA/ABAJO: ELEGIR  DISPARO: COMPRAR  F2: JUGADOR 2  ESC: A JUGAR",
             C(PAPER, 12), 1);
        out[".\\menus\\MCompra.pcx"] = im;
    }
    // ---- loading, presentation, ending, game over ----
    {
        Img im = backdrop(504, STEEL);
        centred(im, 190, "CARGANDO", SKY, 8);
        blit(im, sp.at(".\\PLAYER1\\hero09.pcx"), 240, 300);
        blit(im, sp.at(".\\PLAYER2\\hero09.pcx"), 340, 300);
        out[".\\menus\\mcarga.pcx"] = im;
    }
    {
        Img im = backdrop(505, TEAL);
        blit(im, logo(), 20, 60);
        centred(im, 180, "UN JUEGO DE HALVERD", SAND, 2);
        Img pair(140, 70);
        blit(pair, sp.at(".\\PLAYER1\\hero05.pcx"), 0, 0);
        blit(pair, sp.at(".\\PLAYER2\\hero11.pcx"), 72, 4);
        blit(im, pair, 250, 240);
        out[".\\menus\\pe.pcx"] = im;
    }
    {
        // Doubles the hero sprite by nearest neighbour: each target pixel reads source pixel (x/2,
        // y/2) from a 64x66 area.
        Img big(128, 132);
        for (int y = 0; y < 132; y++)
            for (int x = 0; x < 128; x++)
                big.set(x, y, sp.at(".\\PLAYER1\\hero09.pcx").at(x / 2, y / 2));
        out[".\\menus\\ppant0.pcx"] = story(
            506, TEAL, {"SIGLO XXV. LA COLMENA DE ZOLTAMIR", "AVANZA SOBRE LOS MUNDOS LIBRES."},
            big, 256, 120);
        out[".\\menus\\ppant1.pcx"] =
            story(507, SAND, {"SUS NODRIZAS ARRASAN CAMPOS,", "COSTAS Y CIUDADES."},
                  sp.at(".\\SPR\\nod1a.pcx"), 160, 80);
        // The same two-ship group is built for pe.pcx, with player 2 shifted 72 right and 4 down.
        Img pair(140, 70);
        blit(pair, sp.at(".\\PLAYER1\\hero05.pcx"), 0, 0);
        blit(pair, sp.at(".\\PLAYER2\\hero11.pcx"), 72, 4);
        out[".\\menus\\ppant2.pcx"] =
            story(508, RED, {"DOS PILOTOS DESPEGAN PARA", "LLEVAR LA LUCHA HASTA SU NIDO."}, pair,
                  250, 150);
        out[".\\menus\\ppant3.pcx"] =
            story(509, PURPLE, {"NUEVE FASES. NUEVE NODRIZAS.", "BUENA SUERTE."},
                  sp.at(".\\SPR\\nod9a.pcx"), 160, 80);
    }
    {
        Img im = backdrop(510, EMERALD);
        centred(im, 90, "FELICIDADES", FIRE, 8);
        centred(im, 180, "LA COLMENA HA CAIDO", SKY, 4);
        centred(im, 230, "LOS MUNDOS LIBRES RESPIRAN", SAND, 3);
        blit(im, sp.at(".\\PLAYER1\\hero09.pcx"), 240, 300);
        blit(im, sp.at(".\\PLAYER2\\hero09.pcx"), 340, 300);
        out[".\\menus\\ganas.pcx"] = im;
    }
    {
        Img im = backdrop(511, RED);
        centred(im, 170, "GAME OVER", RED, 10);
        centred(im, 280, "LA COLMENA SIGUE AVANZANDO", SAND, 3);
        out[".\\menus\\gameove2.pcx"] = im;
    }
}

// The output layout is a 4-byte header "JLF",1, then 256 little-endian 16-bit offsets (512 bytes),
// then the glyph blocks. Offsets therefore start at 516.
std::vector<uint8_t> make_font() {
    // Glyph blocks: 2 bytes not read, width, height, pixels.
    std::vector<uint8_t> body;
    uint16_t offs[256] = {};
    const int s = 3;
    auto glyph = [&](char c) {
        // At s=3 each glyph cell is 7*3+4 = 25 rows high. The space glyph is left blank.
        Img g(text_width(" ", s) + 2 * s + 3, 7 * s + 4);
        std::string t(1, c);
        if (c != ' ') text_fancy(g, 0, 0, t, FIRE, 8, 15, ink(), s);
        std::vector<uint8_t> b{0, 0};
        b.push_back(uint8_t(g.w));
        b.push_back(uint8_t(g.w >> 8));
        b.push_back(uint8_t(g.h));
        b.push_back(uint8_t(g.h >> 8));
        b.insert(b.end(), g.px.begin(), g.px.end());
        return b;
    };
    // Only codes 32..126 are drawn, so 128 entries cover every src value.
    std::vector<std::vector<uint8_t>> cache(128);
    for (int c = 32; c < 127; c++) cache[size_t(c)] = glyph(char(c));
    for (int c = 0; c < 256; c++) {
        // Codes 0xA4 and 0xA5 reuse 'N', lowercase reuses uppercase, and every other unprintable
        // code reuses the space glyph.
        int src = (c >= 32 && c < 127) ? c : (c == 0xA5 || c == 0xA4 ? 'N' : ' ');
        if (c >= 'a' && c <= 'z') src = c - 32;
        // An offset of zero means the glyph is not stored yet, since real offsets are at least
        // 516. Each glyph is therefore appended once, and repeats share its offset. For example,
        // code 0 appends the space glyph first, 'a' (97) takes the offset stored for 'A' (65), and
        // 0xA5 takes that of 'N'.
        if (src == c || !offs[src]) {
            if (!offs[src]) {
                offs[src] = uint16_t(516 + body.size());
                const auto &g = cache[size_t(src)];
                body.insert(body.end(), g.begin(), g.end());
            }
        }
        offs[c] = offs[src];
    }
    std::vector<uint8_t> f{'J', 'L', 'F', 1};
    for (int c = 0; c < 256; c++) {
        f.push_back(uint8_t(offs[c]));
        f.push_back(uint8_t(offs[c] >> 8));
    }
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Img install_title() {
    Img im(200, 60);
    for (int y = 4; y < 56; y++)
        for (int x = 0; x < 200; x++) im.set(x, y, uint8_t(200 + (y - 4) / 3));
    frame_rect(im, 0, 4, 199, 55, 223);
    frame_rect(im, 1, 5, 198, 54, 213);
    int tw = text_width("ZOLTAMIRES", 3);
    // The title is drawn with index 213 one pixel lower and to the right, then with 228 on top,
    // which leaves a drop shadow.
    text(im, 100 - tw / 2 + 1, 12, "ZOLTAMIRES", 213, 3);
    text(im, 100 - tw / 2, 11, "ZOLTAMIRES", 228, 3);
    text(im, 100 - text_width("INSTALLATION", 1) / 2, 40, "INSTALLATION", 250, 1);
    return im;
}

Img install_pointer() {
    Img im(24, 24);
    // An arrow pointer with its tip at (0,0), filled with index 228 and outlined with 213.
    polygon(im, {0, 0, 20, 14, 11, 14, 16, 23, 12, 24, 7, 16, 0, 22}, 228);
    outline(im, 213);
    return im;
}

} // namespace art
