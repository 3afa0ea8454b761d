/*
 * Checks sound files held in memory before libmikmod is given them. WavValido walks the RIFF
 * chunks and accepts only when a PCM fmt chunk with 1 or 2 channels, 8 or 16 bits and a non-zero
 * rate comes before a non-empty data chunk. XmCompleto walks the declared pattern and instrument
 * sizes of an XM file in the 0104h layout and fails when any of them runs past the buffer;
 * anything else returns true. U32 and U16 read little-endian.
 */
#include "runtime/sound_fichero.h"

#include <cstring>

namespace {

uint32_t U32(const uint8_t *p) {
    // Bytes 01 02 03 04 give 0x04030201.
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
    // pos never exceeds size at this point, so the subtraction cannot wrap.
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
        // Chunks are padded to even length: a largo of 5 advances pos by 6.
        pos += largo + (largo & 1);
        if (pos > size) return false;
    }
    return false;
}

bool XmCompleto(const uint8_t *data, size_t size) {
    static const char kId[] = "Extended Module: ";
    if (data == nullptr || size < 17 || std::memcmp(data, kId, 17) != 0) return true;
    if (size < 80) return false;               // the header is cut
    if (U16(data + 58) != 0x0104) return true; // older layouts: left to libmikmod
    // The header size is counted from offset 60 itself.
    uint64_t pos = 60 + uint64_t(U32(data + 60));
    const unsigned patterns = U16(data + 70), instruments = U16(data + 72);
    auto fits = [&](uint64_t n) { return pos + n <= size; };
    for (unsigned p = 0; p < patterns; p++) {
        if (!fits(9)) return false;
        uint32_t header = U32(data + pos);
        if (header < 9) return false;
        // Each pattern takes its header plus the packed data size stored at pos+7.
        pos += uint64_t(header) + U16(data + pos + 7);
        if (!fits(0)) return false;
    }
    for (unsigned i = 0; i < instruments; i++) {
        if (!fits(29)) return false;
        uint32_t header = U32(data + pos);
        unsigned samples = U16(data + pos + 27);
        if (header < 29 || (samples > 0 && (header < 33 || !fits(33)))) return false;
        uint32_t sample_header = samples > 0 ? U32(data + pos + 29) : 0;
        pos += header;
        if (samples > 0 && sample_header < 4) return false;
        uint64_t bytes = 0;
        for (unsigned s = 0; s < samples; s++) {
            if (!fits(4)) return false;
            // Sample data follows all of the instrument's sample headers, so the lengths are
            // summed here and skipped together afterwards.
            bytes += U32(data + pos);
            pos += sample_header;
        }
        pos += bytes;
        if (!fits(0)) return false;
    }
    return true;
}
