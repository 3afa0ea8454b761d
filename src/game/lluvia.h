// Rain and lightning: up to a thousand drops drifting with a swinging wind,
// splashes where they end, and palette flashes with thunder.
#pragma once

#include <cstdint>

struct SAMPLE; // the sound layer's sample handle

// Drop limits per display mode.
constexpr int16_t MAX_GOTAS = 1000;
constexpr int16_t MAX_GOTAS_13H = 500;

struct Gota {
    int32_t x;    // falling: 16.16 fixed point; splashing: splash radius
    int32_t xAnt; // 16.16, x before the last fall step (splash centre)
    int32_t y;    // falling: whole pixels; splashing: splash radius
    int32_t yAnt;
    int16_t Vida;
    uint8_t Estado; // 0 falling, 1 splashing
};

struct RegLluvia {
    volatile uint8_t Rayo; // set to 1 by the clock tick, advanced here
    int16_t ContadorRayo;
    uint8_t PalRayo[768];
    int32_t Viento; // 16.16 pixels per frame
    uint8_t VientoSube;
    int16_t NumGotas;
    Gota Gotas[MAX_GOTAS];
    volatile uint8_t Activa;
    SAMPLE *SonidoRayo;
    SAMPLE *SonidoLluvia;
};

extern RegLluvia Lluvia;

void InitLluvia();
void GestionaLluvia();

// Start-of-stage reset of the private spawn counter is not part of the game;
// tests use this to start from a known state.
void LluviaReiniciaContador();
