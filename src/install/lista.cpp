// The file list "install.scr": whitespace-separated names ended by an end marker.
#include "install/install.h"

#include <cctype>
#include <cstring>
#include <sys/stat.h>

#include "files/files.h"
#include "platform/platform.h"
#include "runtime/memoria.h"

namespace install {

namespace {

bool es_separador(char c) {
    return c == '\\' || c == '/';
}

// Stops the program with the reason and, when one is given, the name cut to 100 characters; it
// does not return.
[[noreturn]] void error_lista(const char *what, const char *name) {
    char msg[200];
    if (name)
        std::snprintf(msg, sizeof msg, "Error in install.scr: %s: %.100s", what, name);
    else
        std::snprintf(msg, sizeof msg, "Error in install.scr: %s.", what);
    GERROR(msg);
}

// Writes na bytes of a, then nb bytes of b, then a 0; the caller must already have checked that
// out holds na + nb + 1 bytes.
void copia_acotada(char *out, const char *a, size_t na, const char *b, size_t nb) {
    std::memcpy(out, a, na);
    std::memcpy(out + na, b, nb);
    out[na + nb] = 0;
}

} // namespace

// Leading whitespace is skipped. A word of exactly 112 characters fits, and a 113th character
// stops the program, reporting the first 112.
bool lee_palabra(FILE *f, char *out) {
    int c;
    do {
        c = std::fgetc(f);
    } while (c != EOF && std::isspace(c));
    if (c == EOF) return false;
    int n = 0;
    while (c != EOF && !std::isspace(c)) {
        if (n == kMaxNombre) {
            out[n] = 0;
            error_lista("name longer than 112 characters", out);
        }
        out[n++] = char(c);
        c = std::fgetc(f);
    }
    out[n] = 0;
    return true;
}

// The checks run in order, so the first one that fails gives the reason. After the empty check len
// is at least 1, so name[len - 1] exists.
const char *nombre_inseguro(const char *name) {
    if (!*name) return "empty name";
    if (es_separador(name[0])) return "absolute name";
    if (std::strchr(name, ':')) return "name with a drive";
    const size_t len = std::strlen(name);
    if (es_separador(name[len - 1])) return "name of a directory";
    // Every component between separators must stay inside the destination.
    for (size_t i = 0; i < len;) {
        size_t j = i;
        while (j < len && !es_separador(name[j])) j++;
        // Only a component of exactly ".." is refused; ".", names such as "..x" and the empty
        // components left by doubled separators all pass.
        if (j - i == 2 && name[i] == '.' && name[i + 1] == '.') return "name leaving the directory";
        i = j + 1;
    }
    return nullptr;
}

bool destino_de(const char *name, char *dest, char *dir) {
    const size_t raiz = std::strlen(todo_path);
    const size_t len = std::strlen(name);
    // primera and ultima are the positions of the first and last separators; both stay len when
    // the name has none.
    size_t primera = len, ultima = len;
    for (size_t i = 0; i < len; i++)
        if (es_separador(name[i])) {
            if (primera == len) primera = i;
            ultima = i;
        }
    dest[0] = dir[0] = 0;
    if (primera == len) {
        // no directory: straight under the root
        if (raiz + 1 + len > size_t(kMaxCamino)) return false;
        copia_acotada(dest, todo_path, raiz, "\\", 1);
        std::strcat(dest, name);
        return true;
    }
    if (name[0] == '.') {
        // ".\DIR\FILE": the part from the first separator
        if (raiz + (len - primera) > size_t(kMaxCamino)) return false;
        copia_acotada(dest, todo_path, raiz, name + primera, len - primera);
    } else {
        if (raiz + 1 + len > size_t(kMaxCamino)) return false;
        copia_acotada(dest, todo_path, raiz, "\\", 1);
        std::strcat(dest, name);
    }
    // For .\DATA\X.DAT under C:\INST, the first separator at 1 and the last at 6 give dir
    // C:\INST\DATA and dest C:\INST\DATA\X.DAT.
    copia_acotada(dir, todo_path, raiz, name + primera, ultima - primera);
    // Listed names may use either separator; both results come out with backslashes only, as DOS
    // paths.
    for (char *p = dest; *p; p++)
        if (*p == '/') *p = '\\';
    for (char *p = dir; *p; p++)
        if (*p == '/') *p = '\\';
    return true;
}

std::string origen_de(const char *name) {
    if (files::installed() && files::installed_name(name)) return files::program(name);
    return plat::dos_path(name);
}

void space_required() {
    // This local lista shadows the global FILE *lista, which this function leaves untouched.
    files::OpenFile lista(plat::dos_fopen(kLista, "rb"));
    if (!lista) GERROR("Cannot open install.scr.");
    char palabra[kMaxNombre + 1];
    bool fin = false;
    int64_t kb = 0;
    disk_required = 0;
    while (!fin && lee_palabra(lista.get(), palabra)) {
        if (std::strcmp(palabra, kFinLista) == 0) {
            fin = true;
            break;
        }
        // Every name before the end marker is checked, and any unsafe one stops the program.
        if (const char *motivo = nombre_inseguro(palabra)) error_lista(motivo, palabra);
        struct stat st;
        // A listed file that is missing or is not a regular file adds nothing. Sizes are rounded
        // down per file, so each file under 1024 bytes counts as 0 KB.
        if (::stat(origen_de(palabra).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            kb += st.st_size / 1024;
    }
    if (!fin) error_lista("no end marker *final_ficheros*", nullptr);
    // Clamped so the total always fits in the int32_t.
    disk_required = kb > INT32_MAX - 100 ? INT32_MAX - 100 : int32_t(kb);
    // Always at least 1: 0 KB gives 1, and 2500 KB gives 26 KB per percent.
    partes_porcent = disk_required / 100 + 1;
}

} // namespace install
