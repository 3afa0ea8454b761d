// Start menu, options screen and code prompt.
#pragma once

#include <cstdint>

struct SAMPLE;

extern uint8_t PalMenus[768];
extern uint8_t PalMenusOptions[768];
extern SAMPLE *test; // played when the effects volume changes

void GestionaMenusInicio();
void CargaMenusInicio();
void LiberaMenusInicio();
void CargaMenusFase();
void LiberaMenusFase();
bool TestKeysMenu();
void MenuOptions();
// One pass of the options screen's drawing: picture, device markers, volume
// bars, cursor; then presented.
void PintaOpciones();
bool TestKeysMenuOptions();
void PideCodigos();
