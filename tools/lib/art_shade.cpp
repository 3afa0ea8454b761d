/*
 * Shades flat masks and small triangle models as if lit from the upper left and towards the
 * viewer. emboss works out, for each mask region, a chamfer distance to that region's edge. It
 * turns that distance into a rounded height and lights each pixel from the slope of the height.
 * render rotates a model, sorts its faces from far to near and fills each face with one flat
 * shade. Both map a light value from 0 to 1 onto the material's lo..hi range, dither it and write
 * ramp * 16 plus the shade.
 */
#include "art_shade.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The vector is not normalised (its length is about 0.997), so a face turned straight at it scores
// just under 1.
const float kLx = -0.5f, kLy = -0.62f, kLz = 0.6f; // light: from the upper left

} // namespace

void emboss(Img &out, const Img &mask, const std::vector<Material> &mats) {
    int w = mask.w, h = mask.h;
    // Chamfer distance to the region's edge.
    std::vector<float> d(size_t(w) * h, 0.0f);
    const float big = 1e6f;
    for (int i = 0; i < w * h; i++) d[i] = mask.px[i] ? big : 0.0f;
    auto same = [&](int x, int y, int x2, int y2) {
        // A neighbour with another id counts as an edge, so two regions that touch each get their
        // own bevel.
        return mask.at(x2, y2) == mask.at(x, y) && x2 >= 0 && y2 >= 0 && x2 < w && y2 < h;
    };
    auto relax = [&](int x, int y, int dx, int dy, float cost) {
        size_t i = size_t(y) * w + x;
        if (!mask.px[i]) return;
        int x2 = x + dx, y2 = y + dy;
        // A neighbour across the edge puts the edge half a step away: 0.5 straight across, or
        // 0.707 on a diagonal.
        float v = same(x, y, x2, y2) ? d[size_t(y2) * w + x2] + cost : 0.5f * cost;
        if (v < d[i]) d[i] = v;
    };
    // This pass pulls distances from the left and upper neighbours, and the reverse pass pulls
    // them from the right and lower ones. Together they leave roughly the shortest 1 / 1.414 path
    // to the edge.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            relax(x, y, -1, 0, 1);
            relax(x, y, 0, -1, 1);
            relax(x, y, -1, -1, 1.414f);
            relax(x, y, 1, -1, 1.414f);
        }
    for (int y = h - 1; y >= 0; y--)
        for (int x = w - 1; x >= 0; x--) {
            relax(x, y, 1, 0, 1);
            relax(x, y, 0, 1, 1);
            relax(x, y, 1, 1, 1.414f);
            relax(x, y, -1, 1, 1.414f);
        }
    auto height = [&](int x, int y, const Material &m, uint8_t id) {
        if (x < 0 || y < 0 || x >= w || y >= h || mask.px[size_t(y) * w + x] != id) return 0.0f;
        float t = std::min(1.0f, d[size_t(y) * w + x] / std::max(0.5f, m.bevel));
        // The profile is a quarter circle: with bevel 4 and d 2, t is 0.5 and the height is 4 *
        // sqrt(0.75), about 3.46. Beyond the bevel the top stays flat at 4.
        return std::sqrt(1.0f - (1 - t) * (1 - t)) * m.bevel;
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t id = mask.px[size_t(y) * w + x];
            // Id 0 is background, so mats[0] is never read; ids with no material are left
            // untouched.
            if (!id || id >= mats.size()) continue;
            const Material &m = mats[id];
            float hx = height(x + 1, y, m, id) - height(x - 1, y, m, id);
            float hy = height(x, y + 1, m, id) - height(x, y - 1, m, id);
            float nx = -hx * 0.5f, ny = -hy * 0.5f, nz = 1.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            float lit = (nx * kLx + ny * kLy + nz * kLz) / len;
            // A flat top has lit 0.6, which gives t = (0.6 - 0.1) / 0.75, about 0.67.
            float t = std::clamp((lit - 0.1f) / 0.75f, 0.0f, 1.0f);
            if (m.grain > 0)
                t = std::clamp(t + (fbm(x * 0.15f, y * 0.15f, m.seed, 3) - 0.5f) * m.grain, 0.0f,
                               1.0f);
            float l = m.lo + (m.hi - m.lo) * t;
            out.set(x, y, uint8_t(m.ramp * 16 + std::clamp(dither(l, x, y), m.lo, m.hi)));
        }
}

void Model::add(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                float cz, int mat) {
    tris.push_back({{{ax, ay, az}, {bx, by, bz}, {cx, cy, cz}}, mat});
}

void Model::add_sym(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                    float cz, int mat) {
    add(ax, ay, az, bx, by, bz, cx, cy, cz, mat);
    // The mirror also reverses the winding, but render turns every normal towards the viewer, so
    // the mirrored half shades the same.
    add(-ax, ay, az, -bx, by, bz, -cx, cy, cz, mat);
}

Img render(const Model &m, int w, int h, float roll, float yaw, float scale) {
    Img out(w, h);
    float r = roll * 3.14159265f / 180.0f, cr = std::cos(r), sr = std::sin(r);
    bool flip = yaw > 90.0f;
    struct P {
        float x, y, z;
    };
    struct Face {
        P p[3];
        float depth;
        int mat;
        float lit;
    };
    std::vector<Face> faces;
    for (const Tri &t : m.tris) {
        Face f;
        f.mat = t.mat;
        for (int k = 0; k < 3; k++) {
            float x = t.v[k][0], y = t.v[k][1], z = t.v[k][2];
            if (flip) {
                x = -x;
                y = -y;
            }
            f.p[k] = {x * cr + z * sr, y, -x * sr + z * cr};
        }
        float ux = f.p[1].x - f.p[0].x, uy = f.p[1].y - f.p[0].y, uz = f.p[1].z - f.p[0].z;
        float vx = f.p[2].x - f.p[0].x, vy = f.p[2].y - f.p[0].y, vz = f.p[2].z - f.p[0].z;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        if (nz < 0) {
            nx = -nx;
            ny = -ny;
            nz = -nz;
        }
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len < 1e-6f) continue;
        // Screen y grows downward while model y grows forward (up).
        f.lit = (nx * kLx - ny * kLy + nz * kLz) / len;
        f.depth = (f.p[0].z + f.p[1].z + f.p[2].z) / 3.0f;
        faces.push_back(f);
    }
    // This is painter's order: z grows towards the viewer, so the lowest mean depth is drawn
    // first. The sort is stable, so ties keep model order.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face &a, const Face &b) { return a.depth < b.depth; });
    for (const Face &f : faces) {
        const Material &mt = m.mats[size_t(f.mat)];
        float t = std::clamp((f.lit + 0.1f) / 1.0f, 0.0f, 1.0f);
        float l = mt.lo + (mt.hi - mt.lo) * t;
        Img layer(w, h);
        std::vector<float> xy;
        for (int k = 0; k < 3; k++) {
            // The projection is orthographic: z only orders the faces, and screen y is flipped.
            xy.push_back(w / 2.0f + f.p[k].x * scale);
            xy.push_back(h / 2.0f - f.p[k].y * scale);
        }
        polygon(layer, xy, 1);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (layer.px[size_t(y) * w + x])
                    out.set(x, y,
                            uint8_t(mt.ramp * 16 + std::clamp(dither(l, x, y), mt.lo, mt.hi)));
    }
    return out;
}

} // namespace art
