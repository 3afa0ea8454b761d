// What gen_check's checks share: the archive list, the game folder, the scripts'
// records and the count of failures. Each check is one function in a file of
// its own, called from gen_check's main.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/check_nodrizas.h"

namespace gencheck {

// Prints "data error: <file>: <why>" and counts it; any makes gen_check fail.
void error(const std::string &file, const std::string &why);
int errors();

std::string upper(std::string s);
std::vector<uint8_t> slurp(const std::string &path);

// Archive members by upper-case name: the host file each comes from.
extern std::map<std::string, std::string> g_members;
extern std::string g_game; // the game folder
bool member(const std::string &name);
// A plain file of the game folder, found case-insensitively per component.
bool plain(const std::string &dos);

struct Record {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};
std::set<std::string> names(const std::vector<Record> &rs);

// The scripts and the stage table, record by record.
struct Scripts {
    std::vector<Record> cosas, items, disparos, especiales, enemigos, movs, nodrizas, fases;
};

// Reads the archive list (every member once, its file there, every picture of
// even width) and the scripts out of it.
Scripts read_data(const char *list, const char *game);

// Little-endian 16 bits and a 30-byte name field of a map or tree file.
using chk::rd16;
using chk::rdname;

struct Pic {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    uint8_t pal[768] = {};
};
// A picture of the archive by member name; empty when it is not there.
Pic picture(const std::string &member_name);
// Luminances of the pixels of a rectangle of a picture, every `step` pixels.
std::vector<double> lums(const Pic &p, const uint8_t *pal, int x0, int y0, int x1, int y1,
                         int step);
double mean(const std::vector<double> &v);
// The value of a record's key, "" when it has none.
std::string key(const Record &r, const char *k);

// A shade or transparency table's pick may lie this far from the exact blend, in
// DAC units: on average, and for 95% of the pairs sampled.
constexpr double kMeanDac = 3.0, kDac95 = 8.0;

// The checks, one file each.
void check_references(const Scripts &s);   // names, maps, trees, files by name
void check_silhouettes(const Scripts &s);  // the motherships' main bodies
void check_readability(const Scripts &s);  // sprites and status text on each stage
void check_blends(const Scripts &s);       // shade tables against the exact blends
void check_layout();                       // menu cursors, markers and pictures
void check_ground_cycle(const Scripts &s); // each ground's restart and dusk ramp
void check_options();                      // the options cursor and device names read
void check_motherships(const Scripts &s);  // parts of their own, shadows as the table blends

} // namespace gencheck
