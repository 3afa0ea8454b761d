// Map compiler: the readable text form of a stage's placements (see
// lib/mapwrite.h) into the binary map file the game loads.
//   mkmapa <source.txt> <output.map>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "lib/mapwrite.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "uso: mkmapa <fuente.txt> <salida.map>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "mkmapa: no se puede abrir %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    SeccionMapa seccion;
    std::vector<ArbolNodriza> arboles;
    std::string error;
    std::vector<uint8_t> out;
    if (!LeeTextoMapa(ss.str(), seccion, arboles, error) ||
        !EscribeMapa(out, seccion, arboles, error)) {
        fprintf(stderr, "mkmapa: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    FILE *f = fopen(argv[2], "wb");
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
        fprintf(stderr, "mkmapa: no se puede escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
