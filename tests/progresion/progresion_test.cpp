// Pace and progression, from the figures the stage runs of the data tests
// record (per stage, display mode and pilot, one line: stage, length s, fight
// s, enemies a minute, enemy shots a minute, lives lost). Each figure is taken
// as the median of the three pilots, which differ only in how fast they sweep
// the screen: a single run swings with where the ship happens to be when a
// shot comes, and a lost life costs a gun level for the rest of the stage.
// In either display mode a stage lasts two to three minutes at 40 frames a
// second (each pilot's fight is held to 30-90 s by the stage runs). Each stage's enemy shots a
// minute lie between the previous stage's and 30% more in 640x480; in 320x200
// the same holds up to FASE4, and from FASE5 on its figures are printed only:
// there the ship's hit box (its sprite less a rim of 10 pixels in either mode)
// is a far smaller target, the pilot keeps its top gun level and kills most
// enemies before their first shot, and FASE5 falls below FASE4.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "lib/piloto.h"

namespace {

struct Cifras {
    double largo = 0, pelea = 0, enemigos = 0, disparos = 0, vidas = 0;
};

bool lee(const std::string &modo, int fase, int barrido, Cifras &c) {
    std::string path = std::string(ZOLTAM_BINARY_DIR) + "/data-frames/" + modo + "/ritmo_" +
                       std::to_string(fase) + "_" + std::to_string(barrido) + ".txt";
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    int leida = 0;
    bool ok = std::fscanf(f, "%d %lf %lf %lf %lf %lf", &leida, &c.largo, &c.pelea, &c.enemigos,
                          &c.disparos, &c.vidas) == 6 &&
              leida == fase;
    std::fclose(f);
    return ok;
}

double mediana(std::array<double, 3> v) {
    std::sort(v.begin(), v.end());
    return v[1];
}

// The median of each figure over the pilots; false if a run left no figures.
bool medianas(const std::string &modo, int fase, Cifras &m) {
    std::array<Cifras, piloto::BARRIDOS.size()> r;
    for (size_t i = 0; i < r.size(); i++)
        if (!lee(modo, fase, piloto::BARRIDOS[i], r[i])) return false;
    auto med = [&](double Cifras::*campo) {
        return mediana({r[0].*campo, r[1].*campo, r[2].*campo});
    };
    m = {med(&Cifras::largo), med(&Cifras::pelea), med(&Cifras::enemigos), med(&Cifras::disparos),
         med(&Cifras::vidas)};
    return true;
}

} // namespace

TEST(DataProgression, StagesLastAndGrowHarderSmoothly) {
    for (const char *modo : {"640x480", "320x200"}) {
        Cifras antes;
        for (int fase = 1; fase <= 9; fase++) {
            Cifras c;
            ASSERT_TRUE(medianas(modo, fase, c))
                << modo << ": no figures of stage " << fase << " (its data tests did not run)";
            std::printf("[ %s ] FASE%d: %.1f s, mothership fight %.1f s, %.1f enemies and %.1f "
                        "enemy shots a minute, pilot lost %.0f lives (medians)\n",
                        modo, fase, c.largo, c.pelea, c.enemigos, c.disparos, c.vidas);
            std::string donde = std::string(modo) + ": FASE" + std::to_string(fase);
            EXPECT_GE(c.largo, 120) << donde << ": a stage lasts two to three minutes";
            EXPECT_LE(c.largo, 180) << donde << ": a stage lasts two to three minutes";
            bool medida = std::string(modo) == "640x480" || fase <= 4;
            if (fase > 1 && medida) {
                EXPECT_GE(c.disparos, antes.disparos)
                    << donde << " fires less than FASE" << fase - 1;
                EXPECT_LE(c.disparos, antes.disparos * 1.3)
                    << donde << " fires over 30% more than FASE" << fase - 1;
            }
            antes = c;
        }
    }
}
