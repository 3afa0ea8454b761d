// The software path: the picture scaled by the platform's own scaler straight
// into the window's surface, redrawing only the rows that changed.
#include "platform/internal.h"
#include "platform/overlay.h"
#include "platform/scaler.h"

#include <algorithm>
#include <cstring>

namespace plat::detail {
namespace {

// State kept between calls of soft_draw: the surface and plan last used, the source bytes and
// palette as last drawn, and the rows not yet shown. Each frame is compared with it so that only
// changed rows are redrawn.
struct Soft {
    bool valid = false; // the surface shows `shown` through `plan`
    SDL_Surface *surface = nullptr;
    ScalePlan plan;
    Scaling mode = Scaling::Smooth;
    bool pixels = false;        // the source is 32-bit pixels (text screen, overlay)
    std::vector<uint8_t> shown; // the source as last drawn
    // The palette of the last full draw. A different palette forces a full draw, since any pixel
    // may change colour.
    uint32_t lut[256];
    std::vector<uint8_t> changed;
    std::vector<uint32_t> argb;   // the text screen or the overlaid frame
    // Holds the scaler's output when the surface's format is not direct. Changed rows are
    // converted from it into the surface, and soft_read reads pixels back from it.
    std::vector<uint32_t> shadow; // the window, when its own format is another
    // The union of spans drawn since the last soft_present, so several draws before one present
    // are shown together.
    RowSpan pending;              // rows drawn and not yet shown
};

Soft s;

// Formats whose pixels are 0x??RRGGBB: the scaler writes them directly.
bool direct(const SDL_Surface *sf) {
    return sf->format->format == SDL_PIXELFORMAT_RGB888 ||
           sf->format->format == SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

// The next soft_draw then takes the full-draw branch and passes a null changed list, which also
// repaints the borders.
void soft_forget() {
    s.valid = false;
}

// Indexed frames are scaled straight from vmem through the palette. Text screens and overlaid
// frames are first built as 32-bit pixels in argb, so row is a row's length in bytes: w for
// indexed sources, 4w for pixels.
void soft_draw(SDL_Window *win, const Frame &f) {
    SDL_Surface *sf = SDL_GetWindowSurface(win);
    if (!sf) return;
    const bool pixels = f.text || overlay_active();
    const int w = f.text ? kTextW : f.w, h = f.text ? kTextH : f.h;
    if (w <= 0 || h <= 0) return;
    const uint8_t *bytes = f.vmem;
    size_t row = size_t(w);
    if (pixels) {
        s.argb.resize(size_t(w) * h);
        if (f.text) {
            render_text_screen(s.argb.data(), w);
        } else {
            for (size_t i = 0; i < s.argb.size(); ++i) s.argb[i] = f.lut[f.vmem[i]];
        }
        if (overlay_active()) overlay_apply(s.argb.data(), w, h, w);
        bytes = reinterpret_cast<const uint8_t *>(s.argb.data());
        row *= 4;
    }

    // The plan is rebuilt only when the window size, source size or mode differs. A rebuilt plan
    // also fails the check below, so that frame is drawn in full.
    const bool same_plan = s.plan.out_w == sf->w && s.plan.out_h == sf->h && s.plan.src_w == w &&
                           s.plan.src_h == h && s.mode == f.scaling;
    if (!same_plan) {
        s.plan = plan_scale(f.scaling, sf->w, sf->h, w, h);
        s.mode = f.scaling;
    }
    const uint8_t *changed = nullptr;
    // Rows are compared only when nothing but the source bytes can differ: the same plan, surface
    // and kind of source, and for indexed frames the same palette.
    if (s.valid && same_plan && sf == s.surface && s.pixels == pixels &&
        (pixels || std::memcmp(s.lut, f.lut, sizeof s.lut) == 0)) {
        // the same picture but for some rows: find them
        s.changed.assign(h, 0);
        bool any = false;
        // Each differing row is copied into shown as it is found. A frame where only source row 5
        // differs marks changed[5], and the scaler redraws the window rows that sample it.
        for (int y = 0; y < h; ++y) {
            uint8_t *old = s.shown.data() + y * row;
            const uint8_t *now = bytes + y * row;
            if (std::memcmp(old, now, row) == 0) continue;
            std::memcpy(old, now, row);
            s.changed[y] = 1;
            any = true;
        }
        // No row differs, so nothing is drawn and pending is left as it was.
        if (!any) return;
        changed = s.changed.data();
    } else {
        // Full draw: the source bytes, palette, surface and kind of source become the baseline for
        // the next comparison.
        s.shown.assign(bytes, bytes + row * h);
        std::memcpy(s.lut, f.lut, sizeof s.lut);
        s.surface = sf;
        s.pixels = pixels;
    }

    const bool own = direct(sf);
    // If the surface needs locking and the lock fails, the call returns before any pixel is
    // written.
    if (SDL_MUSTLOCK(sf) && SDL_LockSurface(sf) != 0) return;
    uint32_t *dst;
    int pitch;
    if (own) {
        dst = static_cast<uint32_t *>(sf->pixels);
        // The scaler takes its pitch in pixels, hence the byte pitch divided by 4.
        pitch = sf->pitch / 4;
    } else {
        s.shadow.resize(size_t(sf->w) * sf->h);
        dst = s.shadow.data();
        pitch = sf->w;
    }
    RowSpan r = pixels ? scale_pixels(s.plan, s.argb.data(), w, dst, pitch, changed)
                       : scale_indexed(s.plan, f.vmem, w, f.lut, dst, pitch, changed);
    // Only the rows the scaler reports are converted, from the shadow into the surface's format at
    // the same row offset.
    if (!own && r.end > r.first)
        SDL_ConvertPixels(sf->w, r.end - r.first, SDL_PIXELFORMAT_ARGB8888,
                          dst + size_t(r.first) * pitch, pitch * 4, sf->format->format,
                          static_cast<uint8_t *>(sf->pixels) + size_t(r.first) * sf->pitch,
                          sf->pitch);
    if (SDL_MUSTLOCK(sf)) SDL_UnlockSurface(sf);
    s.valid = true;
    // Widens pending to the smallest span covering both. An empty r leaves pending unchanged.
    if (r.end > r.first) {
        if (s.pending.end > s.pending.first) {
            s.pending.first = std::min(s.pending.first, r.first);
            s.pending.end = std::max(s.pending.end, r.end);
        } else {
            s.pending = r;
        }
    }
}

// Updates only the pending rows, across the full window width, and then clears pending. With
// nothing pending it makes no update call.
void soft_present(SDL_Window *win) {
    if (s.pending.end <= s.pending.first) return;
    SDL_Rect r{0, s.pending.first, s.plan.out_w, s.pending.end - s.pending.first};
    SDL_UpdateWindowSurfaceRects(win, &r, 1);
    s.pending = RowSpan{};
}

// Draws the frame first so the surface is current, then reads every pixel back as RGB, from the
// surface for direct formats and from shadow otherwise. An empty vector with zero sizes means
// there is no picture.
std::vector<uint8_t> soft_read(SDL_Window *win, const Frame &f, int *w, int *h) {
    *w = *h = 0;
    soft_draw(win, f);
    SDL_Surface *sf = SDL_GetWindowSurface(win);
    if (!sf || !s.valid || sf != s.surface) return {};
    std::vector<uint8_t> out(size_t(sf->w) * sf->h * 3);
    if (SDL_MUSTLOCK(sf) && SDL_LockSurface(sf) != 0) return {};
    uint8_t *o = out.data();
    for (int y = 0; y < sf->h; ++y) {
        const uint32_t *px =
            direct(sf) ? reinterpret_cast<const uint32_t *>(
                             static_cast<const uint8_t *>(sf->pixels) + size_t(y) * sf->pitch)
                       : s.shadow.data() + size_t(y) * sf->w;
        for (int x = 0; x < sf->w; ++x, o += 3) {
            o[0] = uint8_t(px[x] >> 16);
            o[1] = uint8_t(px[x] >> 8);
            o[2] = uint8_t(px[x]);
        }
    }
    if (SDL_MUSTLOCK(sf)) SDL_UnlockSurface(sf);
    *w = sf->w;
    *h = sf->h;
    return out;
}

} // namespace plat::detail
