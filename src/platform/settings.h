// zoltamires.cfg: the port's own settings, kept in the files folder beside the
// game's configuration, whose formats stay as they are.
#pragma once

#include <string>

#include "platform/scaling.h"

namespace plat {

// Which way the window is drawn: auto takes the GPU only when it is a real one.
enum class Renderer { Auto, Gpu, Software };

struct PortSettings {
    bool fullscreen = false;
    int x = -1, y = -1; // window position; -1 centred
    int w = 640, h = 480;
    Scaling scaling = Scaling::Smooth;
    bool vsync = true;
    bool mouse_capture = true; // whether the pointer may be captured at all
    Renderer renderer = Renderer::Auto;
};

// Reads "name = value" lines over the defaults in *s; returns the number of lines
// ignored (unknown names, malformed values). Blank lines and "#" comments count not.
int parse_port_settings(const std::string &text, PortSettings *s);
std::string format_port_settings(const PortSettings &s);

// Reads files_dir()/zoltamires.cfg (a missing file gives the defaults) and puts
// the settings in force; ignored lines give one "Aviso:" line on stderr. From
// then on the settings are written back when the window closes.
void load_port_settings();
// files_dir()/zoltamires.cfg, for the messages about it.
std::string port_settings_path();
// Writes the settings in force, the safe way of every save (files/files.h); a
// failure is told in one "Aviso:" line on standard error.
bool save_port_settings();

} // namespace plat
