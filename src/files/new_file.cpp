/*
 * Writes a file under a hidden temporary name beside its target, then flushes it, syncs it to the
 * disk and renames it over the target, so the real name only ever holds a whole file.
 * new_file_open creates the temporary, the caller writes through nf.f, and new_file_commit or
 * new_file_abort follows. On every failure path both go through discard, which closes the stream
 * and unlinks the temporary.
 */
#include "files/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// Set only through test::set_commit_hook; while null, a commit runs straight from the sync to the
// rename.
void (*commit_hook)(const char *) = nullptr;

// The temporary name is hidden and unique, so a leftover of a stopped run is
// never taken for a real file.
std::string temp_pattern(const std::string &target) {
    // "saves/a.cfg" gives "saves/.a.cfg.XXXXXX", and a bare "a.cfg" gives ".a.cfg.XXXXXX" in the
    // current folder.
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + base + ".XXXXXX";
}

void discard(NewFile &nf) {
    if (nf.f) std::fclose(nf.f);
    nf.f = nullptr;
    if (!nf.temp.empty()) ::unlink(nf.temp.c_str());
    nf.temp.clear();
}

} // namespace

bool new_file_open(NewFile &nf, const std::string &target, mode_t mode) {
    // Starting from an empty record means a failed open leaves no earlier temporary name for a
    // later abort to unlink.
    nf = NewFile{};
    nf.target = target;
    std::string name = temp_pattern(target);
    // mkstemp replaces the six X's in the buffer itself, so nf.temp is taken from name only after
    // the call.
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    nf.temp = name;
    // mkstemp gives 0600; the saved file gets the mode asked for, within the umask.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, mode & ~mask);
    nf.f = ::fdopen(fd, "wb");
    if (!nf.f) {
        // No FILE owns the descriptor yet, so it is closed here; errno is kept because close and
        // unlink may change it.
        int e = errno;
        ::close(fd);
        discard(nf);
        errno = e;
        return false;
    }
    return true;
}

bool new_file_commit(NewFile &nf) {
    if (!nf.f) {
        errno = EBADF;
        return false;
    }
    // ferror catches write errors from earlier buffered writes, and fsync must finish before the
    // rename, or a crash could leave the new name pointing at missing data.
    bool ok = std::fflush(nf.f) == 0 && !std::ferror(nf.f) && ::fsync(fileno(nf.f)) == 0;
    int e = errno;
    FILE *f = nf.f;
    nf.f = nullptr;
    // A close error counts only when everything before it succeeded, so the first error is the one
    // reported.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && commit_hook) commit_hook(nf.target.c_str());
    if (ok && ::rename(nf.temp.c_str(), nf.target.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        discard(nf);
        // ferror can fail with errno still 0; EIO is given then, so the caller always sees a
        // cause.
        errno = e ? e : EIO;
        return false;
    }
    // The temporary name is gone after the rename, so it is cleared and a later abort unlinks
    // nothing.
    nf.temp.clear();
    // The rename itself reaches the disk with its folder.
    size_t slash = nf.target.rfind('/');
    // "/a/b.cfg" syncs "/a/", and "b.cfg" syncs "."; if the folder cannot be opened, the commit
    // still reports success.
    std::string dir = slash == std::string::npos ? "." : nf.target.substr(0, slash + 1);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void new_file_abort(NewFile &nf) {
    discard(nf);
}

// Gives a fixed phrase for the common causes, and strerror's text for any other code.
const char *reason(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return "disco lleno";
    case EACCES:
    case EPERM:
        return "sin permiso de escritura";
    case EROFS:
        return "disco de solo lectura";
    case ENOENT:
        return "la carpeta no existe";
    case ENOTDIR:
        return "parte del camino no es una carpeta";
    case ENAMETOOLONG:
        return "nombre demasiado largo";
    case EISDIR:
        return "es una carpeta";
    case EFBIG:
        return "fichero demasiado grande";
    default:
        return std::strerror(err);
    }
}

namespace test {
void set_commit_hook(void (*fn)(const char *)) {
    commit_hook = fn;
}
} // namespace test

} // namespace files
