// The port's settings file: read, applied, written back safely.
#include "platform/settings.h"
#include "files/files.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

// Joined to files_dir() by path(), so the file sits in the folder set by set_files_dir, which is
// the current directory unless another was given.
const char *const kFile = "zoltamires.cfg";

// The names of each setting's values, in the order of its enum.
const char *const kScalings[] = {"smooth", "integer", "nearest"};
const char *const kRenderers[] = {"auto", "gpu", "software"};

// Compares v exactly, case included, with each name and stores the matching index as the enum
// value, so each table must follow its enum's order: "nearest" is index 2, Scaling::Nearest. With
// no match, *out keeps what it held.
template <class E, size_t N>
bool parse_name(const std::string &v, const char *const (&names)[N], E *out) {
    for (size_t i = 0; i < N; ++i) {
        if (v == names[i]) {
            *out = E(i);
            return true;
        }
    }
    return false;
}

// Strips spaces, tabs and carriage returns at both ends, so lines ending in CR LF parse like LF
// ones. An all-blank line gives the empty string, which the parser skips.
std::string trim(const std::string &t) {
    size_t a = t.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = t.find_last_not_of(" \t\r");
    return t.substr(a, b - a + 1);
}

// Only the exact texts 0 and 1 count. "true", "yes" or "01" are refused and leave *out unchanged.
bool parse_flag(const std::string &v, bool *out) {
    if (v == "0" || v == "1") {
        *out = v == "1";
        return true;
    }
    return false;
}

// Whole numbers only, within what a window can be.
bool parse_int(const std::string &v, int *out) {
    // The empty text is refused here because strtol would read no digits, stop at the terminator
    // and give 0, which the end check below would accept.
    if (v.empty() || v.size() > 6) return false;
    char *end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // end must reach the terminator, so "12px" or "1e3" are refused. With the six-character cap,
    // "-1" passes for a centred window position.
    if (*end != 0 || n < -100000 || n > 100000) return false;
    *out = int(n);
    return true;
}

std::string path() {
    return files_dir() + "/" + kFile;
}

} // namespace

std::string port_settings_path() {
    return path();
}

// Fields that no valid line names keep what *s held, so callers pass defaults in. A bad value for
// a known key leaves its field untouched, and a later line for the same key overrides an earlier
// one.
int parse_port_settings(const std::string &text, PortSettings *s) {
    int ignored = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            ++ignored;
            continue;
        }
        // Only the first '=' splits the line. Unknown keys match no branch, keep ok false and
        // count as ignored.
        std::string key = trim(line.substr(0, eq)), v = trim(line.substr(eq + 1));
        bool ok = false;
        if (key == "fullscreen") {
            ok = parse_flag(v, &s->fullscreen);
        } else if (key == "vsync") {
            ok = parse_flag(v, &s->vsync);
        } else if (key == "mouse_capture") {
            ok = parse_flag(v, &s->mouse_capture);
        } else if (key == "scaling") {
            ok = parse_name(v, kScalings, &s->scaling);
        } else if (key == "renderer") {
            ok = parse_name(v, kRenderers, &s->renderer);
        } else if (key == "window") {
            std::istringstream f(v);
            std::string a, b, c, d, extra;
            int x, y, w, h;
            // Needs exactly four words, so a fifth read must fail. "100 50 800 600" sets all four
            // fields, while "100 50 800" or a size under 320x240 sets none of them.
            ok = bool(f >> a >> b >> c >> d) && !(f >> extra) && parse_int(a, &x) &&
                 parse_int(b, &y) && parse_int(c, &w) && parse_int(d, &h) && w >= 320 && h >= 240;
            if (ok) s->x = x, s->y = y, s->w = w, s->h = h;
        }
        if (!ok) ++ignored;
    }
    return ignored;
}

// Writes each setting in a fixed order, with names from the same tables parse_name reads and flags
// as 0 or 1, so its lines have the form parse_port_settings accepts.
std::string format_port_settings(const PortSettings &s) {
    std::ostringstream o;
    o << "# ZOLTAMIRES: settings of this port (the game's own are in kivor.cfg)\n"
      << "fullscreen = " << (s.fullscreen ? 1 : 0) << "\n"
      << "window = " << s.x << " " << s.y << " " << s.w << " " << s.h << "\n"
      << "scaling = " << kScalings[int(s.scaling)] << "\n"
      << "vsync = " << (s.vsync ? 1 : 0) << "\n"
      << "mouse_capture = " << (s.mouse_capture ? 1 : 0) << "\n"
      << "renderer = " << kRenderers[int(s.renderer)] << "\n";
    return o.str();
}

// Starts from PortSettings' defaults, so a missing or unreadable file leaves them in force. Binary
// mode keeps any CR, which trim removes. use_port_settings is called whether or not the file was
// read.
void load_port_settings() {
    PortSettings s;
    std::ifstream f(path(), std::ios::binary);
    if (f) {
        std::ostringstream all;
        all << f.rdbuf();
        int ignored = parse_port_settings(all.str(), &s);
        if (ignored > 0)
            std::fprintf(stderr, "Aviso: %s: %d linea(s) no validas, ignoradas.\n", path().c_str(),
                         ignored);
    }
    detail::use_port_settings(s);
}

// Returns false with no message when detail::port_settings gives nothing. The text goes through a
// files::NewFile: a short write aborts it, and a failure to open, write or commit reaches the
// warning below with errno from the failing step.
bool save_port_settings() {
    PortSettings s;
    if (!detail::port_settings(&s)) return false;
    files::NewFile nf;
    if (files::new_file_open(nf, path())) {
        std::string text = format_port_settings(s);
        if (std::fwrite(text.data(), 1, text.size(), nf.f) == text.size()) {
            if (files::new_file_commit(nf)) return true;
        } else {
            files::new_file_abort(nf);
        }
    }
    std::fprintf(stderr, "Aviso: no se puede guardar %s: %s.\n", path().c_str(),
                 files::reason(errno));
    return false;
}

} // namespace plat
