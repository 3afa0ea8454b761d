// The installer's reader of "install.scr" over arbitrary text: the list check
// and the destination of every name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fichero_memoria.h"
#include "files/files.h"
#include "install/install.h"
#include "support/fatal.h"

namespace {

FicheroMemoria *fichero_lista() {
    static FicheroMemoria *f = [] {
        // a folder of its own where "install.scr" points at the input in memory
        static char dir[] = "/tmp/fuzz_install_scrXXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
        auto *m = new FicheroMemoria;
        if (symlink(m->pon(nullptr, 0), "install.scr") != 0) std::abort();
        return m;
    }();
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fichero_lista()->pon(data, size);
    TrapFatal trap;
    try {
        install::space_required();
        std::strcpy(install::todo_path, "C:\\ZOLTAM\\A\\LONGER\\ROOT");
        files::OpenFile f(std::fopen("install.scr", "rb"));
        if (!f) return 0;
        char nombre[install::kMaxNombre + 1], dest[256], dir[256];
        while (install::lee_palabra(f.get(), nombre) &&
               std::strcmp(nombre, install::kFinLista) != 0)
            if (!install::nombre_inseguro(nombre)) install::destino_de(nombre, dest, dir);
    } catch (const FatalError &) {
    }
    return 0;
}
