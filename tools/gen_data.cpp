// gen_data <data sources> <staging folder> <game folder> <archive list>:
// draws, composes and writes the whole data set. Archive members go to the
// staging folder and into the archive list; plain files into the game folder.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "lib/art_fondos.h"
#include "lib/art_menus.h"
#include "lib/art_palette.h"
#include "lib/art_sprites.h"
#include "lib/gen_out.h"
#include "lib/gen_scripts.h"
#include "lib/gen_sound.h"

namespace {

art::Sprites g_sprites;

const art::Img &sprite(const std::string &member) {
    auto it = g_sprites.find(member);
    if (it == g_sprites.end()) gen::fail(member, "no such picture");
    return it->second;
}

std::string read_text(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) gen::fail(path, "cannot read");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: gen_data <data dir> <staging dir> <game dir> <archive list>\n");
        return 2;
    }
    std::string src = argv[1];
    gen::Out o;
    o.stage_dir = argv[2];
    o.game_dir = argv[3];
    const art::Pal &pal = art::master_palette();

    art::make_players(g_sprites);
    art::make_enemies(g_sprites);
    art::make_effects(g_sprites);
    art::make_nodrizas(g_sprites);
    art::make_overlays(g_sprites);
    art::Sprites screens;
    art::make_screens(screens, g_sprites);
    for (auto &s : g_sprites) gen::member_pcx(o, s.first, s.second, pal);
    for (auto &s : screens) gen::member_pcx(o, s.first, s.second, pal);

    for (int i = 0; i < gen::kStages; i++) {
        const gen::StageInfo &st = gen::stage(i);
        gen::member_pcx(o, ".\\FONDOS\\fondo" + std::to_string(i + 1) + ".pcx",
                        art::fondo(st.theme, st.height, 40 + i * 7), pal);
    }

    gen::write_scripts(o);
    gen::member_text(o, "movement.scr", read_text(src + "/movement.scr"));
    gen::write_stages(o, sprite);
    // The shade tables are made from the stage palette after this program.
    o.members.push_back({o.stage_dir + "/pal.pal", "pal.pal"});

    gen::plain_bytes(o, "FUENTE.fnt", art::make_font());
    gen::plain_text(o, "kivor.cfg", read_text(src + "/kivor.cfg"));
    gen::plain_pcx(o, "install.pcx", art::install_title(), art::install_palette());
    gen::plain_pcx(o, "fire.pcx", art::install_pointer(), art::install_palette());
    gen::write_music(o);
    gen::write_effects(o);

    // The installer copies everything the game folder holds.
    std::string list;
    for (const char *p : {"ZOLTAM", "install", "setup", "joypad", "ZOLTAM.PAK"})
        list += std::string(p) + "\r\n";
    for (const std::string &p : o.plain) list += p + "\r\n";
    list += "install.scr\r\n*final_ficheros*\r\n";
    gen::plain_text(o, "install.scr", list);

    gen::write_pak_list(o, argv[4]);
    return 0;
}
