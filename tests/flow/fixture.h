// A small game directory made by the tests: configuration, archive with the
// shade tables, pictures and scripts of one short stage, and scripted input fed
// through the platform's pump hook while the game's own loops run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fx {

using Bytes = std::vector<uint8_t>;

// The fixture palette (0-63): 0 black, 141 white text, 140 grey, 194 green,
// 224 yellow, 100 blue, 248 light paper; the rest a colour wheel.
const uint8_t *paleta();

// A PCX picture of w x h (w even) whose pixel (x, y) is px(x, y).
Bytes pcx(int w, int h, const std::function<uint8_t(int, int)> &px);
// A plain picture with a label written in the built-in font, colour 141 on c.
Bytes pcx_rotulo(int w, int h, uint8_t c, const char *label);
// An archive holding the members under their names.
Bytes pak(const std::vector<std::pair<std::string, Bytes>> &members);
void write_file(const std::string &path, const Bytes &b);
void write_text(const std::string &path, const std::string &text);
std::string read_text(const std::string &path);

std::string kivor_cfg(const char *mode = "x640x480x256");

// An empty directory, removed when the test program ends.
std::string temp_dir();

// Creates a fresh game directory (pictures, scripts, fases.scr, kivor.cfg,
// ZOLTAM.PAK) and returns its path. `extra` members are added to the archive or
// replace members of the same name.
std::string game_dir(const std::vector<std::pair<std::string, Bytes>> &extra = {});

// Runs fn with the working directory set to dir.
void in_dir(const std::string &dir, const std::function<void()> &fn);

// ---- Scripted input ------------------------------------------------------
// Steps run in order from the pump hook: a step waits until its condition holds,
// then acts. Keys are set-1 scan codes; arrows are sent as extended keys.
class Guion {
  public:
    Guion &cuando(
        std::function<bool()> cond, std::function<void()> accion = [] {});
    Guion &pulsa(uint8_t sc);               // press, next step
    Guion &suelta(uint8_t sc);              // release, next step
    Guion &toca(uint8_t sc, int pumps = 8); // press, release after some pumps
    Guion &espera(int pumps);               // lets some pumps pass
    Guion &espera_ms(uint32_t ms);          // lets some time pass
    Guion &haz(std::function<void()> accion);
    void instala(); // becomes the pump hook
    // Removes the hook and releases every key the script left down.
    static void quita();
    size_t hechos() const { return hecho_; }
    size_t total() const { return pasos_.size(); }

  private:
    struct Paso {
        std::function<bool()> cond;
        std::function<void()> accion;
    };
    std::vector<Paso> pasos_;
    size_t hecho_ = 0;
    int contador_ = 0;
    static void hook();
};

// Fill colour of a full-screen fixture picture, by its file name without
// extension (".\menus\<name>.pcx"); 0 when unknown.
uint8_t color_pantalla(const std::string &name);

// Runs the game program in dir with the arguments and the script; returns its
// standard output. The script must bring the program to its end; a script that
// is still waiting after `limite_s` seconds ends the test process.
std::string corre(const std::string &dir, const std::vector<const char *> &args, Guion &g,
                  int limite_s = 120);

// Saves the frame shown as <binary dir>/flow-frames/<name>.png.
void guarda_frame(const char *name);
// Share of the screen showing colour index c.
double proporcion_color(uint8_t c);

// Pumps seen since the script was installed.
long bombeos();

} // namespace fx
