#include "runtime/filepak.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "runtime/memoria.h"

EntradaPak ListaPak[MAX_ENTRADAS_PAK];
char NAMEFILEPAK[100];
uint8_t FILE_PAK_ACTIVADO = 0;
int32_t FILE_PAK_LEE = 0;

// Plain mode opens DOS names through the platform's name mapping.
static FILE *fopen_dos(const char *name, const char *mode) {
    return plat::dos_fopen(name, mode);
}

static size_t fread_std(void *buffer, size_t size, size_t count, FILE *stream) {
    return std::fread(buffer, size, count, stream);
}
static size_t fwrite_std(const void *buffer, size_t size, size_t count, FILE *stream) {
    return std::fwrite(buffer, size, count, stream);
}
static int fseek_std(FILE *stream, long offset, int origin) {
    return std::fseek(stream, offset, origin);
}
static int fclose_std(FILE *stream) {
    return std::fclose(stream);
}

FILE *(*FOpen)(const char *, const char *) = fopen_dos;
size_t (*FRead)(void *, size_t, size_t, FILE *) = fread_std;
size_t (*FWrite)(const void *, size_t, size_t, FILE *) = fwrite_std;
int (*FSeek)(FILE *, long, int) = fseek_std;
int (*FClose)(FILE *) = fclose_std;

static uint32_t le32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

[[noreturn]] static void pak_roto(const char *archivo, const char *detalle, int entrada) {
    char msg[400];
    if (entrada >= 0)
        std::snprintf(msg, sizeof msg, "FilePak %s danado: entrada %d, %s.\n", archivo, entrada,
                      detalle);
    else
        std::snprintf(msg, sizeof msg, "FilePak %s danado: %s.\n", archivo, detalle);
    GERROR(msg);
}

int LoadListaPak(const char *name) {
    FILE *f = plat::dos_fopen(name, "rb");
    if (!f) return 0;
    struct stat st;
    if (fstat(fileno(f), &st) != 0) {
        std::fclose(f);
        return 0;
    }
    const uint64_t tamano = uint64_t(st.st_size);
    constexpr uint64_t TAM_DIR = uint64_t(MAX_ENTRADAS_PAK) * sizeof(EntradaPak);

    uint8_t cabecera[4];
    if (std::fread(cabecera, 1, 4, f) != 4) {
        std::fclose(f);
        pak_roto(name, "fichero demasiado corto", -1);
    }
    const uint64_t dir = le32(cabecera);
    if (dir > tamano || tamano - dir < TAM_DIR || std::fseek(f, long(dir), SEEK_SET) != 0) {
        std::fclose(f);
        pak_roto(name, "directorio fuera del fichero", -1);
    }
    static uint8_t crudo[TAM_DIR];
    if (std::fread(crudo, 1, TAM_DIR, f) != TAM_DIR) {
        std::fclose(f);
        pak_roto(name, "directorio incompleto", -1);
    }
    std::fclose(f);

    for (int i = 0; i < MAX_ENTRADAS_PAK; i++) {
        const uint8_t *e = crudo + size_t(i) * sizeof(EntradaPak);
        EntradaPak &en = ListaPak[i];
        en.nada = le32(e);
        std::memcpy(en.nombre, e + 4, sizeof en.nombre);
        en.offset = le32(e + 104);
        en.longitud = le32(e + 108);
        // Entries are checked only where they are used: a name is compared within
        // its 100 bytes, a member's extent when it is opened.
        for (size_t c = 0; c < sizeof en.nombre && en.nombre[c]; c++)
            en.nombre[c] = char(std::toupper(static_cast<unsigned char>(en.nombre[c])));
    }
    return 1;
}

int ActivaFilePak(const char *name) {
    if (name == nullptr) {
        FOpen = fopen_dos;
        FRead = fread_std;
        FWrite = fwrite_std;
        FSeek = fseek_std;
        FClose = fclose_std;
        FILE_PAK_ACTIVADO = 0;
        return 1;
    }
    if (!LoadListaPak(name)) return 0;
    FILE_PAK_ACTIVADO = 1;
    FILE_PAK_LEE = 0;
    std::snprintf(NAMEFILEPAK, sizeof NAMEFILEPAK, "%s", name);
    FOpen = fopenPak;
    FRead = freadPak;
    FWrite = fwritePak;
    FSeek = fseekPak;
    FClose = fclosePak;
    return 1;
}

int32_t FIND_FILE_PAK(const char *name) {
    // A name that fills its 100 bytes without a terminator is no name at all.
    const size_t n = std::strlen(name);
    if (n >= sizeof ListaPak[0].nombre) return -1;
    for (int32_t i = 0; i < MAX_ENTRADAS_PAK; i++)
        if (std::memcmp(ListaPak[i].nombre, name, n + 1) == 0) return i;
    return -1;
}

// ---- Member streams ---------------------------------------------------------
// Each open member has its own descriptor on the archive and reads it with pread,
// so members never disturb one another.
struct Miembro {
    int fd;
    int64_t inicio;   // member offset in the archive
    int64_t longitud; // member length
    int64_t pos;      // position within the member
};

static ssize_t miembro_lee(void *cookie, char *buf, size_t size) {
    Miembro *m = static_cast<Miembro *>(cookie);
    if (m->pos >= m->longitud) return 0;
    size_t n = size;
    if (int64_t(n) > m->longitud - m->pos) n = size_t(m->longitud - m->pos);
    ssize_t r = pread(m->fd, buf, n, off_t(m->inicio + m->pos));
    if (r > 0) m->pos += r;
    return r < 0 ? -1 : r;
}

static ssize_t miembro_escribe(void *, const char *, size_t) {
    errno = EBADF; // the archive is never written
    return -1;
}

static int miembro_busca(void *cookie, off64_t *offset, int whence) {
    Miembro *m = static_cast<Miembro *>(cookie);
    int64_t base;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = m->pos;
        break;
    case SEEK_END:
        base = m->longitud;
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    int64_t nueva = base + *offset;
    if (nueva < 0) {
        errno = EINVAL; // never before the member's first byte
        return -1;
    }
    m->pos = nueva;
    *offset = nueva;
    return 0;
}

static int miembro_cierra(void *cookie) {
    Miembro *m = static_cast<Miembro *>(cookie);
    int r = close(m->fd);
    delete m;
    return r;
}

// True when the n bytes at p can be written: they are passed through a pipe and
// read back over themselves, which the kernel refuses (EFAULT) for read-only
// memory instead of faulting.
static bool escribible(char *p, size_t n) {
    static int tubo[2] = {-1, -1};
    if (tubo[0] < 0 && pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    if (write(tubo[1], p, n) != ssize_t(n)) return false;
    bool ok = read(tubo[0], p, n) == ssize_t(n);
    char resto[128];
    while (read(tubo[0], resto, sizeof resto) > 0) {
    }
    return ok;
}

FILE *fopenPak(const char *name, const char *mode) {
    (void)mode; // members are always read-only
    char mayus[sizeof(ListaPak[0].nombre)];
    size_t len = std::strlen(name);
    if (len >= sizeof mayus) {
        FILE_PAK_LEE = -1;
        return nullptr;
    }
    for (size_t i = 0; i <= len; i++)
        mayus[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    // The caller's own text shows the capitals too, where it is writable.
    if (std::strcmp(mayus, name) != 0 && escribible(const_cast<char *>(name), len))
        std::memcpy(const_cast<char *>(name), mayus, len);

    // Unused entries hold an empty name: an empty name is never a member.
    FILE_PAK_LEE = len ? FIND_FILE_PAK(mayus) : -1;
    if (FILE_PAK_LEE < 0) return nullptr;
    const EntradaPak &e = ListaPak[FILE_PAK_LEE];

    int fd = open(plat::dos_path(NAMEFILEPAK).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || uint64_t(e.offset) + e.longitud > uint64_t(st.st_size)) {
        close(fd);
        char detalle[160];
        std::snprintf(detalle, sizeof detalle, "%s sale del fichero", e.nombre);
        pak_roto(NAMEFILEPAK, detalle, FILE_PAK_LEE);
    }
    Miembro *m = new Miembro{fd, int64_t(e.offset), int64_t(e.longitud), 0};
    cookie_io_functions_t io = {miembro_lee, miembro_escribe, miembro_busca, miembro_cierra};
    FILE *f = fopencookie(m, "rb", io);
    if (!f) {
        close(fd);
        delete m;
    }
    return f;
}

size_t freadPak(void *buffer, size_t size, size_t count, FILE *stream) {
    return std::fread(buffer, size, count, stream);
}

size_t fwritePak(const void *buffer, size_t size, size_t count, FILE *stream) {
    return std::fwrite(buffer, size, count, stream);
}

int fseekPak(FILE *stream, long offset, int origin) {
    if (origin < 0 || origin > 2) return 0;
    return std::fseek(stream, offset, origin);
}

int fclosePak(FILE *stream) {
    return std::fclose(stream);
}
