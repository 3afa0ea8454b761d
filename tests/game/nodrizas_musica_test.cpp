// The music of a stage moves to its fight section when a mothership comes into
// view.
#include "nodrizas_fixture.h"
#include "runtime/sound.h"
#include "sound/audio.h"

using namespace nodrizas_test;

namespace {

class MothershipMusic : public MundoNodrizas {
  protected:
    void TearDown() override {
        StopMusic(musica_);
        CloseSound();
        MundoNodrizas::TearDown();
    }
    MODULE *musica_ = nullptr;
};

TEST_F(MothershipMusic, MothershipComingIntoViewStartsTheFightSection) {
    sndtest::stage_and_fight().save("FASE.XM");
    ASSERT_EQ(InitSoundFichero(nullptr), 1);
    musica_ = PlayMusic("FASE.XM");
    ASSERT_NE(musica_, nullptr);
    Parte(ListaNodrizasMapa, "CUERPO", 500, -300); // 80 rows tall
    for (int16_t pos : {-100, -200, -219}) {
        PosMapaTotal = pos;
        GestionaNodrizasMapa(ListaNodrizasMapa);
        ActualizaSonido();
        EXPECT_LT(PosicionMusica(), 2) << "still waiting at " << pos;
    }
    PosMapaTotal = -221; // its bottom row enters the top of the screen
    GestionaNodrizasMapa(ListaNodrizasMapa);
    ASSERT_EQ(CuentaHijos(ListaNodrizasPantalla), 1);
    EXPECT_EQ(PosicionMusica(), 2);
}

} // namespace
