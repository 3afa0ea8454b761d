// The archive reader: directory checks, then every named member opened, read to
// its end, seeked from its end and scanned as text.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "runtime/filepak.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string ruta = "/tmp/fuzz_pak_" + std::to_string(getpid()) + ".pak";
    FILE *f = std::fopen(ruta.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    TrapFatal trap;
    try {
        if (ActivaFilePak(ruta.c_str())) {
            for (int i = 0; i < MAX_ENTRADAS_PAK; i++) {
                if (ListaPak[i].nombre[0] == 0) continue;
                char nombre[100];
                std::snprintf(nombre, sizeof nombre, "%s", ListaPak[i].nombre);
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
