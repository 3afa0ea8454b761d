// Print Screen: the window's picture saved as the next numbered PNG.
#include "files/files.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/png.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace plat {
namespace {
std::string folder = ".";
} // namespace

void set_files_dir(const std::string &dir) {
    folder = dir.empty() ? std::string(".") : dir;
}

const std::string &files_dir() {
    return folder;
}

namespace detail {

void save_screenshot() {
    int w, h;
    std::vector<uint8_t> rgb = read_window(&w, &h);
    if (rgb.empty()) return;
    // numbers already taken are never overwritten
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zoltam%04d.png", n);
        std::string path = folder + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0) continue;
        if (!write_png(path.c_str(), rgb.data(), w, h))
            std::fprintf(stderr, "Aviso: no se puede guardar %s: %s.\n", path.c_str(),
                         files::reason(errno));
        return;
    }
}

} // namespace detail
} // namespace plat
