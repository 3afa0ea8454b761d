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
bool TestKeysMenuOptions();
void PideCodigos();
