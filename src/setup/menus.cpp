// The main menu and its submenus, driven by keys from the console.
#include "setup/setup.h"

#include "platform/platform.h"
#include "runtime/joystick.h"
#include "runtime/sound.h"

namespace setup {

namespace {

bool mezclando = false; // the mixing tick runs

constexpr int kAbajo = 0x50, kArriba = 0x48, kEnter = 0x0D, kEsc = 0x1B;

// Down/Up with wrap-around; the 0 before an extended key does nothing.
void mueve(uint8_t &pos, int n, int tecla) {
    if (tecla == kAbajo) pos = uint8_t((pos + 1) % n);
    if (tecla == kArriba) pos = uint8_t((pos + n - 1) % n);
}

// A two-item submenu: Enter sets the value of the highlighted item, Esc leaves.
// The panel shows its highlight while it is in use.
template <typename T>
void dos_opciones(const Panel &panel, uint8_t &pos, void (*pinta)(), T &valor) {
    PanelEnUso = &panel;
    for (;;) {
        pinta();
        const int k = plat::con_getch();
        if (k == kEsc) break;
        if (k == kEnter) {
            valor = T(pos);
            break;
        }
        mueve(pos, 2, k);
    }
    PanelEnUso = nullptr;
    pinta();
}

void autodetecta() {
    if (testsound) FreeSonido(testsound);
    testsound = nullptr;
    TARGETSOUND = InitSound(1);
    if (!TARGETSOUND) return;
    // a test sound when a card answered, mixed by a tick of our own
    if (!mezclando) {
        plat::start_tick(ActualizaSonido, 18.2);
        mezclando = true;
    }
    testsound = LoadSonido("test.wav");
    PlaySonido(testsound, INIT_CHANEL);
}

} // namespace

void para_sonido() {
    if (mezclando) plat::stop_tick();
    mezclando = false;
    if (testsound) FreeSonido(testsound);
    testsound = nullptr;
    CloseSound();
}

void info_antialiasing() {
    dos_opciones(PanelAnti, pos_menu_anti, cfgmenu_anti, ANTIALIASING);
}
void info_interlace() {
    dos_opciones(PanelInter, pos_menu_inter, cfgmenu_inter, INTERLACE);
}
void info_modo() {
    dos_opciones(PanelModo, pos_menu_modo, cfgmenu_modo, MODO);
}

void info_sound() {
    PanelEnUso = &PanelSound;
    for (;;) {
        cfgmenu_sound();
        const int k = plat::con_getch();
        if (k == kEsc) break;
        if (k == kEnter) {
            switch (pos_menu_sound) {
            case 0:
                TARGETSOUND = 1;
                break;
            case 1:
                TARGETSOUND = 2;
                break;
            case 2:
                TARGETSOUND = 0;
                break;
            default:
                autodetecta();
                break;
            }
        }
        mueve(pos_menu_sound, 4, k);
        estado();
    }
    PanelEnUso = nullptr;
    cfgmenu_sound();
}

void bucle_principal() {
    for (;;) {
        estado();
        menu1();
        const int k = plat::con_getch();
        if (k == kEsc) return;
        if (k != kEnter) {
            mueve(pos_menu1, 8, k);
            continue;
        }
        switch (pos_menu1) {
        case 0:
            info_sound();
            break;
        case 1:
            info_antialiasing();
            break;
        case 2:
            info_interlace();
            break;
        case 3:
            info_modo();
            break;
        case 4:
            CentraJoystick();
            TesteaJoystick();
            pinta_pantalla();
            break;
        case 5:
            DefineTeclas();
            pinta_pantalla();
            break;
        case 6:
            // A failed save keeps the choices on screen, so the player can mend
            // the cause and save again.
            if (save()) return;
            aviso_guardado();
            break;
        default:
            return;
        }
    }
}

} // namespace setup
