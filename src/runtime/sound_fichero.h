// Checks on the bytes of sound files before libmikmod sees them.
#pragma once

#include <cstddef>
#include <cstdint>

// Music and sample files larger than this are refused.
constexpr size_t kMaxFicheroSonido = 64u << 20;

// A RIFF WAVE file of uncompressed PCM, 8 or 16 bits, mono or stereo, whose
// chunks all lie inside the bytes and whose sound data is not empty.
bool WavValido(const uint8_t *data, size_t size);

// False for an XM module (version 1.04) whose patterns, instruments or sample
// data run past the end of the bytes: libmikmod would fail on it only after
// disturbing the voices of the music playing. Other files are left to libmikmod.
bool XmCompleto(const uint8_t *data, size_t size);
