// mkpak <list file> <archive>: packs the files named in the list, one
// "<host path> <member name>" a line, into the game's archive.
#include <cstdio>

#include "lib/pakwrite.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkpak <list file> <archive>\n");
        return 2;
    }
    std::vector<pak::Member> members;
    std::string err = pak::read_list(argv[1], members);
    if (err.empty()) err = pak::build(argv[2], members);
    if (!err.empty()) {
        std::fprintf(stderr, "mkpak: %s\n", err.c_str());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
