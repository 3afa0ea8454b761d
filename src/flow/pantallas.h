// Full-screen pictures outside play: presentation, loading, ending, game over,
// credits.
#pragma once

void PonPantallaLoading();
void PonPresentacion();
void PonFinal();
void PonMuerte();
void PonCreditos();

// The credits rows: 30 rows of 200 characters, rows 0-22 shown.
extern const char Creditos[30][200];
