// "Begin Installation": the destination directory and the copy, one block of
// the current file per frame.
#include "install/install.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/drives.h"
#include "files/files.h"
#include "platform/platform.h"
#include "runtime/memoria.h"

namespace install {

namespace {

// mkdir of a DOS path: 0 created, else the errno (ENOENT when the drive is gone).
int crea_uno(const char *dos) {
    std::string ruta = plat::drive_path(dos);
    if (ruta.empty()) return ENOENT;
    return ::mkdir(ruta.c_str(), 0755) == 0 ? 0 : errno;
}

// The name is kept short enough by its typing to fit after "C:\".
void construye_todo_path() {
    const size_t n = strnlen(dir_ins, sizeof todo_path - 4);
    todo_path[0] = char('A' + drive_ins - 1);
    todo_path[1] = ':';
    todo_path[2] = '\\';
    std::memcpy(todo_path + 3, dir_ins, n);
    todo_path[3 + n] = 0;
}

// Every destination must fit the DOS path length before anything is created.
bool rutas_caben() {
    files::OpenFile lista(plat::dos_fopen(kLista, "rb"));
    if (!lista) GERROR("Cannot open install.scr.");
    char palabra[kMaxNombre + 1], dest[256], dir[256];
    bool caben = true;
    while (caben && lee_palabra(lista.get(), palabra) && std::strcmp(palabra, kFinLista) != 0)
        caben = destino_de(palabra, dest, dir);
    return caben;
}

files::NewFile nuevo; // the destination being written

// A write that failed (a full disk, say): the half-written copy goes, the files
// already complete stay, and the message names the file.
[[noreturn]] void falla_escritura(const std::string &ruta) {
    const int e = errno;
    abandona_copia();
    char msg[300];
    std::snprintf(msg, sizeof msg, "Installation Error: cannot write %.200s (%s).", ruta.c_str(),
                  std::strerror(e));
    GERROR(msg);
}

void copia_bloque() {
    size_t n = std::fread(cpy_buffer, 1, kTamBuffer, origen);
    if (std::fwrite(cpy_buffer, 1, n, destino) != n) falla_escritura(nuevo.target);
    total_bytes += int32_t(n);
}

void siguiente_nombre(bool hay) {
    if (!hay) {
        std::fclose(lista);
        lista = nullptr;
        GERROR("Error in install.scr: no end marker *final_ficheros*.");
    }
    if (std::strcmp(fichero, kFinLista) == 0) {
        std::fclose(lista);
        lista = nullptr;
        copia_en_curso = 0;
        muestra_mensaje("Installation Complete.");
        return;
    }
    if (const char *motivo = nombre_inseguro(fichero)) {
        char msg[200];
        std::snprintf(msg, sizeof msg, "Error in install.scr: %s: %.100s", motivo, fichero);
        GERROR(msg);
    }
    char dest[256], dir[256];
    if (!destino_de(fichero, dest, dir)) GERROR("Installation Error.");
    if (dir[0]) crea_directorio(dir, 0);
    ini_copy_file(fichero);
}

} // namespace

void muestra_mensaje(const char *text) {
    std::snprintf(texto_espera, sizeof texto_espera, "%s", text);
    espera = 1;
}

int crea_camino(const char *path) {
    char parcial[101];
    const size_t len = strnlen(path, 100);
    bool primero = true;
    for (size_t i = 0; i <= len; i++) {
        if (i < len && path[i] != '\\') continue;
        std::memcpy(parcial, path, i);
        parcial[i] = 0;
        if (primero) { // the drive itself
            primero = false;
            continue;
        }
        if (crea_uno(parcial) == ENOENT) return 0;
    }
    return 1;
}

int crea_directorio(char *path, int build) {
    if (build) construye_todo_path();
    int e = crea_uno(build ? todo_path : path);
    if (e == 0) return 0;
    if (e == EEXIST) {
        if (build) muestra_mensaje("Directory Already Exist");
        return 1;
    }
    if (e == ENOENT && crea_camino(build ? todo_path : path)) return 0;
    if (build) muestra_mensaje("Find Any Error in Path");
    return 2;
}

void inicia_instalacion() {
    if (disk_required > disk_space) {
        muestra_mensaje("Insuficient Disk Space");
        return;
    }
    construye_todo_path();
    if (!rutas_caben()) {
        muestra_mensaje("Path Too Long");
        return;
    }
    crea_directorio(todo_path, 1);
    copia_en_curso = 1;
    porcent_actual = 0;
    total_bytes = 0;
    init_copia();
}

void init_copia() {
    lista = plat::dos_fopen(kLista, "rb");
    if (!lista) GERROR("Cannot open install.scr.");
    lee_fichero = 0;
    siguiente_nombre(lee_palabra(lista, fichero));
}

void continua_copia() {
    lee_fichero = 0;
    siguiente_nombre(lee_palabra(lista, fichero));
}

void ini_copy_file(const char *name) {
    char dest[256], dir[256];
    if (!destino_de(name, dest, dir)) GERROR("Installation Error.");
    std::string ruta = plat::drive_path(dest);
    origen = std::fopen(origen_de(name).c_str(), "rb");
    if (!origen || ruta.empty()) GERROR("Installation Error.");
    // Installing over the source itself would truncate it before it is read.
    struct stat a, b;
    const bool con_modo = ::fstat(fileno(origen), &a) == 0;
    if (con_modo && ::stat(ruta.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
        std::fclose(origen);
        origen = nullptr;
        lee_fichero = 1;
        return;
    }
    // The copy is written beside the destination and renamed over it once
    // complete, so a stop never leaves half a file under the real name; a link
    // left at the destination is replaced, never followed. The programs must stay
    // executable and a later install must be able to write over the copy: the
    // source's mode, writable by its owner.
    const mode_t modo = con_modo ? ((a.st_mode & 0777) | S_IWUSR) : 0644;
    if (!files::new_file_open(nuevo, ruta, modo)) {
        std::fclose(origen);
        origen = nullptr;
        GERROR("Installation Error.");
    }
    destino = nuevo.f;
    copia_bloque();
}

void copy_file() {
    if (!origen || std::feof(origen)) {
        const bool leido = origen && !std::ferror(origen);
        if (origen) std::fclose(origen);
        origen = destino = nullptr;
        if (!nuevo.temp.empty()) {
            if (!leido) {
                files::new_file_abort(nuevo);
                GERROR("Installation Error.");
            }
            if (!files::new_file_commit(nuevo)) falla_escritura(nuevo.target);
        }
        lee_fichero = 1;
        return;
    }
    copia_bloque();
}

void abandona_copia() {
    if (origen) std::fclose(origen);
    origen = destino = nullptr;
    files::new_file_abort(nuevo);
}

void actualiza_porcentaje() {
    int32_t k = total_bytes / 1024;
    if (k < partes_porcent) return;
    int32_t n = k / partes_porcent;
    int v = porcent_actual + n;
    porcent_actual = uint8_t(v > 100 ? 100 : v); // a file grown since the count
    total_bytes -= int32_t(int64_t(n) * partes_porcent * 1024);
}

} // namespace install
