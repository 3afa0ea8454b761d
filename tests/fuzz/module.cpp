// Bytes as a music module and as a WAV sample, through PlayMusic and LoadSonido
// on the silent driver (with SONIDO set, so loading, playing and mixing all run).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/sound.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = InitSoundFichero(nullptr) == 1;
    static const std::string path = "/tmp/zoltam_fuzz_module_" + std::to_string(getpid());
    if (!ready) return 0;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    TrapFatal trap;
    try {
        if (MODULE *m = PlayMusic(path.c_str())) {
            ActualizaSonido();
            ActualizaSonido();
            StopMusic(m);
        }
        if (SAMPLE *s = LoadSonido(path.c_str())) {
            PlaySonido(s, 0);
            ActualizaSonido();
            FreeSonido(s);
        }
    } catch (const FatalError &) {
    }
    return 0;
}
