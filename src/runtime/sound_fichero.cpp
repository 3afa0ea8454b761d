#include "runtime/sound_fichero.h"

#include <cstring>

namespace {

uint32_t U32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t *p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

bool WavValido(const uint8_t *data, size_t size) {
    if (data == nullptr || size < 12 || size > kMaxFicheroSonido) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    bool formato = false;
    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t *c = data + pos;
        uint32_t largo = U32(c + 4);
        pos += 8;
        if (largo > size - pos) return false; // truncated
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (largo < 16) return false;
            uint16_t tipo = U16(c + 8), canales = U16(c + 10), bits = U16(c + 22);
            uint32_t rate = U32(c + 12);
            if (tipo != 1 || canales < 1 || canales > 2 || (bits != 8 && bits != 16) || rate == 0)
                return false;
            formato = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            return formato && largo > 0;
        }
        pos += largo + (largo & 1);
        if (pos > size) return false;
    }
    return false;
}
