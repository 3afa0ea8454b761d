// The nine stages: the stage table, enemy waves in the maps and the motherships.
#include "art_canvas.h"
#include "art_sprites.h"
#include "gen_scripts.h"

#include <string>
#include <utility>
#include <vector>

namespace gen {

namespace {

const StageInfo kInfo[kStages] = {
    {"FASE1", "2718", "campo", true, false, 3880},
    {"FASE2", "31415", "costa", true, false, 3920},
    {"FASE3", "16180", "desierto", false, false, 3960},
    {"FASE4", "141421", "ciudad", false, true, 4000},
    {"FASE5", "577215", "nieve", true, false, 4040},
    {"FASE6", "693147", "volcan", false, false, 4080},
    {"FASE7", "1123581", "base", false, false, 4120},
    {"FASE8", "86420864", "espacio", false, false, 4160, false},
    {"FASE9", "999000111", "colmena", false, true, 4200},
};

// Which enemies fly over which stage.
struct Roster {
    std::vector<const char *> air, heavy, ground, carriers;
};
const Roster kRoster[kStages] = {
    {{"CAZA", "CAZA", "CAZA_ROJO", "DRON"},
     {"BOMBARDERO"},
     {"TANQUE", "TORRETA"},
     {"PORTADOR_DER", "PORTADOR_SAT"}},
    {{"CAZA", "CAZA_VERDE", "DRON", "CAZA_ROJO"},
     {"BOMBARDERO"},
     {"LANCHA"},
     {"PORTADOR_IZQ", "PORTADOR_VEL"}},
    {{"CAZA_ORO", "CAZA", "DRON", "CAZA_ROJO"},
     {"BOMBARDERO"},
     {"TANQUE"},
     {"PORTADOR_TRI", "PORTADOR_ABA"}},
    {{"CAZA", "DISCO", "DRON", "CAZA_ROJO"},
     {"BOMBARDERO_N"},
     {"TORRETA", "TANQUE"},
     {"PORTADOR_ABA", "PORTADOR_SAT"}},
    {{"CAZA_VERDE", "DISCO", "CAZA", "CAZA_ROJO"},
     {"BOMBARDERO"},
     {"TANQUE", "TORRETA"},
     {"PORTADOR_LAS", "PORTADOR_DER"}},
    {{"DRON", "CAZA_ROJO", "MEDUSA", "CAZA_ORO"},
     {"BOMBARDERO_N"},
     {"TORRETA"},
     {"PORTADOR_TRI", "PORTADOR_VEL"}},
    {{"DISCO", "CAZA_ROJO", "CAZA_VERDE", "DRON"},
     {"BOMBARDERO_N"},
     {"TORRETA", "TORRETA"},
     {"PORTADOR_DER", "PORTADOR_IZQ"}},
    {{"ASTEROIDE", "DISCO", "CAZA_ROJO", "ASTEROIDE"},
     {"BOMBARDERO_N"},
     {},
     {"PORTADOR_LAS", "PORTADOR_SAT"}},
    {{"MEDUSA", "DRON", "DISCO", "CAZA_ROJO"},
     {"BOMBARDERO_N"},
     {},
     {"PORTADOR_TRI", "PORTADOR_LAS"}},
};

// Spacing of the waves per stage, as a factor of the common spacing: measured
// in play (the median of the stage tests' pilots) so that the enemy shots a
// minute rise by 0-30% a stage (ground units are slow to die and fire for as
// long as they are in view, so the stages with many of them get fewer waves).
const float kRitmo[kStages] = {1.15f, 1.35f, 0.87f, 1.17f, 1.95f, 2.25f, 2.0f, 1.8f, 3.0f};

std::string pad(int i) {
    return std::to_string(i + 1);
}

// The parts of stage i's mothership: kind (without the stage suffix), centre
// as fractions of the body's width and height, and pattern.
struct Part {
    const char *kind;
    float fx, fy;
    const char *pattern;
};
const std::vector<Part> kParts[kStages] = {
    {{"TORRETA", 0.3f, 0.35f, "NONE"},
     {"TORRETA", 0.7f, 0.35f, "NONE"},
     {"CANON", 0.5f, 0.8f, "NONE"}},
    {{"TORRETA", 0.25f, 0.5f, "NONE"},
     {"TORRETA", 0.75f, 0.5f, "NONE"},
     {"CANON", 0.5f, 0.85f, "NONE"}},
    {{"TORRETA", 0.35f, 0.3f, "NONE"},
     {"TORRETA", 0.65f, 0.3f, "NONE"},
     {"CANON", 0.5f, 0.75f, "NONE"}},
    {{"TORRETA", 0.25f, 0.18f, "NONE"},
     {"TORRETA", 0.75f, 0.18f, "NONE"},
     {"CANON", 0.5f, 0.8f, "NONE"}},
    {{"TORRETA", 0.07f, 0.5f, "NONE"},
     {"TORRETA", 0.93f, 0.5f, "NONE"},
     {"CANON", 0.5f, 0.88f, "NONE"},
     {"SONDA", 0.3f, 1.0f, "SONDA_PENDULO"}},
    {{"TORRETA", 0.17f, 0.3f, "NONE"},
     {"TORRETA", 0.83f, 0.3f, "NONE"},
     {"CANON", 0.17f, 0.85f, "NONE"},
     {"CANON", 0.83f, 0.85f, "NONE"},
     {"SONDA", 0.5f, 1.0f, "SONDA_PENDULO"}},
    {{"TORRETA", 0.3f, 0.3f, "NONE"},
     {"TORRETA", 0.7f, 0.3f, "NONE"},
     {"TORRETA", 0.5f, 0.15f, "NONE"},
     {"CANON", 0.08f, 0.8f, "NONE"},
     {"CANON", 0.92f, 0.8f, "NONE"},
     {"SONDA", 0.3f, 1.0f, "SONDA_PENDULO"}},
    {{"TORRETA", 0.2f, 0.2f, "NONE"},
     {"TORRETA", 0.8f, 0.2f, "NONE"},
     {"CANON", 0.5f, 0.85f, "NONE"},
     {"CANON", 0.13f, 0.7f, "NONE"},
     {"CANON", 0.87f, 0.7f, "NONE"},
     {"SONDA", 0.3f, 1.0f, "SONDA_PENDULO"},
     {"SONDA", 0.7f, 1.0f, "SONDA_PENDULO"}},
    {{"TORRETA", 0.3f, 0.25f, "NONE"},
     {"TORRETA", 0.7f, 0.25f, "NONE"},
     {"TORRETA", 0.5f, 0.12f, "NONE"},
     {"CANON", 0.3f, 0.8f, "NONE"},
     {"CANON", 0.7f, 0.8f, "NONE"},
     {"SONDA", 0.3f, 1.0f, "SONDA_PENDULO"},
     {"SONDA", 0.7f, 1.0f, "SONDA_PENDULO"}},
};

// The picture of a part kind of stage i (its first sprite), by the kind's name.
const art::Img &part_picture(const Sprite &sprite, const std::string &kind, int i) {
    std::string n = pad(i);
    if (kind == "TORRETA") return sprite(".\\SPR\\torr" + n + "a.pcx");
    if (kind == "CANON") return sprite(".\\SPR\\canon" + n + "a.pcx");
    if (kind == "SONDA") return sprite(".\\SPR\\sonda" + n + "a.pcx");
    return sprite(".\\SPR\\alai" + n + ".pcx");
}

// A turret or cannon hangs under the hull: its box reaches kBelow rows past the
// body's, farther than a player's shot moves in a frame, so that shots coming
// up meet the part before the body (which is tested first) and parts can be
// shot off; its top overlaps the hull by kGrip rows. Returns the centre column
// nearest `want` (searching outwards first) where the hull reaches that row
// somewhere under the part's middle half and no part hangs yet; -1 if there is
// none.
constexpr int kBelow = 18, kGrip = 10;
int hang_x(const art::Img &body, int pw, int ph, int want,
           const std::vector<std::pair<int, int>> &taken) {
    int row = body.h + kBelow - ph + kGrip;
    int out = want < body.w / 2 ? -1 : 1;
    for (int d = 0; d < body.w; d++)
        for (int cx : {want + out * d, want - out * d}) {
            int x0 = cx - pw / 2;
            if (x0 < 0 || x0 + pw > body.w) continue;
            bool grip = false, free = true;
            for (int x = cx - pw / 4; x <= cx + pw / 4; x++) grip = grip || body.at(x, row) != 0;
            for (auto [a, b] : taken) free = free && (x0 + pw + 4 <= a || b + 4 <= x0);
            if (grip && free) return cx;
        }
    return -1;
}

// The mothership of stage i: its body with the parts of its layout, and wings
// that carry turrets of their own from stage 4 on, hung under their trailing edge.
TreeNode mothership(const Sprite &sprite, int i, int map_y) {
    std::string n = "_F" + pad(i);
    const art::Img &body = sprite(".\\SPR\\nod" + pad(i) + "a.pcx");
    TreeNode node{0, map_y, 0, 0, "NODRIZA" + pad(i), "NODRIZA_" + pad(i), {}};
    std::vector<std::pair<int, int>> taken;
    for (const Part &p : kParts[i]) {
        const art::Img &pic = part_picture(sprite, p.kind, i);
        int pw = pic.w, ph = pic.h;
        int x = int(p.fx * body.w), y = int(p.fy * body.h);
        if (std::string(p.kind) != "SONDA") {
            if (int cx = hang_x(body, pw, ph, x, taken); cx >= 0) {
                x = cx;
                y = body.h + kBelow - ph / 2;
                taken.push_back({cx - pw / 2, cx + pw - pw / 2});
            }
        }
        node.children.push_back({0, 0, x - pw / 2, y - ph / 2, p.kind + n, p.pattern, {}});
    }
    const art::Img &wing = part_picture(sprite, "ALA", i);
    node.children.push_back({0, 0, -100, 24, "ALA_IZQ" + n, "NONE", {}});
    node.children.push_back({0, 0, body.w - 20, 24, "ALA_DER" + n, "NONE", {}});
    if (i >= 3) {
        int th = part_picture(sprite, "TORRETA", i).h, ty = wing.h + kBelow - th;
        node.children.back().children.push_back({0, 0, 32, ty, "TORRETA" + n, "NONE", {}});
        node.children[node.children.size() - 2].children.push_back(
            {0, 0, 40, ty, "TORRETA" + n, "NONE", {}});
    }
    return node;
}

} // namespace

int mothership_volley(int i) {
    int n = i >= 5 ? 3 : 2; // the body's double or triple shot
    for (const Part &p : kParts[i]) n += std::string(p.kind) == "SONDA" ? 2 : 1; // probes fire two
    n += 2 * 3;         // the wings' spreads of three
    if (i >= 3) n += 2; // the turrets on the wings
    return n;
}

const StageInfo &stage(int i) {
    return kInfo[i];
}

void write_stages(Out &o, const Sprite &sprite) {
    std::string fases = "Tabla de fases de ZOLTAMIRES.\n\n";
    for (int i = 0; i < kStages; i++) {
        const StageInfo &s = kInfo[i];
        std::string n = pad(i);
        fases += "[ " + std::string(s.name) + " ]\n";
        fases += "Mapa: .\\MAPAS\\fase" + n + ".map\n";
        fases += "Fondo: .\\FONDOS\\fondo" + n + ".pcx\n";
        fases += std::string("Nubes: ") + (s.clouds ? "YES" : "NO") + "\n";
        fases += "Musica: .\\MUSIC\\fase" + n + ".xm\n";
        fases += "Nodriza: .\\MAPAS\\fase" + n + ".nod\n";
        // Y: 0 over a ground, -1 over none (space): no mothership shadow there.
        fases += std::string("X: 100\nY: ") + (s.ground ? "0" : "-1") + "\n";
        fases += std::string("Lluvia: ") + (s.rain ? "YES" : "NO") + "\n";
        fases += "Codigo: " + std::string(s.code) + "\n\n";

        // Waves: each spawns at a frame; a placement at map y shows once the
        // view's top (PosMapaTotal, 2 rows a frame lower each frame) passes it.
        int p0 = 2 * (s.height - 480);
        int frames = p0 / 2;
        art::Rng r{uint32_t(1000 + i)};
        std::vector<Placement> pl;
        auto place = [&](int frame, int x, const std::string &kind, const std::string &pat) {
            int h = sprite(enemy_sprite(kind)).h;
            pl.push_back({x, p0 - 2 * frame - h + 2, kind, pat});
        };
        const Roster &ro = kRoster[i];
        int gap = std::max(60, 110 - 5 * i);
        int f = 120, wave = 0;
        while (f < frames - 200) {
            const char *air = ro.air[size_t(r.range(0, int(ro.air.size()) - 1))];
            int kind = r.range(0, 9);
            if (wave % 7 == 6 && !ro.carriers.empty()) {
                place(f, r.range(150, 450), ro.carriers[size_t((wave / 7) % ro.carriers.size())],
                      "BAJA");
            } else if (kind <= 1) { // a column diving down one lane
                int x = r.range(60, 540);
                for (int k = 0; k < 4 + i / 3; k++)
                    place(f + k * 14, x, air, r.range(0, 1) ? "BAJA" : "VAIVEN");
            } else if (kind <= 3) { // a line across the screen
                int cnt = 4 + i / 3;
                for (int k = 0; k < cnt; k++) place(f, 40 + k * (520 / cnt), air, "ESPERA_Y_BAJA");
            } else if (kind <= 5) { // diagonal pairs from both sides
                for (int k = 0; k < 3 + i / 4; k++) {
                    place(f + k * 18, 20 + k * 30, air, "DIAGONAL_D");
                    place(f + k * 18, 580 - k * 30, air, "DIAGONAL_I");
                }
            } else if (kind == 6) { // a snake sweeping side to side
                for (int k = 0; k < 4; k++) place(f + k * 12, 60, air, "SERPIENTE");
            } else if (kind == 7 && !ro.ground.empty()) { // ground units
                for (int k = 0; k < 2 + i / 4; k++)
                    place(f + k * 20, r.range(40, 560),
                          ro.ground[size_t(r.range(0, int(ro.ground.size()) - 1))], "PARADO");
            } else if (kind == 8) { // a heavy one flanked by escorts
                int x = r.range(120, 440);
                place(f, x, ro.heavy[0], "BAJA");
                place(f + 10, x - 70, air, "RODEA_D");
                place(f + 10, x + 90, air, "RODEA_I");
            } else { // turning sideways halfway down
                int x = r.range(80, 520);
                for (int k = 0; k < 3; k++)
                    place(f + k * 16, x, air, x < 320 ? "BAJA_DERECHA" : "BAJA_IZQUIERDA");
            }
            f += int(float(gap + r.range(0, 30)) * kRitmo[i]);
            wave++;
        }
        member_bytes(o, ".\\MAPAS\\fase" + n + ".map", map_file("mierda1", pl));

        // The mothership waits just above the view and comes in when the
        // scrolling has ended.
        int h = sprite(".\\SPR\\nod" + n + "a.pcx").h;
        member_bytes(o, ".\\MAPAS\\fase" + n + ".nod", tree_file({mothership(sprite, i, -h + 2)}));
    }
    member_text(o, "fases.scr", fases);
}

} // namespace gen
