// The demo file: what decides a stage's course (stage, display mode, the players'
// records, keys and devices, random seed) and, per frame, what the frame read
// from the keyboard table, the mouse and the game port, run-length coded, with
// a checksum of the frame and the game state every 100 frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t VERSION_DEMO = 1;
constexpr uint32_t MAX_FRAMES_DEMO = 1u << 20; // about seven hours at 40 frames/s
constexpr uint8_t MAX_SATELITES_DEMO = 64;

struct ArmaDemo {
    char NombreTipo[100];
    int32_t Nivel;
    int16_t Retardo;
};

struct SateliteDemo {
    std::string NombreTipo;
    int16_t x, y, Angulo, Frame; // it goes on turning from where it was
};

// The part of a player's record that lasts from stage to stage.
struct JugadorDemo {
    int16_t Vidas, Energia;
    int32_t Dinero, Puntuacion, EspecialActual;
    int32_t Municion[6];
    char NombresEspecial[6][100];
    ArmaDemo Armas[4];
    int16_t Velocidad;
    uint8_t PulsadoEspecial, PulsadoCambio;
    int16_t RatonX, RatonY;
    std::vector<SateliteDemo> Satelites; // in list order
};

// What one frame reads: the keys held (bit per scan code), the mouse, and the
// game port (reads each axis timer runs for after a write; button nibble).
struct FrameDemo {
    uint8_t Teclas[16];
    int16_t RatonX, RatonY;
    uint16_t RatonBotones;
    uint16_t Ejes[4];
    uint8_t Botones;
    bool operator==(const FrameDemo &) const = default;
};

struct SumaDemo {
    uint32_t Frame; // 1-based
    uint32_t Suma;
};

struct Demo {
    char Fase[100];
    int16_t Modo; // 13h or 101h
    uint8_t Antialiasing, Interlace, Invulnerable;
    uint32_t Semilla;
    int32_t Controles[2];
    uint8_t Teclas[2][7]; // up, down, right, left, fire, special, change
    int32_t Joy[6];       // up, down, left, right, centre x, centre y
    uint8_t ContinuePlayer2;
    uint8_t Temblor;         // a shake still running from the stage before
    int16_t ContadorEntrada; // left over when the stage before ended during the entry
    JugadorDemo Jugadores[2];
    std::vector<FrameDemo> Frames;
    std::vector<SumaDemo> Sumas; // frames strictly increasing
    uint32_t SumaFinal;          // the state left when the stage loop ended
};

// Parses a demo; false with the reason in `error` when it does not fit.
bool LeeDemo(const uint8_t *datos, size_t n, Demo *d, std::string *error);
std::vector<uint8_t> EscribeDemo(const Demo &d);
// Reads the file (as given, or with ".dem" added); a missing, damaged, truncated
// or foreign file, or one that is no regular file, ends the program naming it.
void CargaDemo(const char *nombre, Demo *d);
// The same for a file that may be missing or damaged: false with the reason.
bool LeeDemoFichero(const std::string &fichero, Demo *d, std::string *error);
bool GuardaDemo(const char *fichero, const Demo &d);
// Before the first frame of a recording to `base`-<stage>.dem: ends the program
// naming the path and the reason when such a file could not be written (empty
// name, missing or unwritable folder, name too long). `largo_fase` is the length
// of the longest stage name the run may record.
void CompruebaGrabacion(const char *base, size_t largo_fase);
