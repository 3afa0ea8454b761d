// Checks on the bytes of sound files before libmikmod sees them.
#pragma once

#include <cstddef>
#include <cstdint>

// Music and sample files larger than this are refused.
constexpr size_t kMaxFicheroSonido = 64u << 20;

// A RIFF WAVE file of uncompressed PCM, 8 or 16 bits, mono or stereo, whose
// chunks all lie inside the bytes and whose sound data is not empty.
bool WavValido(const uint8_t *data, size_t size);
