#include "game/lluvia.h"

RegLluvia Lluvia;

void InitLluvia() {}
void GestionaLluvia() {}
void LluviaReiniciaContador() {}
