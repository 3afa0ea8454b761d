// DOS file names on a case-sensitive file system.
#include "platform/platform.h"

#include "files/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace plat {
namespace {

bool exists(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry matching name without regard to case in the directory prefix ("" is
// the current directory, otherwise it ends with '/'); the name itself if none.
std::string match(const std::string &prefix, const std::string &name) {
    if (exists(prefix + name)) return name;
    DIR *d = ::opendir(prefix.empty() ? "." : prefix.c_str());
    if (!d) return name;
    std::string found = name;
    while (struct dirent *e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string dos_path(const char *name) {
    std::string in(name ? name : "");
    for (char &c : in)
        if (c == '\\') c = '/';
    // An installed program reads its data from the installed data folder.
    std::string out;
    if (!files::data_dir().empty() && !in.empty() && in[0] != '/') out = files::data_dir() + "/";
    bool lookups = true; // below a missing component nothing can be found
    size_t pos = 0;
    for (;;) {
        size_t end = in.find('/', pos);
        std::string part = in.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (lookups && !part.empty() && part != "." && part != "..") {
            part = match(out, part);
            lookups = exists(out + part);
        }
        out += part;
        if (end == std::string::npos) break;
        out += '/';
        pos = end + 1;
    }
    return out;
}

FILE *dos_fopen(const char *name, const char *mode) {
    return std::fopen(dos_path(name).c_str(), mode);
}

} // namespace plat
