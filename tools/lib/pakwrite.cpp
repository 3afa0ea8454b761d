/*
 * Packs host files into the game's archive and reads the list that names them. build checks every
 * name first, then reads each file into memory in list order and records its offset and size in a
 * fixed 1000-entry directory. The whole archive is written at once at the end, so an earlier
 * failure leaves any file at that path untouched.
 */
#include "pakwrite.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace pak {

constexpr size_t ENTRADAS = 1000;
constexpr size_t TAM_ENTRADA = 112;

// Stores the low 32 bits of x little-endian. build's 4 GB check keeps offsets and sizes within
// that range.
static void pon32(std::vector<uint8_t> &v, size_t at, uint64_t x) {
    for (int i = 0; i < 4; i++) v[at + i] = uint8_t(x >> (8 * i));
}

static std::string mayusculas(std::string s) {
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

static bool lee_fichero(const std::string &path, std::vector<uint8_t> &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string build(const std::string &archive, const std::vector<Member> &members) {
    if (members.size() > ENTRADAS) return "more than 1000 members";
    std::set<std::string> vistos;
    for (const Member &m : members) {
        if (m.name.size() > 99) return "member name over 99 characters: " + m.name;
        if (m.name.empty()) return "empty member name for " + m.host_path;
        // Names are compared upper-cased, so a.pcx and A.PCX count as duplicates.
        if (!vistos.insert(mayusculas(m.name)).second) return "duplicate member name: " + m.name;
    }
    std::vector<uint8_t> out(4, 0);
    std::vector<uint8_t> dir(ENTRADAS * TAM_ENTRADA, 0);
    for (size_t i = 0; i < members.size(); i++) {
        std::vector<uint8_t> datos;
        if (!lee_fichero(members[i].host_path, datos)) return "cannot read " + members[i].host_path;
        uint8_t *e = dir.data() + i * TAM_ENTRADA;
        // The name starts at byte 4 of its zeroed entry. A name of at most 99 characters ends by
        // byte 102, which leaves byte 103 zero before the offset at byte 104.
        for (size_t k = 0; k < members[i].name.size(); k++) e[4 + k] = uint8_t(members[i].name[k]);
        // The offset is where the data lands in out. The first member goes at 4, after the header,
        // so members of 10 and 20 bytes get offsets 4 and 14 and the directory then starts at 34.
        pon32(dir, i * TAM_ENTRADA + 104, out.size());
        pon32(dir, i * TAM_ENTRADA + 108, datos.size());
        out.insert(out.end(), datos.begin(), datos.end());
        if (out.size() + dir.size() > 0xFFFFFFFFull) return "archive over 4 GB";
    }
    // Before the directory is appended, the size of out is exactly the directory's offset.
    pon32(out, 0, out.size());
    out.insert(out.end(), dir.begin(), dir.end());
    FILE *f = std::fopen(archive.c_str(), "wb");
    if (!f) return "cannot write " + archive;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose runs even when fwrite fell short, and a failed close also counts as a failure.
    ok = std::fclose(f) == 0 && ok;
    return ok ? "" : "cannot write " + archive;
}

std::string read_list(const std::string &list_file, std::vector<Member> &members) {
    std::ifstream in(list_file);
    if (!in) return "cannot read " + list_file;
    std::string linea;
    int n = 0;
    while (std::getline(in, linea)) {
        n++;
        while (!linea.empty() && std::isspace(static_cast<unsigned char>(linea.back())))
            linea.pop_back();
        size_t ini = linea.find_first_not_of(" \t");
        if (ini == std::string::npos) continue;
        // The member name is the last word. Everything before it, right-trimmed, is the host path,
        // which may contain spaces.
        size_t sep = linea.find_last_of(" \t");
        // A line with a single word has no separator, or only leading blanks before the word, so
        // sep is either npos or before ini.
        if (sep == std::string::npos || sep < ini)
            return list_file + ":" + std::to_string(n) + ": expected <host path> <member name>";
        std::string host = linea.substr(ini, sep - ini);
        while (!host.empty() && std::isspace(static_cast<unsigned char>(host.back())))
            host.pop_back();
        members.push_back({host, linea.substr(sep + 1)});
    }
    return "";
}

} // namespace pak
