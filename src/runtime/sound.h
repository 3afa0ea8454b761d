// The sound layer over libmikmod: one music module at a time and short effects
// played on numbered voices. Every call is a no-op (or returns null) while SONIDO
// is 0, so callers never test for sound themselves.
//
// Voices. The library is opened with 30 voices, numbered 0-29 as the programs
// number them: voices 0 .. INIT_CHANEL-1 belong to the music, and an effect is
// played on voice INIT_CHANEL + k, each caller family keeping its own small k
// (+0 menus and player shots, +1..+3 enemy shots, +4..+7 things, +8/+9 special
// shots, +11 thunder, +12 rain). libmikmod 3 splits its voices into music voices
// followed by effect voices (MikMod_SetNumVoices(music, effects)); the layer
// keeps that split equal to ours, music = the module's channel count and
// effects = 30 - music, so our voice number n is the library's voice n and an
// effect on INIT_CHANEL + k lands on the library's effect voice k. Voices of 30
// or more are ignored. Effect voices sit at volume VOLUMEN_SONIDO, centre panning
// and 11 000 Hz whatever rate the WAV states; mixing is 44 100 Hz stereo.
//
// Mixing is driven by the clock tick (ActualizaSonido from New_Clock_Int), on its
// own thread. Every call here and the tick's mixing step hold one lock, so a
// voice is never set up half-way while a stretch of audio is being mixed.
//
// Music and sample files are plain files opened by their DOS names, never read
// from the archive. A missing, truncated or foreign file gives a null handle and
// silence; the program goes on.
#pragma once

#include <atomic>
#include <cstdint>

struct MODULE; // libmikmod's module record
struct SAMPLE; // libmikmod's sample record

extern std::atomic<uint8_t> SONIDO;      // 1 when an output works and sound is wanted
extern std::atomic<uint8_t> INIT_CHANEL; // first effect voice: channels of the module playing
extern uint8_t CANAL_LIBRE;              // set together with INIT_CHANEL
extern uint8_t VOLUMEN_MUSICA;           // 0-255, last set
extern uint8_t VOLUMEN_SONIDO;           // 0-255, last set

// Opens the library: a real output (PulseAudio, ALSA, SDL, OSS, first that starts)
// when `wanted`, else the silent driver. Returns 1 and sets SONIDO with sound on.
uint8_t InitSound(uint8_t wanted);
// Stops playback and closes the library (also the silent one); SONIDO becomes 0.
void CloseSound();

// Loads a module and starts it looping; INIT_CHANEL and CANAL_LIBRE become its
// channel count. Null without sound or when the file does not load.
MODULE *PlayMusic(const char *name);
// Stops the music and every effect, frees the module; returns null (store it back).
MODULE *StopMusic(MODULE *handle);

// A WAV sample (PCM, 8 or 16 bits), or null without sound or when it does not load.
SAMPLE *LoadSonido(const char *name);
void FreeSonido(SAMPLE *sample);
// Plays the whole sample once from its start on the voice; nothing for a null
// sample or a voice of 30 or more.
void PlaySonido(SAMPLE *sample, uint8_t voice);

// A fight began: the music moves on to its module's fight section, which starts
// at the module's restart position and loops there until the music stops. Called
// again during the fight, or for a module without one (restart position 0), it
// changes nothing.
void MusicaCombate();

// Volumes 0-255. The value is kept even with sound off, so the options file keeps
// the player's choice; it is applied when sound is on.
void CambiaVolumenMusica(uint8_t volume); // the music's global volume
void CambiaVolumenSonido(uint8_t volume); // voices INIT_CHANEL .. 29

// The player callback given to libmikmod: one tick of the module playing.
void tickhandler();

// The clock tick's mixing step: mixes the next stretch of audio and hands it to
// the output (only when SONIDO).
void ActualizaSonido();

// ---- For tests, tools and benchmarks ------------------------------------
// Opens the library as InitSound(1) does, but on libmikmod's disk writer: the mix
// goes to the WAV file `path` (44 100 Hz, stereo, 16-bit signed). Returns 1 on
// success. CloseSound finishes the file. With a null path the mix goes to the
// silent driver, still with SONIDO set, so loading and voice handling run in full.
uint8_t InitSoundFichero(const char *path);
// The order position the music is playing, -1 when none.
int PosicionMusica();
// True while something plays on the voice (0-29).
bool VozSonando(int voice);
// Effects started on the voice (0-29) since the library was opened.
uint32_t ReproduccionesVoz(int voice);
