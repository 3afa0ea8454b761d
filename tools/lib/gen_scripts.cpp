/*
 * Builds the text of the type scripts from constant tables and stores each one as an archive
 * member, and turns stage placements and mothership trees into binary map and tree files. Each
 * script is a heading line followed by records of the form "[ NAME ]" plus "Key: value" lines,
 * built with head and kv. The tables refer to each other by record name: enemies name items from
 * kItems, shots from kDisparos and explosions from kCosas. The mothership firing delay is derived
 * from kDureza together with mothership_volley.
 */
#include "gen_scripts.h"

#include "lib/mapwrite.h"
#include "lib/treewrite.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gen {

namespace {

// Used as the damage key in both Disparos.scr and DSpecial.scr records.
const char *kDano = "Da\xA4o"; // the key is written with the code page 437 n-tilde

std::string spr(const std::string &n) {
    // Paths stay in DOS form with backslashes, e.g. spr("caza1") gives ".\SPR\caza1.pcx";
    // host_name converts them when files are written.
    return ".\\SPR\\" + n + ".pcx";
}
std::string wav(const std::string &n) {
    // The sound extension is upper case, unlike the sprites' ".pcx".
    return ".\\WAV\\" + n + ".WAV";
}

std::string head(const std::string &name) {
    // e.g. head("CAZA") gives "[ CAZA ]" and a newline.
    return "[ " + name + " ]\n";
}
std::string kv(const std::string &k, const std::string &v) {
    return k + ": " + v + "\n";
}
std::string kv(const std::string &k, int v) {
    return k + ": " + std::to_string(v) + "\n";
}

// Writes the count under the given key, then n NameSpr lines numbered from 1: sprites("NumSpr",
// "expp", 3) lists expp1, expp2 and expp3. An n of 0 writes only the count.
std::string sprites(const std::string &key, const std::string &base, int n) {
    std::string s = kv(key, n);
    for (int i = 1; i <= n; i++) s += kv("NameSpr", spr(base + std::to_string(i)));
    return s;
}

// Speeds that move things across the screen are even (or 1 and below, for
// things that stay put): the 320x200 mode halves them as they load, and an
// odd one would lose a third or a fifth of its pace there, changing the
// balance between the modes.

// ---- cosas.scr ----
struct Cosa {
    const char *name;
    int retardo, vida;
    const char *spr;
    int n;
    const char *sound;
    bool trans;
    // Every Velocidad in these tables keeps the even rule stated above, including the -1 and 0 of
    // things that stay put.
    int vel;
};
const Cosa kCosas[] = {
    {"EXPLOSION_PEQUE", 1, 6, "expp", 6, "EXPLO1", false, 2},
    {"EXPLOSION_MEDIANA", 1, 8, "expm", 8, "EXPLO2", false, 2},
    {"EXPLOSION_GRANDE", 2, 8, "expg", 8, "EXPLO3", false, 2},
    {"HUMO", 2, 6, "humo", 6, "SILENCIO", true, -1},
    {"CHISPA", 0, 4, "chispa", 4, "IMPACTO", true, 0},
    {"EXPLOSION_PLASMA", 0, 5, "azul", 5, "IMPACTO", true, 0},
    {"NUBE1", 0, 300, "nube1", 1, "SILENCIO", true, 4},
    {"NUBE2", 0, 300, "nube2", 1, "SILENCIO", true, 4},
    {"NUBE3", 0, 300, "nube3", 1, "SILENCIO", true, 4},
};

std::string cosas() {
    std::string s = "Cosas: explosiones, humo, chispas y nubes.\n\n";
    for (const Cosa &c : kCosas) {
        s += head(c.name) + kv("TimeRetardo", c.retardo) + kv("Vida", c.vida);
        // A single sprite takes the base name with no number, so NUBE1 uses ".\SPR\nube1.pcx"
        // rather than the "nube11.pcx" that sprites() would produce.
        if (c.n == 1)
            s += kv("NumSpr", 1) + kv("NameSpr", spr(c.spr));
        else
            s += sprites("NumSpr", c.spr, c.n);
        s += kv("Sound", wav(c.sound)) + kv("Transparente", c.trans ? "YES" : "NO") +
             kv("Velocidad", c.vel) + "\n";
    }
    return s;
}

// ---- items.scr ----
struct Item {
    const char *name, *spr;
    int n;
};
// The TipoItem values in kEnemigos must name one of these records, e.g. "+1" or "ENERGIA".
const Item kItems[] = {
    {"DINERIN", "dinero", 4},          {"+1", "mas", 2},
    {"VELOCIDAD", "veloc", 2},         {"ENERGIA", "energ", 2},
    {"METRALLETA_RIGHT", "itder", 2},  {"METRALLETA_LEFT", "itizq", 2},
    {"METRALLETA_DOWN", "itaba", 2},   {"SATELITE", "itsat", 2},
    {"METRALLETA_TRIPLE", "ittri", 2}, {"LASER_UP", "itlas", 2},
};

std::string items() {
    std::string s = "Items: dinero, mejoras y armas.\n\n";
    for (const Item &i : kItems) s += head(i.name) + sprites("NumSpr", i.spr, i.n) + "\n";
    return s;
}

// ---- Disparos.scr ----
struct Disparo {
    const char *name;
    int num, retardo;
    const char *dir;
    int vel, dano;
    const char *expl, *spr;
    int n; // 0: beam with its tile spr
    bool trans;
    const char *sound;
};
// TipoExplosion values name records of kCosas, and the enemy and mothership tables pick their
// TipoDisparo from these names.
const Disparo kDisparos[] = {
    {"METRALLETA_UP", 1, 3, "UP", 14, 2, "CHISPA", "bala", 2, false, "DISPARO1"},
    {"METRALLETA_TRIPLE", 3, 3, "UP", 16, 3, "EXPLOSION_PLASMA", "plasma", 2, true, "DISPARO2"},
    {"METRALLETA_RIGHT", 1, 5, "RIGHT", 12, 2, "CHISPA", "metd", 2, false, "DISPARO1"},
    {"METRALLETA_LEFT", 1, 5, "LEFT", 12, 2, "CHISPA", "meti", 2, false, "DISPARO1"},
    {"METRALLETA_DOWN", 1, 5, "DOWN", 12, 2, "CHISPA", "meta", 2, false, "DISPARO1"},
    {"LASER_UP", 1, 10, "UP", 24, 1, "EXPLOSION_PLASMA", "laser", 0, true, "LASER"},
    {"SATELITE", 1, 1, "CIRCULAR", 6, 2, "CHISPA", "sat", 4, false, "DISPARO2"},
    {"BALA_ENEMIGA", 1, 1, "DIRIGIDO", 4, 10, "CHISPA", "benem", 2, false, "DISPARO3"},
    {"BALA_DOBLE", 2, 1, "DIRIGIDO", 4, 10, "CHISPA", "benem", 2, false, "DISPARO3"},
    {"BALA_TRIPLE", 3, 1, "DIRIGIDO", 6, 10, "CHISPA", "benem", 2, false, "DISPARO3"},
    {"BOMBA_CAIDA", 1, 2, "DOWN", 6, 15, "EXPLOSION_PEQUE", "bomba", 2, false, "DISPARO3"},
    {"RAYO_NODRIZA", 1, 0, "DOWN", 10, 1, "CHISPA", "rayo", 0, true, "LASER"},
};

std::string disparos() {
    std::string s = "Disparos de los jugadores, de los enemigos y de las nodrizas.\n\n";
    for (const Disparo &d : kDisparos) {
        s += head(d.name) + kv("NumDisparos", d.num) + kv("TimeRetardo", d.retardo) +
             kv("Direccion", d.dir) + kv("Velocidad", d.vel) + kv(kDano, d.dano) +
             kv("TipoExplosion", d.expl);
        // The two beams (LASER_UP and RAYO_NODRIZA) write a count of 0, their one unnumbered tile
        // sprite, and fixed Color and Ancho values that both share.
        if (d.n > 0)
            s += sprites("NumSpr", d.spr, d.n);
        else
            s += kv("NumSpr", 0) + kv("NameSpr", spr(d.spr)) + kv("Color", 47) + kv("Ancho", 8);
        s += kv("Transparente", d.trans ? "YES" : "NO") + kv("Sound", wav(d.sound)) + "\n";
    }
    return s;
}

// ---- DSpecial.scr ----
struct Especial {
    const char *name, *dir;
    int vel, dano;
    const char *expl;
    int retardo;
    const char *spr;
    int n;
    const char *icon, *sound;
};
const Especial kEspeciales[] = {
    {"MISIL_UP", "UP", 10, 20, "EXPLOSION_MEDIANA", 1, "misil", 2, "imisil", "MISIL1"},
    {"MISIL_LATERAL_UP", "LATERAL_UP", 6, 15, "EXPLOSION_MEDIANA", 1, "misill", 2, "imisill",
     "MISIL1"},
    {"BOLA_TELEDIRIGIDA", "TELEDIRIGIDO", 6, 30, "EXPLOSION_MEDIANA", 1, "bola", 4, "ibola",
     "BOLA"},
    {"BARRIDO_LATERAL", "LATERAL", 12, 4, "NONE", 1, "barr", 2, "ibarr", "BARRIDO"},
    {"BOMBA_ATOMICA", "CAIDA_LIBRE", 4, 60, "NONE", 3, "atom", 8, "iatom", "BOMBA"},
    {"LASER_ID4", "UP", 20, 3, "NONE", 0, "laserid", 0, "ilaser", "LASER"},
};

std::string especiales() {
    std::string s = "Armas especiales de los jugadores.\n\n";
    for (const Especial &e : kEspeciales) {
        // Keys come in a different order from Disparos.scr: TimeRetardo follows TipoExplosion.
        s += head(e.name) + kv("Direccion", e.dir) + kv("Velocidad", e.vel) + kv(kDano, e.dano) +
             kv("TipoExplosion", e.expl) + kv("TimeRetardo", e.retardo);
        // LASER_ID4, with n of 0, gets NumSpr 0 and one unnumbered sprite but no Color or Ancho
        // line.
        if (e.n > 0)
            s += sprites("NumSpr", e.spr, e.n);
        else
            s += kv("NumSpr", 0) + kv("NameSpr", spr(e.spr));
        // NameDMenu is the weapon's menu icon, itself a sprite path.
        s += kv("NameDMenu", spr(e.icon)) + kv("Sound", wav(e.sound)) + "\n";
    }
    return s;
}

// ---- enemigos.scr ----
struct Enemigo {
    const char *name;
    int retardo;
    const char *spr;
    int n;
    // A null item writes "GeneraItem: NO" and omits TipoItem, as the branch in enemigos() shows.
    const char *item; // null: none
    int vel, vida, rdisparo;
    const char *disparo;
    int nexpl;
    const char *expl;
    bool colision;
    int puntos;
};
// The PORTADOR_* kinds share the "portad" sprites and differ only in the item they drop. Kinds
// with a firing delay of 0 pair it with TipoDisparo "NONE".
const Enemigo kEnemigos[] = {
    {"CAZA", 3, "caza", 4, nullptr, 4, 4, 70, "BALA_ENEMIGA", 2, "EXPLOSION_PEQUE", true, 100},
    {"CAZA_ROJO", 3, "cazar", 4, "+1", 4, 6, 60, "BALA_ENEMIGA", 2, "EXPLOSION_PEQUE", true, 150},
    {"CAZA_VERDE", 3, "cazav", 4, "ENERGIA", 4, 6, 60, "BALA_ENEMIGA", 2, "EXPLOSION_PEQUE", true,
     150},
    {"CAZA_ORO", 3, "cazao", 4, "DINERIN", 4, 5, 50, "BALA_DOBLE", 2, "EXPLOSION_PEQUE", true, 200},
    {"BOMBARDERO", 4, "bomb", 2, "VELOCIDAD", 2, 24, 50, "BALA_TRIPLE", 4, "EXPLOSION_MEDIANA",
     true, 500},
    {"BOMBARDERO_N", 4, "bombn", 2, "DINERIN", 2, 30, 45, "BALA_TRIPLE", 4, "EXPLOSION_MEDIANA",
     true, 600},
    {"DISCO", 2, "disco", 4, "DINERIN", 4, 8, 45, "BALA_DOBLE", 3, "EXPLOSION_PEQUE", true, 200},
    {"TANQUE", 3, "tanque", 4, "DINERIN", 2, 10, 70, "BALA_ENEMIGA", 3, "EXPLOSION_MEDIANA", false,
     300},
    {"TORRETA", 6, "torre", 2, "ENERGIA", 2, 14, 50, "BALA_DOBLE", 3, "EXPLOSION_MEDIANA", false,
     300},
    {"LANCHA", 4, "lancha", 2, nullptr, 4, 8, 60, "BALA_ENEMIGA", 3, "EXPLOSION_MEDIANA", false,
     250},
    {"DRON", 1, "dron", 4, nullptr, 6, 2, 0, "NONE", 1, "EXPLOSION_PEQUE", true, 50},
    {"ASTEROIDE", 2, "aster", 8, nullptr, 4, 12, 0, "NONE", 2, "EXPLOSION_MEDIANA", true, 150},
    {"MEDUSA", 3, "medusa", 4, "ENERGIA", 4, 10, 50, "BALA_TRIPLE", 3, "EXPLOSION_MEDIANA", true,
     300},
    {"PORTADOR_DER", 6, "portad", 2, "METRALLETA_RIGHT", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE",
     true, 100},
    {"PORTADOR_IZQ", 6, "portad", 2, "METRALLETA_LEFT", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE",
     true, 100},
    {"PORTADOR_ABA", 6, "portad", 2, "METRALLETA_DOWN", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE",
     true, 100},
    {"PORTADOR_SAT", 6, "portad", 2, "SATELITE", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE", true, 100},
    {"PORTADOR_TRI", 6, "portad", 2, "METRALLETA_TRIPLE", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE",
     true, 100},
    {"PORTADOR_LAS", 6, "portad", 2, "LASER_UP", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE", true, 100},
    {"PORTADOR_VEL", 6, "portad", 2, "VELOCIDAD", 2, 10, 0, "NONE", 2, "EXPLOSION_PEQUE", true,
     100},
};

std::string enemigos() {
    std::string s = "Enemigos: cazas, bombarderos, discos, blindados y portadores de armas.\n\n";
    for (const Enemigo &e : kEnemigos) {
        s += head(e.name) + kv("TimeRetardo", e.retardo) + sprites("NumSprNormal", e.spr, e.n) +
             kv("NumSprDisparo", 0);
        if (e.item)
            s += kv("GeneraItem", "YES") + kv("TipoItem", e.item);
        else
            s += kv("GeneraItem", "NO");
        s += kv("Velocidad", e.vel) + kv("Vida", e.vida) + kv("RetardoDisparo", e.rdisparo) +
             kv("TipoDisparo", e.disparo) + kv("NumExplosiones", e.nexpl) +
             kv("TipoExplosion", e.expl) + kv("Colision", e.colision ? "YES" : "NO") +
             kv("Puntuacion", e.puntos) + "\n";
    }
    return s;
}

// ---- nodrizas.scr ----
std::string nodriza(const std::string &name, const std::vector<std::string> &normal,
                    const std::vector<std::string> &dead, int vel, int vida, int rdisparo,
                    const std::string &disparo, int nexpl, const std::string &expl, bool colision,
                    bool principal, const std::string &mov, int puntos) {
    // Normal and dead sprite names are written as two runs of NameSpr lines, each after its own
    // count. An empty dead list writes "NumSprMuerto: 0" and no names.
    std::string s = head(name) + kv("NumSprNormal", int(normal.size()));
    for (auto &n : normal) s += kv("NameSpr", spr(n));
    s += kv("NumSprDisparo", 0) + kv("NumSprMuerto", int(dead.size()));
    for (auto &n : dead) s += kv("NameSpr", spr(n));
    s += kv("Velocidad", vel) + kv("Vida", vida) + kv("RetardoDisparo", rdisparo) +
         kv("TipoDisparo", disparo) + kv("NumExplosiones", nexpl) + kv("TipoExplosion", expl) +
         kv("Colision", colision ? "YES" : "NO") + kv("Principal", principal ? "YES" : "NO") +
         kv("Movimiento", mov) + kv("Puntuacion", puntos) + "\n";
    return s;
}

// How hard each stage's mothership is: the body's life, and its parts' lives.
// Hits on a part wear the body down too, so the parts break off one by one
// while the body holds out. How fast the body moves along its own pattern
// ("NODRIZA_<stage>" in movement.scr), and its fire against the common rise.
struct Dureza {
    // Rows are in stage order: kDureza[0] is stage 1.
    int vida, torreta, canon, ala, sonda, velocidad;
    // Rows with six values take this default of 1, so only stages 3 (1.08) and 7 (1.1) change the
    // fire rate.
    double fuego = 1;
};
const Dureza kDureza[kStages] = {
    {7200, 240, 200, 400, 150, 2},       {5000, 260, 220, 440, 160, 2},
    {8250, 280, 240, 480, 170, 2, 1.08}, {5200, 300, 260, 520, 180, 2},
    {11000, 320, 900, 560, 190, 4},      {6400, 340, 300, 600, 200, 2},
    {4100, 360, 320, 640, 210, 2, 1.1},  {6000, 380, 340, 680, 220, 2},
    {4900, 400, 360, 720, 230, 2},
};

// One firing delay for every gun of a stage's mothership, so that together
// they fire about 70 bullets a minute on stage 1 and 12% more each stage,
// times the stage's own factor.
int retardo_nodriza(int i) {
    // Stage numbers here are 1-based, while kDureza and mothership_volley are indexed from 0. The
    // rate treats a minute as 2400 frames: on stage 1 it is 70 / 2400, about 0.0292 bullets a
    // frame, and on stage 2 it is 70 × 1.12 / 2400, about 0.0327.
    double rate = kDureza[i - 1].fuego * 70.0 * std::pow(1.12, i - 1) / 2400.0; // bullets a frame
    // Frames per volley, rounded, minus one. For a volley of 10 bullets on stage 1: 10 / 0.0292 ≈
    // 342.9, which rounds to 343 and gives a delay of 342.
    return int(mothership_volley(i - 1) / rate + 0.5) - 1;
}

std::string nodrizas() {
    std::string s = "Partes de las nodrizas: cuerpos, torretas, canones, alas y sondas.\n\n";
    // Names carry the stage number. For stage 2 the body is "NODRIZA2" with sprites nod2a and
    // nod2b and the pattern "NODRIZA_2", and its parts end in "_F2", e.g. "TORRETA_F2".
    for (int i = 1; i <= kStages; i++) {
        std::string n = std::to_string(i), f = "_F" + n;
        const Dureza &d = kDureza[i - 1];
        // Every gun of the stage, body and parts alike, shares this one delay.
        int r = retardo_nodriza(i);
        // The body is the only record marked Principal and the only one that follows the stage's
        // own pattern. From stage 6 on it fires BALA_TRIPLE instead of BALA_DOBLE.
        s += nodriza("NODRIZA" + n, {"nod" + n + "a", "nod" + n + "b"}, {}, d.velocidad, d.vida, r,
                     i >= 6 ? "BALA_TRIPLE" : "BALA_DOBLE", 12, "EXPLOSION_GRANDE", true, true,
                     "NODRIZA_" + n, 50);
        // Each part kind its own attack: turrets aim, cannons drop bombs (or,
        // from stage 3 on every third stage, a beam), wings fan out a spread,
        // probes fire a burst of two.
        s += nodriza("TORRETA" + f, {"torr" + n + "a", "torr" + n + "b"}, {"torrw" + n}, 0,
                     d.torreta, r, "BALA_ENEMIGA", 3, "EXPLOSION_MEDIANA", true, false, "NONE", 20);
        s += nodriza("CANON" + f, {"canon" + n + "a", "canon" + n + "b"}, {}, 0, d.canon, r,
                     i % 3 == 0 ? "RAYO_NODRIZA" : "BOMBA_CAIDA", 3, "EXPLOSION_MEDIANA", true,
                     false, "NONE", 20);
        s += nodriza("ALA_IZQ" + f, {"alai" + n}, {"alaiw" + n}, 0, d.ala, r, "BALA_TRIPLE", 5,
                     "EXPLOSION_MEDIANA", true, false, "NONE", 10);
        s += nodriza("ALA_DER" + f, {"alad" + n}, {"aladw" + n}, 0, d.ala, r, "BALA_TRIPLE", 5,
                     "EXPLOSION_MEDIANA", true, false, "NONE", 10);
        // Probes are the only parts that move, at speed 4 along "SONDA_PENDULO"; the other parts
        // are written with Velocidad 0 and Movimiento "NONE".
        s += nodriza("SONDA" + f,
                     {"sonda" + n + "a", "sonda" + n + "b", "sonda" + n + "c", "sonda" + n + "d"},
                     {}, 4, d.sonda, r, "BALA_DOBLE", 3, "EXPLOSION_MEDIANA", true, false,
                     "SONDA_PENDULO", 30);
    }
    return s;
}

} // namespace

// Linear search by name; CAZA gives ".\SPR\caza1.pcx". An unknown kind ends the run in fail, which
// never returns.
std::string enemy_sprite(const std::string &kind) {
    for (const Enemigo &e : kEnemigos)
        if (kind == e.name) return spr(std::string(e.spr) + "1");
    fail("enemigos.scr", "no enemy kind " + kind);
}

// Each script goes to the staging folder and onto Out::members in this order. Calling this twice
// adds every member a second time.
void write_scripts(Out &o) {
    member_text(o, "cosas.scr", cosas());
    member_text(o, "items.scr", items());
    member_text(o, "Disparos.scr", disparos());
    member_text(o, "DSpecial.scr", especiales());
    member_text(o, "enemigos.scr", enemigos());
    member_text(o, "nodrizas.scr", nodrizas());
}

std::vector<uint8_t> map_file(const std::string &section, const std::vector<Placement> &p) {
    SeccionMapa sec;
    sec.nombre = section;
    for (const Placement &q : p)
        sec.enemigos.push_back({int16_t(q.x), int16_t(q.y), q.kind, q.pattern});
    std::vector<uint8_t> b;
    std::string err;
    // A writer error ends the run, naming the section along with the writer's message.
    if (!EscribeMapa(b, sec, {}, err)) fail(section, err);
    return b;
}

namespace {

// Converts a node and its whole subtree. Only the roots take their x and y; each child below uses
// its ox and oy fields instead.
ArbolNodriza arbol(const TreeNode &n, bool top) {
    ArbolNodriza a;
    a.tipo = n.kind;
    a.movimiento = n.pattern;
    a.x = int16_t(top ? n.x : n.ox);
    a.y = int16_t(top ? n.y : n.oy);
    for (const TreeNode &c : n.children) a.hijos.push_back(arbol(c, false));
    return a;
}

} // namespace

std::vector<uint8_t> tree_file(const std::vector<TreeNode> &trees) {
    std::vector<ArbolNodriza> arboles;
    for (const TreeNode &t : trees) arboles.push_back(arbol(t, true));
    std::vector<uint8_t> b;
    std::string err;
    // Errors from any tree are reported under the single name "mothership tree".
    if (!EscribeColaNodrizas(b, arboles, err)) fail("mothership tree", err);
    return b;
}

} // namespace gen
