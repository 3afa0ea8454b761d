// Drive letters over the mounted file systems.
#include "platform/drives.h"

#include "platform/platform.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace plat {
namespace {

// Sized so that DOS drive numbers index the array directly; entries 0 to 2 stay unused.
constexpr int kUnidades = kUltimaUnidad + 1;

struct Unidad {
    std::string raiz;      // empty: no drive
    int64_t libre_kb = -1; // >= 0: fixed by a test
};

// The one table of drives shared by all calls, guarded by m. hecha says it has been filled.
// de_prueba says test drives have replaced the real ones.
struct Tabla {
    std::mutex m;
    bool hecha = false;
    bool de_prueba = false;
    Unidad u[kUnidades];
};

Tabla &tabla() {
    static Tabla t;
    return t;
}

// HOME as the user set it; the password database only when it is not set.
std::string directorio_personal() {
    // HOME counts only when it is absolute. Otherwise the passwd entry of the current user is
    // used, and "/" if that has no directory.
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// Mount points are written with octal escapes for blanks ("\040").
std::string desescapa(const char *s) {
    std::string out;
    for (size_t i = 0; s[i]; i++) {
        // A backslash followed by three characters, the first an octal digit, is read as an octal
        // byte. "\040" gives 4*8 = 32, a blank, and i then skips the three digits.
        if (s[i] == '\\' && s[i + 1] >= '0' && s[i + 1] <= '7' && s[i + 2] && s[i + 3]) {
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool es_pseudo(const std::string &tipo, const std::string &punto) {
    static const char *const pseudo[] = {
        "proc",       "sysfs",     "devtmpfs", "devpts",     "cgroup",          "cgroup2",
        "mqueue",     "debugfs",   "tracefs",  "securityfs", "pstore",          "bpf",
        "autofs",     "hugetlbfs", "configfs", "fusectl",    "binfmt_misc",     "efivarfs",
        "rpc_pipefs", "nsfs",      "ramfs",    "selinuxfs",  "fuse.gvfsd-fuse", "fuse.portal"};
    for (const char *p : pseudo)
        if (tipo == p) return true;
    // The size and '/' test makes "/run/user" match "/run", but not "/running".
    for (const char *dir : {"/proc", "/sys", "/dev", "/run"}) {
        size_t n = std::strlen(dir);
        if (punto.compare(0, n, dir) == 0 && (punto.size() == n || punto[n] == '/')) return true;
    }
    return false;
}

// C: is always the home directory, even when the mounts cannot be read. D: onwards follow
// /proc/self/mounts in file order, up to Z:.
void rellena_real(Tabla &t) {
    for (Unidad &u : t.u) u = Unidad{};
    std::string home = directorio_personal();
    t.u[kPrimeraUnidad].raiz = home;
    int siguiente = kPrimeraUnidad + 1;
    FILE *f = std::fopen("/proc/self/mounts", "r");
    if (!f) return;
    char linea[4096];
    while (siguiente <= kUltimaUnidad && std::fgets(linea, sizeof linea, f)) {
        char dev[1024], punto[1024], tipo[256], opciones[1024];
        if (std::sscanf(linea, "%1023s %1023s %255s %1023s", dev, punto, tipo, opciones) != 4)
            continue;
        std::string p = desescapa(punto);
        // Wrapping in commas lets ",rw," match the option whole, even as the first or last one:
        // "rw,nosuid" becomes ",rw,nosuid,".
        std::string opts = std::string(",") + opciones + ",";
        if (es_pseudo(tipo, p) || opts.find(",rw,") == std::string::npos) continue;
        if (p == home || ::access(p.c_str(), W_OK) != 0) continue;
        bool repetida = false;
        // d starts at C:, so a mount equal to an earlier root or to C: is skipped.
        for (int d = kPrimeraUnidad; d < siguiente; d++) repetida |= t.u[d].raiz == p;
        if (!repetida) t.u[siguiente++].raiz = p;
    }
    std::fclose(f);
}

// Fills the table on first use. The caller must hold t.m.
Tabla &lista() {
    Tabla &t = tabla();
    if (!t.hecha) {
        rellena_real(t);
        t.hecha = true;
    }
    return t;
}

} // namespace

std::string drive_root(int drive) {
    if (drive < kPrimeraUnidad || drive > kUltimaUnidad) return {};
    Tabla &t = tabla();
    std::lock_guard<std::mutex> l(t.m);
    return lista().u[drive].raiz;
}

bool drive_free_kb(int drive, int32_t *kb) {
    if (drive < kPrimeraUnidad || drive > kUltimaUnidad) return false;
    Tabla &t = tabla();
    std::string raiz;
    {
        std::lock_guard<std::mutex> l(t.m);
        const Unidad &u = lista().u[drive];
        if (u.raiz.empty()) return false;
        if (u.libre_kb >= 0) {
            *kb = int32_t(u.libre_kb > INT32_MAX ? INT32_MAX : u.libre_kb);
            return true;
        }
        // The root is copied so that statvfs runs after the lock is released.
        raiz = u.raiz;
    }
    struct statvfs st;
    if (::statvfs(raiz.c_str(), &st) != 0) return false;
    // Blocks free to unprivileged users times the fragment size. For example, 1000 blocks of 4096
    // bytes give 4000 KB.
    unsigned long long libre = (unsigned long long)st.f_bavail * st.f_frsize / 1024;
    *kb = libre > INT32_MAX ? INT32_MAX : int32_t(libre);
    return true;
}

std::string drive_path(const char *dos_name) {
    if (!dos_name) return {};
    char letra = dos_name[0];
    if (letra >= 'a' && letra <= 'z') letra = char(letra - 'a' + 'A');
    // The letter is uppercased and A: and B: are refused. 'C' maps to 'C' - 'A' + 1 = 3,
    // kPrimeraUnidad.
    if (letra < 'C' || letra > 'Z' || dos_name[1] != ':') return {};
    std::string raiz = drive_root(letra - 'A' + 1);
    if (raiz.empty()) return {};
    std::string resto = dos_name + 2;
    if (raiz.back() != '/') raiz += '/';
    // Leading separators are dropped, so "C:\GAMES" joins as root + "GAMES". dos_path then matches
    // each component regardless of case.
    size_t i = resto.find_first_not_of("\\/");
    return dos_path((raiz + (i == std::string::npos ? "" : resto.substr(i))).c_str());
}

namespace test {

void set_drive(int drive, const char *root, int64_t free_kb) {
    if (drive < kPrimeraUnidad || drive > kUltimaUnidad) return;
    Tabla &t = tabla();
    std::lock_guard<std::mutex> l(t.m);
    // The first test call empties the whole table and marks it filled, so the real mounts are
    // never read while test drives are set. Later calls only add drives.
    if (!t.de_prueba) {
        for (Unidad &u : t.u) u = Unidad{};
        t.de_prueba = true;
        t.hecha = true;
    }
    t.u[drive].raiz = root ? root : "";
    t.u[drive].libre_kb = root ? free_kb : -1;
}

void reset_drives() {
    Tabla &t = tabla();
    std::lock_guard<std::mutex> l(t.m);
    // Clearing hecha makes the next lookup rebuild the table from the real mounts.
    t.de_prueba = false;
    t.hecha = false;
}

} // namespace test
} // namespace plat
