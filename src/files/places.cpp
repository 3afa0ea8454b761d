#include "files/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

std::string g_data, g_user, g_self_dir;
bool g_installed = false;

const char *const kProgramas[][2] = {
    {"ZOLTAM", "zoltamires"},
    {"setup", "zoltamires-setup"},
    {"install", "zoltamires-install"},
    {"joypad", "zoltamires-launcher"},
};

bool exists(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir named as name without regard to case, as DOS names are; the
// name itself when there is none.
std::string match_in(const std::string &dir, const char *name) {
    if (exists(dir + "/" + name)) return name;
    std::string found = name;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (struct dirent *e = ::readdir(d)) {
            if (::strcasecmp(e->d_name, name) == 0) {
                found = e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    return found;
}

bool holds(const std::string &dir, const char *name) {
    return exists(dir + "/" + match_in(dir, name));
}

// mkdir -p: the player's folder may be the first thing ever saved under ~/.config.
void make_dirs(const std::string &path) {
    for (size_t i = 1; i <= path.size(); i++) {
        if (i < path.size() && path[i] != '/') continue;
        ::mkdir(path.substr(0, i).c_str(), 0700);
    }
}

} // namespace

void locate_from(const char *archive, const std::string &self, const char *xdg_config_home,
                 const char *home) {
    reset();
    size_t slash = self.rfind('/');
    g_self_dir = slash == std::string::npos ? "." : self.substr(0, slash);
    if (holds(".", archive)) return; // the game folder, as it has always been
    char real[PATH_MAX];
    std::string data = g_self_dir + "/../share/zoltamires";
    if (!::realpath(data.c_str(), real) || !holds(real, archive)) return;
    g_data = real;
    g_installed = true;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (xdg_config_home && xdg_config_home[0] == '/')
        g_user = std::string(xdg_config_home) + "/zoltamires";
    else if (home && home[0])
        g_user = std::string(home) + "/.config/zoltamires";
    else
        g_user.assign(1, '.'); // no home at all: the current folder
}

void locate(const char *archive) {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = 0;
    locate_from(archive, self, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // Saves stopped by a crash or a kill left their temporaries beside the files.
    sweep_temporaries(g_installed ? g_user : std::string("."));
}

void reset() {
    g_data.clear();
    g_user.clear();
    g_self_dir.assign(1, '.'); // (plain "=" trips a false -Wrestrict in GCC 12)
    g_installed = false;
}

bool installed() {
    return g_installed;
}
const std::string &data_dir() {
    return g_data;
}
const std::string &user_dir() {
    return g_user;
}

std::string user_file(const char *name) {
    if (!g_installed) return match_in(".", name);
    make_dirs(g_user);
    return g_user + "/" + match_in(g_user, name);
}

std::string user_folder() {
    if (!g_installed) return ".";
    make_dirs(g_user);
    return g_user;
}

std::string settings_file(const char *name) {
    if (!g_installed || holds(g_user, name)) return user_file(name);
    return g_data + "/" + match_in(g_data, name);
}

const char *installed_name(const char *name) {
    for (const auto &p : kProgramas)
        if (std::strcmp(p[0], name) == 0) return p[1];
    return nullptr;
}

std::string program(const char *name) {
    const char *inst = g_installed ? installed_name(name) : nullptr;
    return (g_self_dir.empty() ? std::string(".") : g_self_dir) + "/" + (inst ? inst : name);
}

} // namespace files
