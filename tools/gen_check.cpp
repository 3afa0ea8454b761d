// gen_check <archive list> <game folder>: checks the data set before it ships.
// Every name a script, stage table, map or tree file mentions must exist,
// every picture must have an even width, every member name must be unique.
// The pictures must read: every ship, shot, satellite and item stands out from
// each stage's ground, the status text from where it is drawn, the shade tables
// pick colours near the blends they stand for, and no menu cursor covers a
// label. Figures are printed per stage. Each check is a file of tools/check/.
// A failure names the file and ends with status 1, which fails the build.
#include <cstdio>

#include "check/check.h"
#include "runtime/filepak.h"

int main(int argc, char **argv) {
    using namespace gencheck;
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_check <archive list> <game dir>\n");
        return 2;
    }
    const Scripts s = read_data(argv[1], argv[2]);
    check_references(s);
    check_silhouettes(s);
    // The pictures are judged only once every one of them is there.
    if (!errors()) {
        ActivaFilePak(nullptr);
        check_readability(s);
        check_blends(s);
        check_layout();
        check_ground_cycle(s);
        check_options();
    }
    check_motherships(s);
    return errors() ? 1 : 0;
}
