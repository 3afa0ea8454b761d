// Pixels, lines, bevelled boxes and ellipse outlines.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graph/graph.h"
#include "graph/recorte.h"
#include "graph/transpa.h"

// Coordinates are widened to int so that sums near the 16-bit limits do not wrap
// back into the frame.
static inline void pon(int x, int y, uint8_t colour) {
    // Pixels outside the frame are dropped, and so is every pixel while there is no frame buffer.
    if (abuf && x >= 0 && x < XMAX && y >= 0 && y < YMAX) fila_frame(y)[x] = colour;
}

static inline void pon_trans(int x, int y, uint8_t colour) {
    if (abuf && x >= 0 && x < XMAX && y >= 0 && y < YMAX) {
        // The new pixel is the table's mix of colour over the pixel the frame already holds.
        uint8_t *p = fila_frame(y) + x;
        *p = uint8_t(_ValTransp[colour][*p]);
    }
}

void putpixel(int16_t x, int16_t y, uint8_t colour) {
    pon(x, y, colour);
}
void putpixel_trans(int16_t x, int16_t y, uint8_t colour) {
    pon_trans(x, y, colour);
}

// Steps one unit along the longer axis each time and moves along the shorter one when d is not
// negative, giving mayor + 1 points including both ends. For (0,0) to (4,2), d starts at 0 and the
// points are (0,0), (1,1), (2,1), (3,2) and (4,2).
template <typename Punto> static void bresenham(int x1, int y1, int x2, int y2, Punto punto) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const bool eje_x = dy <= dx;
    const int mayor = eje_x ? dx : dy, menor = eje_x ? dy : dx;
    int d = 2 * menor - mayor;
    int x = x1, y = y1;
    for (int n = 0; n <= mayor; n++) {
        punto(x, y);
        if (d < 0) {
            d += 2 * menor;
            if (eje_x)
                x += sx;
            else
                y += sy;
        } else {
            d += 2 * (menor - mayor);
            x += sx;
            y += sy;
        }
    }
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    bresenham(x1, y1, x2, y2, [colour](int x, int y) { pon(x, y, colour); });
}

// The end points are forced into the frame (the slope changes), not clipped.
void line_per_trans(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // A line wholly above the frame is skipped. x is clamped only at the right and y only at the
    // bottom, and when clamping the second end puts both ends on the same column or row, nothing
    // is drawn.
    if (y1 < 0) {
        if (y2 < 0) return;
        y1 = 0;
    }
    if (x1 > XMAX - 1) x1 = int16_t(XMAX - 1);
    if (x2 > XMAX - 1) {
        x2 = int16_t(XMAX - 1);
        if (x1 == x2) return;
    }
    if (y1 > YMAX - 1) y1 = int16_t(YMAX - 1);
    if (y2 > YMAX - 1) {
        y2 = int16_t(YMAX - 1);
        if (y1 == y2) return;
    }
    bresenham(x1, y1, x2, y2, [colour](int x, int y) { pon_trans(x, y, colour); });
}

static void ordena(int16_t &x1, int16_t &y1, int16_t &x2, int16_t &y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
}

// The top and left edges are light and the right and bottom edges are dark; the dark lines are
// drawn last, so the top-right and bottom-left corners end up dark.
static void bisel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark) {
    line(x1, y1, x2, y1, light);
    line(x1, y1, x1, y2, light);
    line(x2, y1, x2, y2, dark);
    line(x1, y2, x2, y2, dark);
}

// The fill is clipped to the frame, like everything else drawn here.
void cuadrado(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill, uint8_t light,
              uint8_t dark) {
    ordena(x1, y1, x2, y2);
    if (abuf) {
        // The fill covers x1 to x2 - 1 and y1 to y2 - 1 within the frame; the bevel then draws
        // column x2 and row y2.
        const int xa = std::max<int>(x1, 0), xb = std::min<int>(x2, XMAX);
        const int ya = std::max<int>(y1, 0), yb = std::min<int>(y2, YMAX);
        for (int y = ya; y < yb && xa < xb; y++)
            std::memset(fila_frame(y) + xa, fill, size_t(xb - xa));
    }
    bisel(x1, y1, x2, y2, light, dark);
}

void cuadrado_simple(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t light, uint8_t dark) {
    ordena(x1, y1, x2, y2);
    bisel(x1, y1, x2, y2, light, dark);
}

static void cuatro(int dx, int dy, int cx, int cy, uint8_t colour) {
    pon(cx + dx, cy + dy, colour);
    pon(cx - dx, cy + dy, colour);
    // On the horizontal axis the upper and lower points coincide, so they are drawn only once.
    if (dy != 0) {
        pon(cx + dx, cy - dy, colour);
        pon(cx - dx, cy - dy, colour);
    }
}

void Set4Pixels_normal(int16_t dx, int16_t dy, int16_t cx, int16_t cy, int16_t, uint8_t colour) {
    cuatro(dx, dy, cx, cy, colour);
}

// Midpoint ellipse in integers (64-bit: the squares of 16-bit radii overflow 32).
void elipse_normal(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t colour) {
    const int64_t a = std::abs(int(rx)), b = std::abs(int(ry));
    const int64_t a2 = a * a, b2 = b * b;
    int64_t x = 0, y = b;
    int64_t dx = 0, dy = 2 * a2 * y;
    // d is the midpoint test at (1, b - 1/2). Region one runs while 2b²x < 2a²y, that is, while
    // the curve is flatter than a 45-degree slope.
    int64_t d = b2 - a2 * b + a2 / 4;
    while (dx < dy) {
        cuatro(int(x), int(y), cx, cy, colour);
        x++;
        dx += 2 * b2;
        if (d > 0) {
            y--;
            dy -= 2 * a2;
            d += dx - dy + b2;
        } else {
            d += dx + b2;
        }
    }
    // Second region, in quarters to keep the half-pixel terms whole.
    int64_t d4 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    // Runs down to and including y = 0, so with both radii 0 only the centre pixel is drawn.
    while (y >= 0) {
        cuatro(int(x), int(y), cx, cy, colour);
        y--;
        dy -= 2 * a2;
        if (d4 < 0) {
            x++;
            dx += 2 * b2;
            d4 += 4 * (dx - dy + a2);
        } else {
            d4 += 4 * (a2 - dy);
        }
    }
}
