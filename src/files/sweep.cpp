// Sweeping the temporaries that stopped saves left beside their files.
#include "files/files.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// ".NAME.XXXXXX", as new_file_open makes them: mkstemp's six letters or digits.
bool temp_name(const char *n) {
    const size_t len = std::strlen(n);
    if (len < 9 || n[0] != '.' || n[len - 7] != '.') return false;
    for (size_t i = len - 6; i < len; i++)
        if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
    return true;
}

} // namespace

int sweep_temporaries(const std::string &folder, int min_age) {
    DIR *d = ::opendir(folder.c_str());
    if (!d) return 0;
    const time_t now = std::time(nullptr);
    const uid_t me = ::getuid();
    int removed = 0;
    while (struct dirent *e = ::readdir(d)) {
        if (!temp_name(e->d_name)) continue;
        struct stat st;
        // A link is never a temporary of ours, nor is another user's file.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != me || now - st.st_mtime < min_age) continue;
        if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) removed++;
    }
    ::closedir(d);
    return removed;
}

} // namespace files
