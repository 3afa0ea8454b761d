/*
 * Checks that the options screen reads well. The row cursor must differ from the device marker in
 * shape or in mean colour, and each of six device names in the menu labels must span enough rows.
 * check_options_readable prints every figure it measures and returns each failure as a (file,
 * reason) pair, empty when all pass.
 */
#include "lib/check_opciones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lib/art_menus.h"

namespace art {
namespace {

constexpr int kMinLetra = 8;       // rows of the device names at 640x480
constexpr double kMaxForma = 0.5;  // share of shape two pictures may have in common
constexpr double kMinColor = 24.0; // distance of their mean colours, in 0-63 units

// Shared pixels over the union of opaque pixels, with both pictures anchored at the top left and
// anything outside a picture counted as transparent. For example, two opaque pixels each with one
// in common gives 1 / 3 = 0.33. Two empty pictures give 1.0.
double overlap(const PicCheck &a, const PicCheck &b) {
    int inter = 0, uni = 0;
    for (int y = 0; y < std::max(a.h, b.h); y++)
        for (int x = 0; x < std::max(a.w, b.w); x++) {
            bool pa = x < a.w && y < a.h && a.px[size_t(y) * a.w + x];
            bool pb = x < b.w && y < b.h && b.px[size_t(y) * b.w + x];
            inter += pa && pb;
            uni += pa || pb;
        }
    return uni ? double(inter) / uni : 1.0;
}

// Averages the palette colour of the non-zero pixels, giving black when no pixel is opaque.
void mean_colour(const PicCheck &p, double out[3]) {
    double s[3] = {}, n = 0;
    for (int i = 0; i < p.w * p.h; i++)
        if (uint8_t c = p.px[i]) {
            for (int k = 0; k < 3; k++) s[k] += p.pal[c * 3 + k];
            n++;
        }
    for (int k = 0; k < 3; k++) out[k] = n ? s[k] / n : 0;
}

} // namespace

std::vector<std::pair<std::string, std::string>> check_options_readable(const PicCheck &cursor,
                                                                        const PicCheck &marker) {
    std::vector<std::pair<std::string, std::string>> bad;
    const std::string cur = ".\\menus\\fcurop.pcx";
    // Without pixels nothing can be measured, so one complaint is returned and the name check is
    // skipped.
    if (!cursor.px || !marker.px) {
        bad.push_back({cur, "the row cursor or the device marker is missing"});
        return bad;
    }
    // Unlike: little shape in common, or a plainly different colour.
    double forma = overlap(cursor, marker);
    double a[3], b[3];
    mean_colour(cursor, a);
    mean_colour(marker, b);
    double color = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                             (a[2] - b[2]) * (a[2] - b[2]));
    std::printf("%-22s shape shared with the marker %.2f, colour distance %.1f\n", cur.c_str(),
                forma, color);
    // Both must hold to fail: a cursor of similar shape still passes if its colour is far enough
    // away.
    if (forma >= kMaxForma && color < kMinColor)
        bad.push_back({cur, "the row cursor looks like the device markers"});

    // Each device name: the rows its ink covers, within its column.
    Img labels = device_labels();
    for (int p = 0; p < 2; p++)
        for (int d = 0; d < 3; d++) {
            // Two players by three devices gives six checks. Each name is searched in a 53-column
            // window around cx, over rows 0 to 64.
            int cx = (p ? 385 : 70) + d * 60 + 22;
            int top = labels.h, bottom = -1;
            for (int y = 0; y < 65; y++)
                for (int x = cx - 26; x <= cx + 26; x++)
                    if (labels.at(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
            // A column with no ink leaves top at labels.h and bottom at -1, so its height comes
            // out negative and is reported.
            int alto = bottom - top + 1;
            std::printf("%-22s player %d device %d name: %d rows\n", ".\\menus\\MOption.pcx", p + 1,
                        d, alto);
            if (alto < kMinLetra)
                bad.push_back({".\\menus\\MOption.pcx", "a device name is " + std::to_string(alto) +
                                                            " rows tall, under " +
                                                            std::to_string(kMinLetra)});
        }
    return bad;
}

} // namespace art
