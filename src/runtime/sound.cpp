#include "runtime/sound.h"

#include <mikmod.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/sound_fichero.h"

std::atomic<uint8_t> SONIDO{0};
std::atomic<uint8_t> INIT_CHANEL{0};
uint8_t CANAL_LIBRE = 0;
uint8_t VOLUMEN_MUSICA = 255;
uint8_t VOLUMEN_SONIDO = 255;

namespace {

constexpr int kVoces = 30;
constexpr ULONG kFrecuenciaEfectos = 11000;
constexpr ULONG kPanCentro = 128;

// Serialises the main thread's calls with the tick's mixing step. libmikmod locks
// each of its own calls, but a voice set-up is several calls.
std::mutex cerrojo;

bool abierta = false;       // the library is initialised (real, disk or silent driver)
bool gancho_puesto = false; // the exit hook is registered
// The module the player runs, for tickhandler, which SDL's output calls from its
// own thread.
std::atomic<MODULE *> musica{nullptr};
SAMPLE *en_voz[30] = {};               // the effect last started on each voice
uint32_t arranques[30] = {};           // effects started per voice, for tests
MikMod_player_t reproductor = nullptr; // libmikmod's own player tick

// Loaders are registered once for the process; libmikmod has no way to remove one.
void RegistraCargadores() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    MikMod_RegisterLoader(&load_m15);
    MikMod_RegisterLoader(&load_mod);
    MikMod_RegisterLoader(&load_mtm);
    MikMod_RegisterLoader(&load_s3m);
    MikMod_RegisterLoader(&load_stm);
    MikMod_RegisterLoader(&load_ult);
    MikMod_RegisterLoader(&load_uni);
    MikMod_RegisterLoader(&load_xm);
}

// 1-based ordinal of a driver in libmikmod's list, registering it if needed; the
// device is always chosen by ordinal, never by detection, so a test driver that
// was registered earlier is never picked by accident.
int Ordinal(MDRIVER *driver) {
    MikMod_RegisterDriver(driver);
    for (int i = 1;; i++) {
        MDRIVER *d = MikMod_DriverByOrdinal(i);
        if (d == nullptr) return 0;
        if (d == driver) return i;
    }
}

// libmikmod's ALSA driver aborts the process (an assertion in ALSA's close) when
// it cannot open the device, so it is only tried when a playback device exists.
bool HayDispositivoAlsa() {
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator("/dev/snd", ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind("pcmC", 0) == 0 && n.back() == 'p') return true;
    }
    return false;
}

// SDL's stand-in outputs are no sound card: with them the game is silent anyway,
// and it should say so through SONIDO. Left to choose by itself, SDL falls back
// on ALSA, which without any device fills the console with its complaints: then
// SDL has nothing the drivers tried before it lacked.
bool SdlEsTarjeta() {
    const char *d = std::getenv("SDL_AUDIODRIVER");
    if (d == nullptr) return HayDispositivoAlsa();
    return std::strcmp(d, "dummy") != 0 && std::strcmp(d, "disk") != 0;
}

void Ajustes() {
    md_mixfreq = 44100;
    // 16-bit output: at 8 bits the noise floor lies only some 32 dB under the
    // music's average level, and quiet passages hiss.
    md_mode = DMODE_STEREO | DMODE_16BITS | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    md_volume = 128;
    md_musicvolume = 128;
    md_sndfxvolume = 128;
    md_reverb = 0;
}

bool Arranca(MDRIVER *driver, const char *parametros) {
    md_device = static_cast<UWORD>(Ordinal(driver));
    if (md_device == 0) return false;
    return MikMod_Init(parametros) == 0;
}

void PreparaVoz(int voz, UWORD volumen) {
    Voice_SetVolume(static_cast<SBYTE>(voz), volumen);
    Voice_SetPanning(static_cast<SBYTE>(voz), kPanCentro);
    Voice_SetFrequency(static_cast<SBYTE>(voz), kFrecuenciaEfectos);
}

// Music on the library's music voices 0..musica-1, effects on the rest of the 30.
// A change of split resets every voice, so the effect voices are set up again.
void RepartoVoces(int voces_musica) {
    int efectos = voces_musica < kVoces ? kVoces - voces_musica : 0;
    MikMod_SetNumVoices(voces_musica, efectos);
    for (SAMPLE *&s : en_voz) s = nullptr;
    for (int v = voces_musica; v < kVoces; v++) PreparaVoz(v, VOLUMEN_SONIDO);
}

void CierraSalida() {
    if (!abierta) return;
    Player_Stop();
    musica = nullptr;
    for (SAMPLE *&s : en_voz) s = nullptr;
    for (uint32_t &n : arranques) n = 0;
    MikMod_DisableOutput();
    MikMod_Exit();
    abierta = false;
    SONIDO = 0;
    INIT_CHANEL = 0;
    CANAL_LIBRE = 0;
}

// F12, GERROR and the end of the program close the output (and finish a disk
// writer's file).
void GanchoSalida() {
    std::lock_guard<std::mutex> l(cerrojo);
    CierraSalida();
}

void Comun() {
    if (!gancho_puesto) {
        gancho_puesto = true;
        plat::register_exit_hook(GanchoSalida);
        // GERROR and a plain return from main leave through exit(), not the layer.
        std::atexit(GanchoSalida);
    }
    MikMod_InitThreads();
    RegistraCargadores();
    MikMod_player_t anterior = MikMod_RegisterPlayer(tickhandler);
    if (anterior != tickhandler) reproductor = anterior;
    Ajustes();
}

// The output works and sound is wanted: full set-up of the 30 voices.
// Outputs that take what they are given (PulseAudio, ALSA, OSS) get a short
// stretch per libmikmod update, far less than a tick lasts. The mixing step keeps
// them fed: it mixes until the audio written is a little ahead of the clock.
using Reloj = std::chrono::steady_clock;
constexpr double kAdelanto = 0.12;  // seconds of sound kept queued: two ticks
constexpr double kMaxRetraso = 0.3; // behind more than this (a stall): skip, don't rush
bool al_ritmo = false;
Reloj::time_point inicio;
std::atomic<uint64_t> mezclados{0}; // frames mixed since the output started

void CuentaMezcla(unsigned char *, size_t frames) {
    mezclados += frames;
}

uint8_t Enciende(bool ritmo_propio) {
    abierta = true;
    al_ritmo = ritmo_propio;
    mezclados = 0;
    inicio = Reloj::now();
    VC_SetCallback(al_ritmo ? CuentaMezcla : nullptr);
    md_musicvolume = static_cast<UBYTE>(VOLUMEN_MUSICA * 128 / 255);
    RepartoVoces(0); // every voice at VOLUMEN_SONIDO (255 at start), centre, 11 000 Hz
    MikMod_EnableOutput();
    SONIDO = 1;
    return 1;
}

// Reads a whole file by its DOS name; empty when missing or unreadable.
std::vector<char> LeeFichero(const char *name) {
    std::vector<char> datos;
    if (name == nullptr) return datos;
    FILE *f = plat::dos_fopen(name, "rb");
    if (f == nullptr) return datos;
    char trozo[65536];
    size_t n;
    while ((n = std::fread(trozo, 1, sizeof trozo, f)) > 0) {
        if (datos.size() + n > kMaxFicheroSonido) {
            datos.clear();
            break;
        }
        datos.insert(datos.end(), trozo, trozo + n);
    }
    std::fclose(f);
    return datos;
}

void Aviso(const char *que, const char *name) {
    std::fprintf(stderr, "Aviso: no se puede cargar %s \"%s\".\n", que, name ? name : "");
}

} // namespace

uint8_t InitSound(uint8_t wanted) {
    std::lock_guard<std::mutex> l(cerrojo);
    CierraSalida();
    SONIDO = 0; // the caller's wish, until an output really starts
    Comun();
    if (wanted) {
        MDRIVER *reales[] = {&drv_pulseaudio, &drv_alsa, &drv_sdl, &drv_oss};
        for (MDRIVER *d : reales) {
            if (d == &drv_sdl && !SdlEsTarjeta()) continue;
            if (d == &drv_alsa && !HayDispositivoAlsa()) continue;
            Ajustes();
            if (Arranca(d, "")) return Enciende(d != &drv_sdl);
        }
    }
    // No output started, or sound not wanted: the silent driver, and SONIDO stays 0.
    Ajustes();
    if (!Arranca(&drv_nos, "")) return 0;
    abierta = true;
    MikMod_SetNumVoices(0, kVoces);
    MikMod_EnableOutput();
    PreparaVoz(0, 255);
    return 0;
}

uint8_t InitSoundFichero(const char *path) {
    std::lock_guard<std::mutex> l(cerrojo);
    CierraSalida();
    SONIDO = 0;
    Comun();
    bool ok;
    if (path == nullptr) {
        ok = Arranca(&drv_nos, "");
    } else {
        std::string p = std::string("file=") + path;
        ok = Arranca(&drv_wav, p.c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "Aviso: no se puede abrir la salida de sonido: %s\n",
                     MikMod_strerror(MikMod_errno));
        return 0;
    }
    return Enciende(false);
}

void CloseSound() {
    std::lock_guard<std::mutex> l(cerrojo);
    CierraSalida();
}

MODULE *PlayMusic(const char *name) {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!SONIDO) return nullptr;
    std::vector<char> datos = LeeFichero(name);
    MODULE *m = nullptr;
    if (!datos.empty() &&
        XmCompleto(reinterpret_cast<const uint8_t *>(datos.data()), datos.size())) {
        // Loaded with room for all our voices, so the player's voice table is never
        // smaller than the music part of the split below.
        m = Player_LoadMem(datos.data(), static_cast<int>(datos.size()), kVoces, 0);
    }
    if (m == nullptr) {
        Aviso("la musica", name);
        return nullptr;
    }
    // Music never ends: at the end of the song it starts again (wrap), and jumps
    // back in the song are followed (loop).
    m->loop = 1;
    m->wrap = 1;
    Player_Stop();
    RepartoVoces(m->numchn);
    INIT_CHANEL = m->numchn;
    CANAL_LIBRE = m->numchn;
    musica = m;
    Player_Start(m);
    return m;
}

MODULE *StopMusic(MODULE *handle) {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!SONIDO) return nullptr;
    INIT_CHANEL = 0;
    CANAL_LIBRE = 0;
    Player_Stop();
    musica = nullptr;
    // Every voice falls silent; the output stays open so later effects still play,
    // now on the low voices.
    RepartoVoces(0);
    if (handle != nullptr) Player_Free(handle);
    return nullptr;
}

void MusicaCombate() {
    std::lock_guard<std::mutex> l(cerrojo);
    MODULE *m = musica;
    if (!SONIDO || m == nullptr || m->reppos == 0 || m->sngpos >= m->reppos) return;
    Player_SetPosition(m->reppos);
}

SAMPLE *LoadSonido(const char *name) {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!SONIDO) return nullptr;
    std::vector<char> datos = LeeFichero(name);
    SAMPLE *s = nullptr;
    if (WavValido(reinterpret_cast<const uint8_t *>(datos.data()), datos.size())) {
        s = Sample_LoadMem(datos.data(), static_cast<int>(datos.size()));
    }
    if (s == nullptr) {
        Aviso("el sonido", name);
        return nullptr;
    }
    // Effects play once, never looping.
    s->flags &= static_cast<UWORD>(~(SF_LOOP | SF_BIDI | SF_SUSTAIN | SF_REVERSE));
    s->loopstart = 0;
    s->loopend = 0;
    return s;
}

void FreeSonido(SAMPLE *sample) {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!SONIDO || sample == nullptr) return;
    // A voice still playing it must not go on reading freed memory.
    for (int v = 0; v < kVoces; v++) {
        if (en_voz[v] != sample) continue;
        en_voz[v] = nullptr;
        Voice_Stop(static_cast<SBYTE>(v));
    }
    Sample_Free(sample);
}

void PlaySonido(SAMPLE *sample, uint8_t voice) {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!SONIDO || sample == nullptr || voice >= kVoces) return;
    en_voz[voice] = sample;
    arranques[voice]++;
    Voice_Play(static_cast<SBYTE>(voice), sample, 0);
}

void CambiaVolumenMusica(uint8_t volume) {
    std::lock_guard<std::mutex> l(cerrojo);
    VOLUMEN_MUSICA = volume;
    if (!SONIDO) return;
    // The player scales every note it sets by the music volume (0-128).
    md_musicvolume = static_cast<UBYTE>(volume * 128 / 255);
}

void CambiaVolumenSonido(uint8_t volume) {
    std::lock_guard<std::mutex> l(cerrojo);
    VOLUMEN_SONIDO = volume;
    if (!SONIDO) return;
    for (int v = INIT_CHANEL; v < kVoces; v++) Voice_SetVolume(static_cast<SBYTE>(v), volume);
}

// Runs inside the mixing step, with the lock already held by ActualizaSonido (or
// on the output's own thread for drivers that pull audio). libmikmod's player
// hands the module's tempo to the mixer itself at the end of its tick.
void tickhandler() {
    if (musica != nullptr && reproductor != nullptr) reproductor();
}

void ActualizaSonido() {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!SONIDO) return;
    if (!al_ritmo) {
        // Disk writers and SDL's pulled output: one update is one stretch.
        MikMod_Update();
        return;
    }
    double ahora = std::chrono::duration<double>(Reloj::now() - inicio).count();
    double debidos = (ahora + kAdelanto) * 44100.0;
    if (debidos - static_cast<double>(mezclados) > (kAdelanto + kMaxRetraso) * 44100.0)
        mezclados = static_cast<uint64_t>(debidos - kAdelanto * 44100.0);
    for (int i = 0; i < 64 && static_cast<double>(mezclados) < debidos; i++) {
        uint64_t antes = mezclados;
        MikMod_Update();
        if (mezclados == antes) break; // the driver mixed nothing (paused or failing)
    }
}

int PosicionMusica() {
    std::lock_guard<std::mutex> l(cerrojo);
    MODULE *m = musica;
    return m != nullptr ? m->sngpos : -1;
}

bool VozSonando(int voice) {
    std::lock_guard<std::mutex> l(cerrojo);
    if (!abierta || voice < 0 || voice >= kVoces) return false;
    return !Voice_Stopped(static_cast<SBYTE>(voice));
}

uint32_t ReproduccionesVoz(int voice) {
    std::lock_guard<std::mutex> l(cerrojo);
    return voice >= 0 && voice < kVoces ? arranques[voice] : 0;
}
