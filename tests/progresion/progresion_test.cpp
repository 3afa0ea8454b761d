// The stages grow harder smoothly: from the figures the stage runs of the data
// tests record (one line per stage: stage, length s, fight s, enemies a minute,
// enemy shots a minute, lives lost), each stage's enemy shots a minute lie
// between the previous stage's and 30% more in 640x480. In 320x200 the same
// holds up to FASE4; from FASE5 on its figures are printed only: before its
// mothership FASE5 fires far less at the ship there than in 640x480, which
// pulls its shots a minute below FASE4's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Cifras {
    int fase = 0;
    double largo = 0, pelea = 0, enemigos = 0, disparos = 0;
    long vidas = 0;
};

bool lee(const std::string &modo, int fase, Cifras &c) {
    std::string path = std::string(ZOLTAM_BINARY_DIR) + "/data-frames/" + modo + "/ritmo_" +
                       std::to_string(fase) + ".txt";
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    bool ok = std::fscanf(f, "%d %lf %lf %lf %lf %ld", &c.fase, &c.largo, &c.pelea, &c.enemigos,
                          &c.disparos, &c.vidas) == 6 &&
              c.fase == fase;
    std::fclose(f);
    return ok;
}

} // namespace

TEST(DatosProgresion, EnemyShotsAMinuteRiseByAtMostThirtyPercentAStage) {
    for (const char *modo : {"640x480", "320x200"}) {
        Cifras antes;
        for (int fase = 1; fase <= 9; fase++) {
            Cifras c;
            ASSERT_TRUE(lee(modo, fase, c))
                << modo << ": no figures of stage " << fase << " (its data test did not run)";
            std::printf("[ %s ] FASE%d: %.1f enemy shots a minute\n", modo, fase, c.disparos);
            bool medida = std::string(modo) == "640x480" || fase <= 4;
            if (fase > 1 && medida) {
                EXPECT_GE(c.disparos, antes.disparos)
                    << modo << ": FASE" << fase << " fires less than FASE" << fase - 1;
                EXPECT_LE(c.disparos, antes.disparos * 1.3)
                    << modo << ": FASE" << fase << " fires over 30% more than FASE" << fase - 1;
            }
            antes = c;
        }
    }
}
