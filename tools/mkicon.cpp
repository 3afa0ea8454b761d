// mkicon <folder>: draws the desktop icon, <folder>/64x64/zoltamires.png and
// <folder>/256x256/zoltamires.png, as the icon theme's size folders want it.
#include <cstdio>
#include <filesystem>

#include "lib/art_palette.h"
#include "lib/art_sprites.h"
#include "lib/pngwrite.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkicon <folder>\n");
        return 2;
    }
    for (int size : {64, 256}) {
        std::string n = std::to_string(size);
        std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n);
        std::filesystem::create_directories(dir);
        gen::write_png_rgba((dir / "zoltamires.png").string(), art::icon(size),
                            art::master_palette());
    }
    return 0;
}
