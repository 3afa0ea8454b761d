/*
 * Turns a Demo into bytes and back, and moves those bytes to and from disk. Escritor appends
 * little-endian integers and length-prefixed names. Lector reads them back, checking every read
 * against the end; its first fault sticks, so a parse runs straight through and is judged once at
 * the end. EscribeDemo and LeeDemo must walk the same order: header, the two player records, the
 * frames as runs, the checksums and the final sum. Files are read only when regular, are written
 * to a temporary name and then renamed, and a recording path is tried out before the first frame.
 */
#include "flow/demo_fichero.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/files.h"
#include "runtime/memoria.h"

namespace {

// The first four bytes of every demo file; LeeDemo compares them before it reads anything else.
constexpr char MAGIA[4] = {'Z', 'D', 'E', 'M'};

// Integers go out low byte first, so u32(0x01020304) appends 04 03 02 01.
struct Escritor {
    std::vector<uint8_t> b;
    void u8(uint8_t v) { b.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    // Writes a length byte and then at most 99 characters with no terminator, which is the most
    // Lector::str accepts.
    void str(const char *s) {
        size_t n = strnlen(s, 99);
        u8(uint8_t(n));
        b.insert(b.end(), s, s + n);
    }
};

// Every read is checked against the end; the first fault is kept and later reads
// give zeros, so a caller tests once per record.
struct Lector {
    const uint8_t *p, *fin;
    const char *fallo = nullptr;
    // Reports whether n more bytes remain; once a fault is set it stays false, so later reads
    // yield zeros.
    bool hay(size_t n) {
        if (fallo) return false;
        if (size_t(fin - p) < n) {
            fallo = "fichero truncado";
            return false;
        }
        return true;
    }
    uint8_t u8() { return hay(1) ? *p++ : 0; }
    uint16_t u16() {
        uint16_t lo = u8();
        return uint16_t(lo | u8() << 8);
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | uint32_t(u16()) << 16;
    }
    int16_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }
    void str(char *dst) { // dst holds 100 bytes
        uint8_t n = u8();
        // Lengths over 99 would overflow the 100-byte destination; a NUL inside the name is also
        // refused, because the stored string would read shorter than its length byte.
        if (n > 99 && !fallo) fallo = "nombre demasiado largo";
        if (fallo || !hay(n)) {
            dst[0] = 0;
            return;
        }
        std::memcpy(dst, p, n);
        dst[n] = 0;
        p += n;
        if (std::strlen(dst) != n) fallo = "nombre con un caracter nulo";
    }
    void mal(const char *por) {
        if (!fallo) fallo = por;
    }
};

// The field order here is the file format and must match LeeJugador step for step.
void EscribeJugador(Escritor &w, const JugadorDemo &j) {
    w.i16(j.Vidas), w.i16(j.Energia);
    w.i32(j.Dinero), w.i32(j.Puntuacion), w.i32(j.EspecialActual);
    for (int32_t m : j.Municion) w.i32(m);
    for (const auto &n : j.NombresEspecial) w.str(n);
    for (const ArmaDemo &a : j.Armas) w.str(a.NombreTipo), w.i32(a.Nivel), w.i16(a.Retardo);
    w.i16(j.Velocidad);
    w.u8(j.PulsadoEspecial), w.u8(j.PulsadoCambio);
    w.i16(j.RatonX), w.i16(j.RatonY);
    w.u8(uint8_t(j.Satelites.size()));
    for (const SateliteDemo &s : j.Satelites)
        w.str(s.NombreTipo.c_str()), w.i16(s.x), w.i16(s.y), w.i16(s.Angulo), w.i16(s.Frame);
}

void LeeJugador(Lector &r, JugadorDemo &j) {
    j.Vidas = r.i16(), j.Energia = r.i16();
    j.Dinero = r.i32(), j.Puntuacion = r.i32(), j.EspecialActual = r.i32();
    // Valid values are 0 to 5, one for each of the six Municion and NombresEspecial slots.
    if (j.EspecialActual < 0 || j.EspecialActual >= 6) r.mal("arma especial fuera de rango");
    for (int32_t &m : j.Municion) m = r.i32();
    for (auto &n : j.NombresEspecial) r.str(n);
    for (ArmaDemo &a : j.Armas) r.str(a.NombreTipo), a.Nivel = r.i32(), a.Retardo = r.i16();
    j.Velocidad = r.i16();
    j.PulsadoEspecial = r.u8(), j.PulsadoCambio = r.u8();
    j.RatonX = r.i16(), j.RatonY = r.i16();
    uint8_t n = r.u8();
    if (n > MAX_SATELITES_DEMO) r.mal("demasiados satelites");
    j.Satelites.clear();
    // Stops at the first fault, so a bad count cannot drive reads past a truncated file.
    for (int i = 0; i < n && !r.fallo; i++) {
        char nombre[100];
        r.str(nombre);
        // A braced initializer evaluates left to right, so x, y, Angulo and Frame are taken in
        // file order.
        SateliteDemo s{nombre, r.i16(), r.i16(), r.i16(), r.i16()};
        if (s.Angulo < 0 || s.Angulo >= 360) r.mal("angulo de satelite fuera de rango");
        j.Satelites.push_back(s);
    }
}

void EscribeFrame(Escritor &w, const FrameDemo &f) {
    w.b.insert(w.b.end(), f.Teclas, f.Teclas + sizeof f.Teclas);
    w.i16(f.RatonX), w.i16(f.RatonY), w.u16(f.RatonBotones);
    for (uint16_t e : f.Ejes) w.u16(e);
    w.u8(f.Botones);
}

void LeeFrame(Lector &r, FrameDemo &f) {
    for (uint8_t &t : f.Teclas) t = r.u8();
    f.RatonX = r.i16(), f.RatonY = r.i16(), f.RatonBotones = r.u16();
    for (uint16_t &e : f.Ejes) e = r.u16();
    f.Botones = r.u8();
}

} // namespace

// The frame and run counts come before the runs; the run count is known only after encoding, so
// four zero bytes hold its place and are patched afterwards.
std::vector<uint8_t> EscribeDemo(const Demo &d) {
    Escritor w;
    w.b.insert(w.b.end(), MAGIA, MAGIA + 4);
    w.u16(VERSION_DEMO);
    w.str(d.Fase);
    w.i16(d.Modo);
    w.u8(d.Antialiasing), w.u8(d.Interlace), w.u8(d.Invulnerable);
    w.u32(d.Semilla);
    w.i32(d.Controles[0]), w.i32(d.Controles[1]);
    for (const auto &t : d.Teclas)
        for (uint8_t k : t) w.u8(k);
    for (int32_t j : d.Joy) w.i32(j);
    w.u8(d.ContinuePlayer2), w.u8(d.Temblor), w.i16(d.ContadorEntrada);
    for (const JugadorDemo &j : d.Jugadores) EscribeJugador(w, j);

    // Runs of equal frames: a count, then the frame.
    w.u32(uint32_t(d.Frames.size()));
    size_t pos_rachas = w.b.size();
    w.u32(0);
    uint32_t rachas = 0;
    for (size_t i = 0; i < d.Frames.size();) {
        size_t j = i + 1;
        while (j < d.Frames.size() && j - i < 0xFFFF && d.Frames[j] == d.Frames[i]) j++;
        w.u16(uint16_t(j - i));
        EscribeFrame(w, d.Frames[i]);
        rachas++;
        i = j;
    }
    // Overwrites the placeholder with the run count, low byte first, matching u32.
    for (int k = 0; k < 4; k++) w.b[pos_rachas + k] = uint8_t(rachas >> (8 * k));
    w.u32(uint32_t(d.Sumas.size()));
    for (const SumaDemo &s : d.Sumas) w.u32(s.Frame), w.u32(s.Suma);
    w.u32(d.SumaFinal);
    return w.b;
}

// The magic and version are rejected at once, with their own messages. Every later check only
// records a fault, and the first one becomes the error. On failure `d` may already be partly
// filled.
bool LeeDemo(const uint8_t *datos, size_t n, Demo *d, std::string *error) {
    Lector r{datos, datos + n};
    if (n < 4 || std::memcmp(datos, MAGIA, 4) != 0) {
        *error = "no es una demo";
        return false;
    }
    // The magic was compared directly, so the cursor simply moves past it.
    r.p += 4;
    uint16_t version = r.u16();
    if (!r.fallo && version != VERSION_DEMO) {
        *error = "version " + std::to_string(version) + " no soportada (se espera " +
                 std::to_string(VERSION_DEMO) + ")";
        return false;
    }
    r.str(d->Fase);
    if (!r.fallo && !d->Fase[0]) r.mal("sin nombre de fase");
    d->Modo = r.i16();
    if (!r.fallo && d->Modo != 0x13 && d->Modo != 0x101) r.mal("modo de video desconocido");
    d->Antialiasing = r.u8(), d->Interlace = r.u8(), d->Invulnerable = r.u8();
    d->Semilla = r.u32();
    for (int32_t &c : d->Controles) {
        c = r.i32();
        if (c < 0 || c > 2) r.mal("dispositivo de control desconocido");
    }
    for (auto &t : d->Teclas)
        for (uint8_t &k : t) {
            k = r.u8();
            if (k > 127) r.mal("tecla fuera de rango");
        }
    for (int32_t &j : d->Joy) j = r.i32();
    d->ContinuePlayer2 = r.u8(), d->Temblor = r.u8(), d->ContadorEntrada = r.i16();
    for (JugadorDemo &j : d->Jugadores) LeeJugador(r, j);

    uint32_t frames = r.u32(), rachas = r.u32();
    if (frames > MAX_FRAMES_DEMO) r.mal("demasiados frames");
    // Each run covers at least one frame, so there can never be more runs than frames.
    if (rachas > frames) r.mal("cuenta de rachas incorrecta");
    d->Frames.clear();
    if (!r.fallo) d->Frames.reserve(frames);
    for (uint32_t i = 0; i < rachas && !r.fallo; i++) {
        uint16_t veces = r.u16();
        FrameDemo f;
        LeeFrame(r, f);
        // With frames = 4, runs of 3 and then 2 fail here at the second run, since 3 + 2 > 4. A
        // zero count is refused as well.
        if (veces == 0 || d->Frames.size() + veces > frames)
            r.mal("rachas que no suman los frames");
        if (r.fallo) break;
        d->Frames.insert(d->Frames.end(), veces, f);
    }
    // Runs summing to less than the declared frame count are also an error.
    if (!r.fallo && d->Frames.size() != frames) r.mal("rachas que no suman los frames");
    uint32_t sumas = r.u32();
    if (sumas > frames) r.mal("demasiadas sumas de control");
    d->Sumas.clear();
    for (uint32_t i = 0; i < sumas && !r.fallo; i++) {
        SumaDemo s{r.u32(), r.u32()};
        // Checksum frames must be strictly increasing, from 1 up to the frame count. Because the
        // first one is compared against 0, frame 0 is refused.
        uint32_t antes = d->Sumas.empty() ? 0 : d->Sumas.back().Frame;
        if (s.Frame <= antes || s.Frame > frames) r.mal("suma de control fuera de orden");
        d->Sumas.push_back(s);
    }
    d->SumaFinal = r.u32();
    // Any byte left over after SumaFinal makes the file invalid.
    if (!r.fallo && r.p != r.fin) r.mal("datos sobrantes al final");
    if (r.fallo) {
        *error = r.fallo;
        return false;
    }
    return true;
}

namespace {

// Only a regular file is read: a FIFO or a device would block or never end.
// Null with errno set; EINVAL for a file that is not regular.
FILE *AbreDemo(const std::string &fichero) {
    // O_NONBLOCK keeps open() from waiting on a FIFO that has no writer, so the file type can be
    // checked first.
    int fd = ::open(fichero.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

constexpr const char *kNoSeEncuentra = "no se encuentra";
constexpr const char *kNoEsNormal = "no es un fichero normal";

} // namespace

bool LeeDemoFichero(const std::string &fichero, Demo *d, std::string *error) {
    FILE *f = AbreDemo(fichero);
    if (!f) {
        *error = errno == EINVAL ? kNoEsNormal : kNoSeEncuentra;
        return false;
    }
    std::vector<uint8_t> datos;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        datos.insert(datos.end(), buf, buf + n);
        // Reading stops once the data passes 64 MiB, and LeeDemo then judges whatever was read.
        if (datos.size() > (64u << 20)) break;
    }
    std::fclose(f);
    return LeeDemo(datos.data(), datos.size(), d, error);
}

void CargaDemo(const char *nombre, Demo *d) {
    std::string fichero = nombre;
    std::string error;
    bool ok = LeeDemoFichero(fichero, d, &error);
    // The ".dem" name is tried only when the plain name could not be opened; a file that exists
    // but does not parse is not retried.
    if (!ok && error == kNoSeEncuentra) {
        fichero += ".dem";
        ok = LeeDemoFichero(fichero, d, &error);
    }
    if (ok) return;
    char msg[300];
    if (error == kNoSeEncuentra)
        std::snprintf(msg, sizeof msg, "No se encuentra la demo %s.", nombre);
    else if (error == kNoEsNormal)
        std::snprintf(msg, sizeof msg, "La demo %s no es un fichero normal.", fichero.c_str());
    else
        std::snprintf(msg, sizeof msg, "La demo %s no vale: %s.", fichero.c_str(), error.c_str());
    GERROR(msg);
}

bool GuardaDemo(const char *fichero, const Demo &d) {
    std::vector<uint8_t> b = EscribeDemo(d);
    // The demo is first written in full under a ".tmp" name. The rename then puts it in place of
    // any older file, so a failed write leaves the old file as it was and removes the temporary.
    std::string tmp = std::string(fichero) + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), fichero) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

void CompruebaGrabacion(const char *base, size_t largo_fase) {
    const std::string b = base;
    const size_t barra = b.rfind('/');
    const char *motivo = nullptr;
    // "dir/" counts as an empty name, because nothing follows the last slash.
    if (b.empty() || barra == b.size() - 1) {
        motivo = "nombre vacio";
    } else {
        // The longest name the save will make, its temporary, tried for real: the
        // file system says whether the folder is there, writable, and takes such
        // a name.
        std::string prueba = b + "-" + std::string(largo_fase, 'X') + ".dem.tmp";
        // O_EXCL and O_NOFOLLOW keep the test from touching an existing file or link of that name;
        // only a file created here is unlinked.
        int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(prueba.c_str());
        } else if (errno != EEXIST) {
            // A name that already exists is not treated as a fault; any other errno becomes the
            // message text.
            motivo = files::reason(errno);
        }
    }
    if (!motivo) return;
    char msg[600];
    // The path is cut to 400 characters so that the reason still fits in the 600-byte message.
    std::snprintf(msg, sizeof msg, "No se puede grabar la demo %.400s: %s.", base, motivo);
    GERROR(msg);
}
