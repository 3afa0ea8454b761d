// The archive reader: directory checks, then every named member opened, read to
// its end, seeked from its end and scanned as text.
#include <cstdint>
#include <cstdio>

#include "runtime/filepak.h"
#include "fichero_memoria.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FicheroMemoria fichero;
    const char *ruta = fichero.pon(data, size);

    TrapFatal trap;
    try {
        if (ActivaFilePak(ruta)) {
            for (int i = 0; i < MAX_ENTRADAS_PAK; i++) {
                if (ListaPak[i].nombre[0] == 0) continue;
                char nombre[100];
                std::snprintf(nombre, sizeof nombre, "%.99s", ListaPak[i].nombre);
                FILE *m = FOpen(nombre, "rb");
                if (!m) continue;
                char buf[256];
                while (FRead(buf, 1, sizeof buf, m) > 0) {
                }
                FSeek(m, -16, SEEK_END);
                FSeek(m, 0, SEEK_SET);
                while (std::fscanf(m, "%255s", buf) == 1) {
                }
                FClose(m);
            }
        }
    } catch (const FatalError &) {
    }
    ActivaFilePak(nullptr);
    return 0;
}
