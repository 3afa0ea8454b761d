// No menu cursor or marker covers a label, the code prompt has its clear space,
// and the congratulations picture stands between the scores and the statistics.
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "check/check.h"
#include "lib/art_menus.h"

namespace gencheck {

// Every cursor and marker position the game draws at, as a box, against the
// labels the menu pictures are drawn with; and the code prompt's clear space.
void check_layout() {
    struct Box {
        std::string what;
        int x0, y0, x1, y1; // inclusive
    };
    auto test = [](const std::string &picture, const art::Img &labels,
                   const std::vector<Box> &boxes) {
        for (const Box &b : boxes) {
            int hit = 0;
            for (int y = b.y0; y <= b.y1; y++)
                for (int x = b.x0; x <= b.x1; x++) hit += labels.at(x, y) != 0;
            std::printf("%-22s %-34s (%3d,%3d)-(%3d,%3d) label pixels %d\n", picture.c_str(),
                        b.what.c_str(), b.x0, b.y0, b.x1, b.y1, hit);
            if (hit)
                error(picture, b.what + " covers " + std::to_string(hit) + " pixels of a label");
        }
    };
    Pic cur = picture(".\\menus\\fprin.pcx"), mark = picture(".\\menus\\fopt.pcx");
    if (cur.px.empty() || mark.px.empty()) return;
    std::vector<Box> menu;
    const int principal[4][2] = {{100, 110}, {110, 165}, {140, 232}, {170, 295}};
    for (int i = 0; i < 4; i++)
        menu.push_back({"cursor on line " + std::to_string(i), principal[i][0], principal[i][1],
                        principal[i][0] + cur.w - 1, principal[i][1] + cur.h - 1});
    // "Inserta Codigo:" in the 8x8 font at (250, 200), with 6 pixels around it.
    menu.push_back({"code prompt and its margin", 250 - 6, 200 - 6, 250 + 15 * 8 + 5, 208 + 5});
    test(".\\menus\\MPRINCIP.pcx", art::main_menu_labels(), menu);

    std::vector<Box> opt;
    const int opciones[6][2] = {{10, 13},   {330, 13},  {130, 120},
                                {140, 190}, {210, 260}, {100, 320}};
    for (int i = 0; i < 6; i++)
        opt.push_back({"cursor on line " + std::to_string(i), opciones[i][0], opciones[i][1],
                       opciones[i][0] + mark.w - 1, opciones[i][1] + mark.h - 1});
    for (int p = 0; p < 2; p++)
        for (int d = 0; d < 3; d++) {
            int x = (p ? 385 : 70) + d * 60;
            opt.push_back(
                {"player " + std::to_string(p + 1) + " device marker " + std::to_string(d), x, 65,
                 x + mark.w - 1, 65 + mark.h - 1});
        }
    // The volume bars at their full length.
    opt.push_back({"effects volume bar", 195, 160, 195 + 255, 170});
    opt.push_back({"music volume bar", 195, 237, 195 + 255, 250});
    test(".\\menus\\MOption.pcx", art::options_labels(), opt);

    // The congratulations picture stands at the top, centred, over the stage's
    // end: its opaque rows must lie below the scores (drawn at the status
    // margin, 8 rows tall) and above the statistics (from row YMAX / 2 - 80).
    Pic con = picture(".\\MENUS\\congratu.pcx");
    int first = con.h, last = -1;
    for (int y = 0; y < con.h; y++)
        for (int x = 0; x < con.w; x++)
            if (con.px[size_t(y) * con.w + x]) first = std::min(first, y), last = std::max(last, y);
    for (auto [mode, xmax, ymax, scale, margin] :
         {std::tuple{"640x480", 640, 480, 1, 4}, std::tuple{"320x200", 320, 200, 2, 2}}) {
        int top = first / scale, bottom = last / scale, stats = ymax / 2 - 8 * 10;
        std::printf("%-22s %s: rows %d-%d, scores end at row %d, statistics from row %d\n",
                    ".\\MENUS\\congratu.pcx", mode, top, bottom, margin + 7, stats);
        if (con.w / scale > xmax)
            error(".\\MENUS\\congratu.pcx", std::string("wider than the screen in ") + mode);
        if (top <= margin + 7 || bottom >= stats)
            error(".\\MENUS\\congratu.pcx",
                  std::string("in ") + mode + " its rows " + std::to_string(top) + "-" +
                      std::to_string(bottom) + " run into the scores (to row " +
                      std::to_string(margin + 7) + ") or the statistics (from row " +
                      std::to_string(stats) + ")");
    }
}

} // namespace gencheck
