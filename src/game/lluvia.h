// Rain and lightning: up to a thousand drops drifting with a swinging wind,
// splashes where they end, and palette flashes with thunder.
#pragma once

#include <atomic>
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
    std::atomic<uint8_t> Rayo; // set to 1 by the clock tick, advanced here
    int16_t ContadorRayo;
    uint8_t PalRayo[768];
    int32_t Viento; // 16.16 pixels per frame
    uint8_t VientoSube;
    int16_t NumGotas;
    Gota Gotas[MAX_GOTAS];
    std::atomic<uint8_t> Activa; // read by the clock tick
    SAMPLE *SonidoRayo;
    SAMPLE *SonidoLluvia;
};

extern RegLluvia Lluvia;

void InitLluvia();
void GestionaLluvia();

// The clock tick's weather step (installed by InitLluvia): while a stage is played,
// may start a lightning with its thunder and restarts the rain sound every 51
// ticks. Its chances come from a generator of its own, so the tick never moves
// the main loop's random numbers.
void ClimaLluvia();
void SemillaClima(uint32_t semilla);

// Drops, wind, lightning (its generator too) and spawn counter as InitLluvia
// leaves them, so a stage starts from the same weather whatever was played before.
void ReiniciaLluvia();

// Start-of-stage reset of the private spawn counter is not part of the game;
// tests use this to start from a known state.
void LluviaReiniciaContador();
