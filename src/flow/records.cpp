/*
 * Keeps the high-score table: it turns the text file into checked records, places each one in an
 * ordered table of at most NUM_RECORDS entries, and writes the table back as text. LeeLinea checks
 * all four words of a line before writing any field. LeeRecordsDe passes each accepted line to
 * InsertaRecord, so a file that is out of order or has more than ten lines still gives the best
 * ten, best first. CargaRecords and GuardaRecords move that text to and from the player's folder,
 * and GuardaRecords writes through a new file that is committed only after the text is written.
 */
#include "flow/records.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "files/files.h"

// Stays empty until the stage sequence fills it; NombreFase turns an empty name into "-".
char FASE_ALCANZADA[100] = "";

namespace {

constexpr const char *FICHERO = "zoltamires.hi";
// Limits the bytes parsed. CargaRecords reads one byte more than this, so LeeRecordsDe can spot a
// longer file and warn about it.
constexpr size_t MAX_FICHERO = 64 * 1024; // far beyond ten lines

// The same characters as LETRAS_NOMBRE, so every name the entry screen can make reads back from
// the file.
bool LetraNombre(char c) {
    return (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
}

bool LetraFase(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Cuts the next word off the front of linea, skipping spaces, tabs and carriage returns first;
// linea keeps the rest. On a line of blanks, both linea and the result become empty. Example: "
// ABC 100" gives "ABC" and leaves " 100".
std::string_view Palabra(std::string_view &linea) {
    size_t i = linea.find_first_not_of(" \t\r");
    if (i == std::string_view::npos) return linea = {}, std::string_view{};
    linea.remove_prefix(i);
    size_t n = linea.find_first_of(" \t\r");
    if (n == std::string_view::npos) n = linea.size();
    std::string_view w = linea.substr(0, n);
    linea.remove_prefix(n);
    return w;
}

// "NOM PUNTOS FASE JUGADORES": the whole line, nothing more.
bool LeeLinea(std::string_view linea, Record *r) {
    std::string_view nombre = Palabra(linea), puntos = Palabra(linea), fase = Palabra(linea),
                     jugadores = Palabra(linea);
    // A fifth word marks the line as damaged.
    if (!Palabra(linea).empty()) return false;
    if (nombre.size() != 3) return false;
    for (char c : nombre)
        if (!LetraNombre(c)) return false;
    // Ten digits at most keeps p inside int64_t (9999999999 fits); the next check then rejects
    // zero and anything above INT32_MAX.
    if (puntos.empty() || puntos.size() > 10) return false;
    int64_t p = 0;
    for (char c : puntos) {
        if (c < '0' || c > '9') return false;
        p = p * 10 + (c - '0');
    }
    if (p <= 0 || p > INT32_MAX) return false;
    // Leaves room for the terminating zero, so Fase holds 15 characters at most.
    if (fase.empty() || fase.size() >= sizeof r->Fase) return false;
    for (char c : fase)
        if (!LetraFase(c)) return false;
    if (jugadores != "1" && jugadores != "2") return false;
    // Fields are written only after every check has passed, so a rejected line leaves r untouched.
    std::memcpy(r->Nombre, nombre.data(), 3);
    r->Nombre[3] = 0;
    r->Puntos = static_cast<int32_t>(p);
    std::memcpy(r->Fase, fase.data(), fase.size());
    r->Fase[fase.size()] = 0;
    r->Jugadores = static_cast<uint8_t>(jugadores[0] - '0');
    return true;
}

} // namespace

// Copies at most 15 characters and turns each one outside LetraFase into '-', so the result always
// passes LeeLinea. An empty name becomes "-". Example: "Fase 2" gives "Fase-2".
void NombreFase(char fase[16], const char *nombre) {
    size_t n = 0;
    for (; nombre[n] && n < 15; n++) fase[n] = LetraFase(nombre[n]) ? nombre[n] : '-';
    if (n == 0) fase[n++] = '-';
    fase[n] = 0;
}

// Skips every entry scoring at least puntos, so a tie ranks below. Example: with 500, 300, 300 and
// puntos 300 the result is 3. In a full table where all ten entries are at least puntos, i reaches
// 10 and the result is -1.
int PuestoRecord(const TablaRecords &t, int32_t puntos) {
    if (puntos <= 0) return -1;
    int i = 0;
    while (i < t.Num && t.Lista[i].Puntos >= puntos) i++;
    return i < NUM_RECORDS ? i : -1;
}

int InsertaRecord(TablaRecords &t, const Record &r) {
    int i = PuestoRecord(t, r.Puntos);
    if (i < 0) return -1;
    // In a full table the shift overwrites the last entry, which drops out; otherwise the table
    // grows by one.
    int ultimo = t.Num < NUM_RECORDS ? t.Num : NUM_RECORDS - 1;
    for (int k = ultimo; k > i; k--) t.Lista[k] = t.Lista[k - 1];
    t.Lista[i] = r;
    if (t.Num < NUM_RECORDS) t.Num++;
    return i;
}

void LeeRecordsDe(TablaRecords &t, const std::string &texto, const char *fichero) {
    t.Num = 0;
    std::string_view resto(texto);
    if (resto.size() > MAX_FICHERO) {
        std::fprintf(stderr, "Aviso: el fichero %s es demasiado grande; se lee su principio.\n",
                     fichero);
        resto = resto.substr(0, MAX_FICHERO);
    }
    // Line numbers start at 1 and also count blank and comment lines, so the warnings match the
    // file.
    for (int numero = 1; !resto.empty(); numero++) {
        size_t fin = resto.find('\n');
        std::string_view linea = resto.substr(0, fin);
        // With no newline left, the whole remainder is the last line.
        resto.remove_prefix(fin == std::string_view::npos ? resto.size() : fin + 1);
        std::string_view l = linea;
        std::string_view primera = Palabra(l);
        if (primera.empty() || primera[0] == '#') continue; // blank lines and comments
        Record r;
        if (!LeeLinea(linea, &r)) {
            std::fprintf(stderr, "Aviso: el fichero %s tiene la linea %d danada; se descarta.\n",
                         fichero, numero);
            continue;
        }
        // A line that no longer fits gets -1 and is dropped, so the order of lines in the file
        // does not matter.
        InsertaRecord(t, r);
    }
}

std::string EscribeRecords(const TablaRecords &t) {
    std::string s = "# ZOLTAMIRES: nombre, puntos, ultima fase, jugadores\n";
    char linea[64];
    for (int i = 0; i < t.Num; i++) {
        const Record &r = t.Lista[i];
        // Each field is bounded (3 letters, at most 11 digits, at most 15 stage characters, 1
        // digit), so a line stays well under 64 bytes.
        std::snprintf(linea, sizeof linea, "%s %d %s %d\n", r.Nombre, r.Puntos, r.Fase,
                      r.Jugadores);
        s += linea;
    }
    return s;
}

void CargaRecords(TablaRecords &t) {
    t.Num = 0;
    const std::string path = files::user_file(FICHERO);
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    // The buffer is one byte larger than MAX_FICHERO and is then cut to what fread returned; a
    // longer file therefore shows up as larger than the cap.
    std::string texto(MAX_FICHERO + 1, '\0');
    texto.resize(std::fread(texto.data(), 1, texto.size(), f));
    std::fclose(f);
    // Warnings name the full path only when files::installed() is true, otherwise just the file
    // name.
    LeeRecordsDe(t, texto, files::installed() ? path.c_str() : FICHERO);
}

bool GuardaRecords(const TablaRecords &t) {
    files::NewFile nf;
    const std::string path = files::user_file(FICHERO);
    if (!files::new_file_open(nf, path)) {
        std::fprintf(stderr, "Aviso: no se puede guardar %s.\n", path.c_str());
        return false;
    }
    std::string s = EscribeRecords(t);
    std::fwrite(s.data(), 1, s.size(), nf.f);
    if (!files::new_file_commit(nf)) {
        std::fprintf(stderr, "Aviso: no se puede guardar %s.\n", path.c_str());
        return false;
    }
    return true;
}
