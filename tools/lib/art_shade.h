// Shading of flat shapes and of small 3D models, so that sprites and scenery
// look lit from the upper left.
#pragma once

#include "art_canvas.h"

#include <vector>

namespace art {

// A material of a shape mask: which ramp and shade range it uses, how wide its
// rounded edge is, and how much surface grain it gets.
struct Material {
    int ramp = 0;
    int lo = 2, hi = 13;
    float bevel = 4.0f;
    float grain = 0.0f;
    int seed = 1;
};

// Every non-zero pixel of mask is a material id (index into mats). Each region
// is shaded as a bevelled relief and written into out (same size as mask).
void emboss(Img &out, const Img &mask, const std::vector<Material> &mats);

// A triangle of a model, in model units: x right, y forward (up on screen),
// z towards the viewer. mat indexes the materials (ramp and range used).
struct Tri {
    float v[3][3];
    int mat;
};

struct Model {
    std::vector<Tri> tris;
    std::vector<Material> mats;
    // Mirror every triangle with x > 0 to the left side as well.
    void add_sym(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                 float cz, int mat);
    void add(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
             float cz, int mat);
};

// Renders the model centred in a w x h picture: roll in degrees (positive
// banks to the right), yaw 0 nose up or 180 nose down, scale in pixels per unit.
Img render(const Model &m, int w, int h, float roll, float yaw, float scale);

} // namespace art
