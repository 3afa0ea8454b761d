// Special shots sound on two voices in turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/disparos_esp.h"
#include "game/support/mundo.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

namespace {

// A short 8-bit mono PCM WAV file.
std::string EscribeWav() {
    // A 44-byte header followed by 400 one-byte samples; every byte starts at 128 and the header
    // fields are written over it.
    std::vector<uint8_t> d(44 + 400, 128);
    auto pon32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) d[at + i] = uint8_t(v >> (8 * i));
    };
    std::memcpy(&d[0], "RIFF", 4);
    // The RIFF size counts everything after its first 8 bytes: 444 - 8 = 436.
    pon32(4, uint32_t(d.size() - 8));
    std::memcpy(&d[8], "WAVEfmt ", 8);
    pon32(16, 16);
    d[20] = 1, d[21] = 0; // PCM
    d[22] = 1, d[23] = 0; // mono
    pon32(24, 11000);
    pon32(28, 11000);
    d[32] = 1, d[33] = 0; // block align
    d[34] = 8, d[35] = 0; // bits
    std::memcpy(&d[36], "data", 4);
    pon32(40, 400);
    // The samples alternate 56 and 200, odd offsets taking 200.
    for (size_t i = 44; i < d.size(); i++) d[i] = uint8_t(i % 2 ? 200 : 56);
    return mundo::EscribeFichero("misil.wav", std::string(d.begin(), d.end()));
}

TEST(DSpecialSound, ShotsAlternateBetweenVoicesEightAndNine) {
    ASSERT_EQ(InitSoundFichero(nullptr), 1);
    TipoDSpecial t{};
    t.Direccion = DSP_UP;
    t.NumSpr = 1;
    t.Sound = LoadSonido(EscribeWav().c_str());
    ASSERT_NE(t.Sound, nullptr);
    const int v8 = INIT_CHANEL + 8, v9 = INIT_CHANEL + 9;
    std::string voces;
    for (int i = 0; i < 5; i++) {
        // Play counts of both voices are taken before each shot, and exactly one of them must rise
        // by one.
        uint32_t a = ReproduccionesVoz(v8), b = ReproduccionesVoz(v9);
        CreaDSpecial(10, 10, &t, 0, 0);
        bool en8 = ReproduccionesVoz(v8) == a + 1, en9 = ReproduccionesVoz(v9) == b + 1;
        EXPECT_NE(en8, en9);
        voces += en8 ? '8' : '9';
    }
    // Either voice may come first, but the two must take turns.
    EXPECT_TRUE(voces == "89898" || voces == "98989") << voces;
    while (ListaDSpecial) list_delete(&ListaDSpecial, ListaDSpecial);
    // Freed only after every shot was removed from the list above.
    FreeSonido(t.Sound);
    CloseSound();
}

} // namespace
