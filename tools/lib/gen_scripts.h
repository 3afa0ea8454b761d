// The type scripts, the stage table, stage maps and mothership tree files of
// the data set, generated from the tables of the data generators.
#pragma once

#include "gen_out.h"

#include <functional>
#include <string>
#include <vector>

namespace art {
struct Img;
}

namespace gen {

// Stage count and per-stage facts the other generators share.
constexpr int kStages = 9;
struct StageInfo {
    const char *name;  // FASE1 ...
    const char *code;  // digits typed at the code prompt
    const char *theme; // background kind
    bool clouds, rain;
    int height;         // background rows at 640x480
    bool ground = true; // false: open space, where motherships cast no shadow
};
const StageInfo &stage(int i); // 0-based

// Type scripts whose records are tied to the generated sprites.
void write_scripts(Out &o);
// Stage maps (.\MAPAS\faseN.map) and mothership trees (.\MAPAS\faseN.nod).
// A generated picture by its member name; fails on an unknown one.
using Sprite = std::function<const art::Img &(const std::string &member)>;
void write_stages(Out &o, const Sprite &sprite);

// Bullets one volley of every gun of stage i's mothership fires (0-based).
int mothership_volley(int i);

// First sprite of an enemy kind (its size places the kind in the map).
std::string enemy_sprite(const std::string &kind);

// Placement and tree writers of the binary formats.
struct Placement {
    int x, y;
    std::string kind, pattern;
};
std::vector<uint8_t> map_file(const std::string &section, const std::vector<Placement> &p);

struct TreeNode {
    int x, y, ox, oy;
    std::string kind, pattern;
    std::vector<TreeNode> children;
};
std::vector<uint8_t> tree_file(const std::vector<TreeNode> &trees);

} // namespace gen
