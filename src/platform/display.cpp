// The emulated VGA: video memory, the DAC and the window that shows them.
#include "platform/internal.h"
#include "platform/overlay.h"
#include "platform/platform.h"
#include "platform/scaling.h"
#include "platform/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {
namespace {

struct Display {
    SDL_Window *win = nullptr;
    SDL_Renderer *ren = nullptr; // the GPU path; null on the software path
    bool soft = false;           // the software path: the scaler into the window's surface
    Renderer renderer = Renderer::Auto;
    SDL_Texture *tex = nullptr;
    int tex_w = 0, tex_h = 0;
    SDL_Texture *mid = nullptr; // the whole-factor enlargement of the smooth mode
    int mid_w = 0, mid_h = 0;
    Scaling scaling = Scaling::Smooth;
    bool vsync = true;           // wanted by the player
    bool vsync_allowed = true;   // false when the programs run unpaced
    bool capture_allowed = true; // the player may forbid capture altogether
    bool settings = false;       // port settings in force: written back on close
    int win_x = -1, win_y = -1, win_w = 640, win_h = 480; // windowed geometry
    bool fullscreen = false;
    bool refill = true;  // the texture no longer matches video memory/DAC/text
    bool present = true; // the window must be drawn again
    bool text = false;   // the window shows the text screen
    // The pointer is captured only when it is wanted, the window has focus and
    // the game is not paused.
    bool want_capture = false;
    bool paused = false;
    bool focused = true;
    bool captured = false;
    bool recording = false; // presentation times kept for the test interface
    std::vector<double> presented;
};

Display d;
std::vector<uint8_t> vmem;
int vw = 0, vh = 0;
uint8_t dac[256][3];
uint32_t lut[256]; // DAC as 0xFFRRGGBB

uint32_t argb_of(const uint8_t c[3]) {
    // 6-bit components widened so that 63 gives 255
    auto w = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
    return 0xFF000000u | (w(c[0]) << 16) | (w(c[1]) << 8) | w(c[2]);
}

void destroy_texture() {
    if (d.tex) SDL_DestroyTexture(d.tex);
    if (d.mid) SDL_DestroyTexture(d.mid);
    d.tex = d.mid = nullptr;
    d.tex_w = d.tex_h = d.mid_w = d.mid_h = 0;
}

bool ensure_mid(int w, int h) {
    if (d.mid && d.mid_w == w && d.mid_h == h) return true;
    if (d.mid) SDL_DestroyTexture(d.mid);
    d.mid = SDL_CreateTexture(d.ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    d.mid_w = d.mid ? w : 0;
    d.mid_h = d.mid ? h : 0;
    if (!d.mid) return false;
    SDL_SetTextureBlendMode(d.mid, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(d.mid, SDL_ScaleModeLinear);
    return true;
}

SDL_Rect rect_of(const Area &a) {
    return SDL_Rect{a.x, a.y, a.w, a.h};
}

void apply_vsync() {
    if (!d.ren) return;
    // Only a renderer on the graphics card has a real refresh to wait for; SDL
    // would imitate one with sleeps in the software renderer, which the frame
    // schedule does better.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d.ren, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return;
    SDL_RenderSetVSync(d.ren, d.vsync && d.vsync_allowed ? 1 : 0);
}

// The texture has the size of what is shown: the mode, or the text screen.
bool ensure_texture() {
    int w = d.text ? detail::kTextW : vw;
    int h = d.text ? detail::kTextH : vh;
    if (w <= 0 || h <= 0) return false;
    if (d.tex && d.tex_w == w && d.tex_h == h) return true;
    destroy_texture();
    d.tex = SDL_CreateTexture(d.ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!d.tex) return false;
    SDL_SetTextureBlendMode(d.tex, SDL_BLENDMODE_NONE); // a plain copy, no alpha
    SDL_SetTextureScaleMode(d.tex, SDL_ScaleModeNearest);
    d.tex_w = w;
    d.tex_h = h;
    d.refill = true;
    return true;
}

void fill_texture() {
    void *pixels;
    int pitch;
    if (SDL_LockTexture(d.tex, nullptr, &pixels, &pitch) != 0) return;
    if (d.text) {
        detail::render_text_screen(static_cast<uint32_t *>(pixels), pitch / 4);
    } else {
        const uint8_t *src = vmem.data();
        for (int y = 0; y < vh; ++y) {
            uint32_t *row =
                reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + y * pitch);
            for (int x = 0; x < vw; ++x) row[x] = lut[src[x]];
            src += vw;
        }
        if (detail::overlay_active())
            detail::overlay_apply(static_cast<uint32_t *>(pixels), vw, vh, pitch / 4);
    }
    SDL_UnlockTexture(d.tex);
    d.refill = false;
}

detail::Frame frame() {
    return detail::Frame{vmem.data(), vw, vh, lut, d.text, d.scaling};
}

void output_size(int *w, int *h) {
    *w = 640, *h = 480;
    if (d.ren)
        SDL_GetRendererOutputSize(d.ren, w, h);
    else if (d.win)
        SDL_GetWindowSize(d.win, w, h);
}

// Draws the picture into the renderer's target without presenting it.
void render() {
    if (d.soft) {
        detail::soft_draw(d.win, frame());
        return;
    }
    bool ok = ensure_texture();
    if (ok && d.refill) fill_texture();
    int ow, oh;
    output_size(&ow, &oh);
    ScaleLayout l = scale_layout(ow, oh, d.tex_w, d.tex_h);
    SDL_Texture *src = d.tex;
    SDL_Rect dst = rect_of(l.picture);
    if (ok && d.scaling == Scaling::Integer) {
        dst = rect_of(l.integer);
    } else if (ok && d.scaling == Scaling::Smooth && l.integer.w != l.picture.w) {
        // every source pixel first becomes kx x ky pixels, and only that picture
        // is filtered: all pixels keep one size and edges stay sharp
        if (ensure_mid(l.integer.w, l.integer.h) && SDL_SetRenderTarget(d.ren, d.mid) == 0) {
            SDL_RenderCopy(d.ren, d.tex, nullptr, nullptr);
            SDL_SetRenderTarget(d.ren, nullptr);
            src = d.mid;
        }
    }
    SDL_SetRenderDrawColor(d.ren, 0, 0, 0, 255);
    SDL_RenderClear(d.ren);
    if (ok) SDL_RenderCopy(d.ren, src, nullptr, &dst);
}

void apply_capture() {
    bool on = d.win && d.capture_allowed && d.want_capture && !d.paused && d.focused && !d.text;
    if (on == d.captured) return;
    d.captured = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

// True when the renderer draws through a GL that runs on the CPU: it would
// spend ten times what the platform's own scaler does on the same picture.
bool software_gl(SDL_Renderer *ren) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(ren, &info) != 0) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char *(*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char *name = get ? get(0x1F01) : nullptr; // GL_RENDERER
    if (!name) return false;
    std::string n(reinterpret_cast<const char *>(name));
    for (char &c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("swrast") != std::string::npos;
}

// The GPU path where there is a real one (or the player wants it), else the
// software path; SDL's own software renderer only when the window has no surface.
void choose_path() {
    destroy_texture();
    if (d.ren) SDL_DestroyRenderer(d.ren);
    d.ren = nullptr;
    d.soft = false;
    detail::soft_forget();
    if (d.renderer != Renderer::Software) {
        d.ren = SDL_CreateRenderer(d.win, -1, SDL_RENDERER_ACCELERATED);
        if (d.ren && d.renderer == Renderer::Auto && software_gl(d.ren)) {
            SDL_DestroyRenderer(d.ren);
            d.ren = nullptr;
        }
    }
    if (!d.ren && d.renderer != Renderer::Gpu) {
        // SDL would otherwise put the surface on a texture of the same software GL
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        d.soft = SDL_GetWindowSurface(d.win) != nullptr;
    }
    if (!d.ren && !d.soft) d.ren = SDL_CreateRenderer(d.win, -1, SDL_RENDERER_SOFTWARE);
    apply_vsync();
    d.refill = d.present = true;
}

const char *title() {
    return d.paused ? "ZOLTAMIRES - PAUSA" : "ZOLTAMIRES";
}

// What an opening without a display tried, by the variable that names it.
std::string tried(const char *var) {
    const char *v = std::getenv(var);
    return v && *v ? std::string(var) + "=" + v + " no responde"
                   : std::string(var) + " sin definir";
}

// A window the desktop cannot show (larger than all screens together, or placed
// beyond them) is brought within it, so that one bad number in the settings file
// does not stop every start; the settings are written back so at exit.
void fit_desktop() {
    SDL_Rect all{0, 0, 0, 0};
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) SDL_UnionRect(&all, &r, &all);
    }
    if (all.w <= 0 || all.h <= 0) return;
    const int x = d.win_x, y = d.win_y, w = d.win_w, h = d.win_h;
    d.win_w = std::clamp(w, 320, std::max(all.w, 320));
    d.win_h = std::clamp(h, 240, std::max(all.h, 240));
    // Negative positions stand for a centred window. A corner off the desktop,
    // or too near its far edge to grab the window, brings all of it back in.
    const int asa = 64;
    if (x >= 0 && (x < all.x || x > all.x + all.w - asa))
        d.win_x = std::max(all.x, std::min(x, all.x + all.w - d.win_w));
    if (y >= 0 && (y < all.y || y > all.y + all.h - asa))
        d.win_y = std::max(all.y, std::min(y, all.y + all.h - d.win_h));
    if (d.settings && (x != d.win_x || y != d.win_y || w != d.win_w || h != d.win_h))
        std::fprintf(stderr,
                     "Aviso: %s: la ventana %d %d %d %d no cabe en el escritorio (%dx%d); se usa "
                     "%d %d %d %d.\n",
                     port_settings_path().c_str(), x, y, w, h, all.w, all.h, d.win_x, d.win_y,
                     d.win_w, d.win_h);
}

} // namespace

namespace detail {

bool pointer_captured() {
    return d.captured;
}

bool software_path() {
    return d.soft;
}

void use_port_settings(const PortSettings &s) {
    d.settings = true;
    d.win_x = s.x, d.win_y = s.y, d.win_w = s.w, d.win_h = s.h;
    d.fullscreen = s.fullscreen;
    d.scaling = s.scaling;
    d.vsync = s.vsync;
    d.capture_allowed = s.mouse_capture;
    bool path = s.renderer != d.renderer;
    d.renderer = s.renderer;
    if (d.win && path) choose_path();
    if (d.win) {
        SDL_SetWindowFullscreen(d.win, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!d.fullscreen) SDL_SetWindowSize(d.win, d.win_w, d.win_h);
    }
    apply_vsync();
    apply_capture();
    d.present = true;
}

void forget_port_settings() {
    d.settings = false;
}

bool port_settings(PortSettings *s) {
    if (!d.settings) return false;
    if (d.win && !d.fullscreen) {
        SDL_GetWindowPosition(d.win, &d.win_x, &d.win_y);
        SDL_GetWindowSize(d.win, &d.win_w, &d.win_h);
    }
    *s = PortSettings{d.fullscreen, d.win_x, d.win_y,           d.win_w,   d.win_h,
                      d.scaling,    d.vsync, d.capture_allowed, d.renderer};
    return true;
}

void record_presentations(bool on) {
    d.recording = on;
    d.presented.clear();
}

const std::vector<double> &presentations() {
    return d.presented;
}

SDL_Window *window() {
    return d.win;
}

void open_window() {
    if (d.win) return;
    if (!ensure_sdl()) {
        if (!detail::video_driver_named())
            std::printf("No se puede abrir la ventana: no hay pantalla (X11: %s; Wayland: %s).\n",
                        tried("DISPLAY").c_str(), tried("WAYLAND_DISPLAY").c_str());
        else
            std::printf("No se puede iniciar la pantalla: %s\n", SDL_GetError());
        exit_program(1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    fit_desktop();
    int x = d.win_x >= 0 ? d.win_x : int(SDL_WINDOWPOS_CENTERED);
    int y = d.win_y >= 0 ? d.win_y : int(SDL_WINDOWPOS_CENTERED);
    d.win = SDL_CreateWindow(title(), x, y, d.win_w, d.win_h, SDL_WINDOW_RESIZABLE);
    if (d.win) choose_path();
    if (!d.win || (!d.ren && !d.soft)) {
        std::printf("No se puede abrir la ventana: %s\n", SDL_GetError());
        exit_program(1);
    }
    SDL_SetWindowMinimumSize(d.win, 320, 240);
    SDL_ShowCursor(SDL_DISABLE);
    if (d.fullscreen) SDL_SetWindowFullscreen(d.win, SDL_WINDOW_FULLSCREEN_DESKTOP);
    d.refill = d.present = true;
    d.focused = true;
    d.captured = false;
    apply_capture();
}

void request_redraw() {
    d.refill = d.present = true;
}

bool present_if_due() {
    if (!d.win || !d.present) return false;
    render();
    if (d.soft)
        soft_present(d.win);
    else
        SDL_RenderPresent(d.ren);
    d.present = false;
    if (d.recording) d.presented.push_back(now_ms());
    return true;
}

void window_event(const SDL_WindowEvent &e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!d.fullscreen && d.win) SDL_GetWindowSize(d.win, &d.win_w, &d.win_h);
        d.present = true;
        soft_forget();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        d.present = true;
        soft_forget();
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!d.fullscreen) d.win_x = e.data1, d.win_y = e.data2;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        d.focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        apply_capture();
        break;
    default:
        break;
    }
}

void toggle_fullscreen() {
    if (d.win && !d.fullscreen) {
        SDL_GetWindowPosition(d.win, &d.win_x, &d.win_y);
        SDL_GetWindowSize(d.win, &d.win_w, &d.win_h);
    }
    d.fullscreen = !d.fullscreen;
    if (d.win) SDL_SetWindowFullscreen(d.win, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    d.present = true;
    soft_forget();
}

SDL_Rect picture_rect() {
    int ow, oh;
    output_size(&ow, &oh);
    int sw = d.text ? kTextW : vw, sh = d.text ? kTextH : vh;
    ScaleLayout l = scale_layout(ow, oh, sw, sh);
    return rect_of(d.scaling == Scaling::Integer ? l.integer : l.picture);
}

void show_text_screen(bool on) {
    d.text = on;
    open_window();
    apply_capture(); // the text screen has no use for the mouse
    request_redraw();
}

bool text_screen_shown() {
    return d.text && d.win;
}

std::vector<uint8_t> read_window(int *w, int *h) {
    *w = *h = 0;
    if (!d.win) return {};
    if (d.soft) {
        std::vector<uint8_t> out = soft_read(d.win, frame(), w, h);
        d.present = true; // the rows drawn here reach the window at the next chance
        return out;
    }
    render();
    int ow, oh;
    SDL_GetRendererOutputSize(d.ren, &ow, &oh);
    // read in the renderer's own layout and narrow here: faster than a conversion
    static std::vector<uint32_t> px;
    px.resize(size_t(ow) * oh);
    if (SDL_RenderReadPixels(d.ren, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), ow * 4) != 0)
        return {};
    std::vector<uint8_t> out(px.size() * 3);
    uint8_t *o = out.data();
    for (uint32_t c : px) {
        o[0] = uint8_t(c >> 16);
        o[1] = uint8_t(c >> 8);
        o[2] = uint8_t(c);
        o += 3;
    }
    // the read-back drew over the back buffer: draw again at the next chance
    d.present = true;
    *w = ow;
    *h = oh;
    return out;
}

std::vector<uint8_t> native_picture(int *w, int *h) {
    *w = *h = 0;
    std::vector<uint8_t> out;
    if (d.text) {
        std::vector<uint32_t> px(size_t(kTextW) * kTextH);
        render_text_screen(px.data(), kTextW);
        out.resize(px.size() * 3);
        for (size_t i = 0; i < px.size(); ++i) {
            out[i * 3] = uint8_t(px[i] >> 16);
            out[i * 3 + 1] = uint8_t(px[i] >> 8);
            out[i * 3 + 2] = uint8_t(px[i]);
        }
        *w = kTextW;
        *h = kTextH;
        return out;
    }
    out.resize(vmem.size() * 3);
    for (size_t i = 0; i < vmem.size(); ++i) {
        uint32_t c = lut[vmem[i]];
        out[i * 3] = uint8_t(c >> 16);
        out[i * 3 + 1] = uint8_t(c >> 8);
        out[i * 3 + 2] = uint8_t(c);
    }
    *w = vw;
    *h = vh;
    return out;
}

} // namespace detail

void set_video_mode(int width, int height) {
    if (width <= 0 || height <= 0) return;
    vw = width;
    vh = height;
    vmem.assign(size_t(width) * height, 0);
    d.text = false;
    detail::open_window();
    apply_capture();
    detail::mouse_mode_changed();
    detail::request_redraw();
}

int video_width() {
    return vw;
}
int video_height() {
    return vh;
}
uint8_t *video_memory() {
    return vmem.empty() ? nullptr : vmem.data();
}
void video_changed() {
    d.refill = d.present = true;
}

void set_dac(int index, uint8_t r, uint8_t g, uint8_t b) {
    if (index < 0 || index > 255) return;
    uint8_t c[3] = {uint8_t(r & 63), uint8_t(g & 63), uint8_t(b & 63)};
    if (std::memcmp(dac[index], c, 3) == 0) return;
    std::memcpy(dac[index], c, 3);
    lut[index] = argb_of(c);
    if (!d.text) d.refill = d.present = true;
}

void get_dac(int index, uint8_t *r, uint8_t *g, uint8_t *b) {
    if (index < 0 || index > 255) index = 0;
    *r = dac[index][0];
    *g = dac[index][1];
    *b = dac[index][2];
}

void set_scaling(Scaling s) {
    d.scaling = s;
    d.present = true;
}

Scaling scaling() {
    return d.scaling;
}

void set_vsync(bool on) {
    d.vsync = on;
    apply_vsync();
}

bool vsync() {
    return d.vsync;
}

void allow_vsync(bool on) {
    d.vsync_allowed = on;
    apply_vsync();
}

void capture_pointer(bool on) {
    d.want_capture = on;
    apply_capture();
}

void set_paused(bool on) {
    if (d.paused == on) return;
    d.paused = on;
    detail::overlay_pause(on);
    if (d.win) SDL_SetWindowTitle(d.win, title());
    apply_capture();
    d.refill = d.present = true;
}

void close_display() {
    if (d.win && d.settings) save_port_settings();
    if (d.captured) SDL_SetRelativeMouseMode(SDL_FALSE);
    d.captured = false;
    destroy_texture();
    if (d.ren) SDL_DestroyRenderer(d.ren);
    detail::soft_forget();
    if (d.win) SDL_DestroyWindow(d.win);
    d.ren = nullptr;
    d.soft = false;
    d.win = nullptr;
    d.text = false;
}

namespace {
// The DAC starts black with opaque entries, like a fresh palette of zeros.
struct LutInit {
    LutInit() {
        for (auto &e : lut) e = 0xFF000000u;
    }
} lut_init;
} // namespace

} // namespace plat
