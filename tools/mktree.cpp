// Compiles the readable description of mothership trees into a tree file.
//   mktree <description.txt> <output file>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "lib/treewrite.h"

// Exits 2 on a wrong argument count and 1 on any read, parse, empty-result or write failure,
// printing the input path with the error text.
int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "uso: mktree <descripcion> <fichero de nodrizas>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "mktree: no se puede abrir %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    // Reads the whole file in binary mode, so line endings reach the parser unchanged.
    ss << in.rdbuf();
    std::vector<ArbolNodriza> arboles;
    std::string error;
    if (!LeeTextoNodrizas(ss.str(), arboles, error)) {
        fprintf(stderr, "mktree: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // A description that parses but defines no tree is still refused.
    if (arboles.empty()) {
        fprintf(stderr, "mktree: %s: no hay ningun arbol\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> out;
    if (!EscribeColaNodrizas(out, arboles, error)) {
        fprintf(stderr, "mktree: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    FILE *f = fopen(argv[2], "wb");
    // Also checks fclose, so an error in flushing the buffered write is reported.
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
        fprintf(stderr, "mktree: no se puede escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
