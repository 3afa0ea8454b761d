// Tree files: node records in pre-order, "FIN" and a zero byte.
#include "nodrizas_fixture.h"

using namespace nodrizas_test;

namespace {

// One tree node as these tests write it: kind name, position, offset from its parent, and how many
// child subtrees follow it.
struct NodoFichero {
    const char *tipo;
    int16_t x, y, ox, oy;
    int16_t hijos;
};

// Writes a 16-bit value at a fixed offset, low byte first.
void Pon16(std::string &s, size_t at, int16_t v) {
    s[at] = char(uint16_t(v) & 0xFF);
    s[at + 1] = char(uint16_t(v) >> 8);
}

// Builds one 158-byte node record: bytes 0 to 65 hold 0xA5, x, y and the offsets are at 66 to 72,
// a life of 999 at 88, the kind name in the 30 bytes from 96, "IGNORADO" from 126, and the child
// count at 156; names shorter than 30 keep a zero after them.
std::string Registro(const NodoFichero &n) {
    std::string r(158, '\0');
    // Stale in-memory values in the ignored fields must not matter.
    for (int i = 0; i < 66; i++) r[size_t(i)] = char(0xA5);
    Pon16(r, 66, n.x);
    Pon16(r, 68, n.y);
    Pon16(r, 70, n.ox);
    Pon16(r, 72, n.oy);
    Pon16(r, 88, 999); // life: the kind's Vida is used instead
    std::memcpy(&r[96], n.tipo, std::strlen(n.tipo));
    std::memcpy(&r[126], "IGNORADO", 8);
    Pon16(r, 156, n.hijos);
    return r;
}

// Joins the records in the order given, which is pre-order: each node's count says how many of the
// following subtrees are its children.
std::string Fichero(std::initializer_list<NodoFichero> nodos, bool fin = true) {
    std::string s;
    for (const NodoFichero &n : nodos) s += Registro(n);
    if (fin) s += std::string("FIN\0", 4);
    return s;
}

class TreeTest : public MundoNodrizas {};

TEST_F(TreeTest, LoadsTreesInFileOrderUnderTheMapRoot) {
    // Two roots: the first CUERPO owns TORRETA and ALA, ALA owns ADORNO, and the second CUERPO
    // starts after them.
    Escribe("nave.nod", Fichero({{"CUERPO", 500, -300, 0, 0, 2},
                                 {"TORRETA", 0, 0, 10, 60, 0},
                                 {"ALA", 0, 0, -30, 20, 1},
                                 {"ADORNO", 0, 0, 5, 5, 0},
                                 {"CUERPO", 40, -900, 0, 0, 0}}));
    LoadNodrizaMapa2("nave.nod");
    ASSERT_EQ(CuentaHijos(ListaNodrizasMapa), 2);
    NodoNodriza *m = ListaNodrizasMapa->PrimerHijo;
    EXPECT_EQ(m->Padre, ListaNodrizasMapa);
    EXPECT_EQ(m->x, 500);
    EXPECT_EQ(m->y, -300);
    EXPECT_EQ(m->Vida, 250);
    EXPECT_EQ(m->Funcion, PintaNodriza);
    ASSERT_EQ(CuentaHijos(m), 2);
    NodoNodriza *torreta = m->PrimerHijo, *ala = torreta->next;
    EXPECT_STREQ(torreta->Tipo->name, "TORRETA");
    EXPECT_STREQ(ala->Tipo->name, "ALA");
    EXPECT_EQ(m->UltimoHijo, ala);
    EXPECT_EQ(torreta->OffsetX, 10);
    EXPECT_EQ(torreta->OffsetY, 60);
    EXPECT_EQ(torreta->Padre, m);
    ASSERT_EQ(CuentaHijos(ala), 1);
    EXPECT_STREQ(ala->PrimerHijo->Tipo->name, "ADORNO");
    EXPECT_EQ(ListaNodrizasMapa->UltimoHijo->y, -900);

    // On screen every part follows its parent by its offsets.
    PosMapaTotal = -400;
    // The body's y of -300 against a map position of -400 gives 100 on screen; the second body at
    // -900 is not yet in view, so one root moves to the screen.
    GestionaNodrizasMapa(ListaNodrizasMapa);
    ASSERT_EQ(CuentaHijos(ListaNodrizasPantalla), 1);
    GestionaNodrizas(ListaNodrizasPantalla);
    EXPECT_EQ(m->x, 100);
    EXPECT_EQ(m->y, 100);
    EXPECT_EQ(torreta->x, 110);
    EXPECT_EQ(torreta->y, 160);
    // Offsets add up along the path: ALA at (-30, 20) from the body, then ADORNO at (5, 5) from
    // ALA.
    EXPECT_EQ(ala->PrimerHijo->x, 100 - 30 + 5);
    EXPECT_EQ(ala->PrimerHijo->y, 100 + 20 + 5);
}

TEST_F(TreeTest, PositionsHalvedIn320x200) {
    mundo::PreparaModo(MODO_320x200);
    mundo::UsaSpritesFicticios();
    Escribe("nave.nod", Fichero({{"CUERPO", 501, -301, 0, 0, 1}, {"TORRETA", 0, 0, -11, 60, 0}}));
    LoadNodrizaMapa2("nave.nod");
    NodoNodriza *m = ListaNodrizasMapa->PrimerHijo;
    ASSERT_NE(m, nullptr);
    // Halving by an arithmetic shift: 501 gives 250, -301 gives -151, an offset of -11 gives -6
    // and 60 gives 30.
    EXPECT_EQ(m->x, 250);
    EXPECT_EQ(m->y, -151);
    EXPECT_EQ(m->PrimerHijo->OffsetX, -6);
    EXPECT_EQ(m->PrimerHijo->OffsetY, 30);
}

TEST_F(TreeTest, MissingFileLoadsNothing) {
    LoadNodrizaMapa2("no_hay.nod");
    EXPECT_EQ(ListaNodrizasMapa->PrimerHijo, nullptr);
}

TEST_F(TreeTest, MalformedFilesAreFatalNamingTheFile) {
    std::string profundo;
    // Each node has one child, so MAX_PROFUNDIDAD_NODRIZA + 1 records nest one level past the
    // limit.
    for (int i = 0; i < MAX_PROFUNDIDAD_NODRIZA + 1; i++)
        profundo += Registro({"ADORNO", 0, 0, 1, 1, 1});
    std::string largo = Registro({"CUERPO", 0, 0, 0, 0, 0});
    // Thirty 'X' bytes fill the kind name field, leaving it with no terminator.
    std::memset(&largo[96], 'X', 30); // no terminator inside the field
    struct Caso {
        const char *que;
        std::string datos;
        const char *mensaje;
    } casos[] = {
        {"no tree before FIN", std::string("FIN\0", 4), "FIN"},
        {"empty file", "", "FIN"},
        {"kind not defined", Fichero({{"CUERPO", 0, 0, 0, 0, 1}, {"FANTASMA", 0, 0, 0, 0, 0}}),
         "FANTASMA"},
        {"negative child count", Fichero({{"CUERPO", 0, 0, 0, 0, -1}}), "hijos"},
        {"children past the end", Fichero({{"CUERPO", 0, 0, 0, 0, 3}}, false), "cortado"},
        {"cut inside a record", Fichero({{"CUERPO", 0, 0, 0, 0, 0}}).substr(0, 100), "cortado"},
        {"no FIN", Fichero({{"CUERPO", 0, 0, 0, 0, 0}}, false), "FIN"},
        {"too deep", profundo, "profundo"},
        {"unterminated name", largo + std::string("FIN\0", 4), "nombre"},
    };
    for (const Caso &c : casos) {
        Escribe("roto.nod", c.datos);
        try {
            LoadNodrizaMapa2("roto.nod");
            ADD_FAILURE() << c.que << ": no error";
        } catch (const FatalError &e) {
            std::string m = e.what();
            EXPECT_NE(m.find("roto.nod"), std::string::npos) << c.que << ": " << m;
            EXPECT_NE(m.find(c.mensaje), std::string::npos) << c.que << ": " << m;
        }
        // Reader state and the loaded tree are cleared so each case starts from the same map root.
        LiberaLecturaNodrizas();
        BorraArbol(&ListaNodrizasMapa);
    }
}

} // namespace
