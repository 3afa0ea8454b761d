// The platform's own scaler: tables built once per window size, then one pass.
#include "platform/scaler.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Pixel centres sampled as a GPU samples them: window pixel i of n shows source
// pixel floor((i + 0.5) * src / n).
void nearest_taps(ScaleTaps &t, int n, int src) {
    t.a.resize(n);
    t.w.assign(n, 0);
    for (int i = 0; i < n; ++i)
        t.a[i] = std::min(src - 1, int((int64_t(2 * i + 1) * src) / (2 * int64_t(n))));
    t.b = t.a;
}

// A linear filter from the enlargement (mid pixels, each source pixel k of them)
// to n window pixels: window pixel i samples the enlargement at (i + 0.5) * mid / n,
// between the two enlarged pixels whose centres surround it, clamped at the edges.
void linear_taps(ScaleTaps &t, int n, int mid, int k) {
    t.a.resize(n);
    t.b.resize(n);
    t.w.resize(n);
    const int64_t den = 2 * int64_t(n);
    for (int i = 0; i < n; ++i) {
        // the position in enlarged pixel centres, times den
        int64_t num = int64_t(2 * i + 1) * mid - n;
        int64_t i0 = num >= 0 ? num / den : -((-num + den - 1) / den);
        int64_t w = ((num - i0 * den) * 256 + den / 2) / den;
        if (w == 256) ++i0, w = 0;
        int a = int(std::clamp<int64_t>(i0, 0, mid - 1)) / k;
        int b = int(std::clamp<int64_t>(i0 + 1, 0, mid - 1)) / k;
        t.a[i] = a;
        t.b[i] = b;
        t.w[i] = a == b ? 0 : uint16_t(w);
    }
}

// The loops that carry the work are built twice: for the baseline processor
// and for one with 256-bit vectors (and gathers), picked when the program starts.
// Not under the thread sanitizer: the pick runs before its runtime is set up.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOLTAM_NO_CLONES
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZOLTAM_NO_CLONES
#endif
#if defined(__x86_64__) && defined(__has_attribute) && !defined(ZOLTAM_NO_CLONES)
#if __has_attribute(target_clones)
#define ZOLTAM_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef ZOLTAM_VECTOR_CLONES
#define ZOLTAM_VECTOR_CLONES
#endif

// a + (b - a) * w / 256 on each byte, rounded: whole rows of pixels, with one
// weight for all (w) or one for each pixel (ws); the compiler vectorises both.
ZOLTAM_VECTOR_CLONES
void blend_rows(const uint32_t *a, const uint32_t *b, uint32_t w, uint32_t *out, int n) {
    const uint8_t *pa = reinterpret_cast<const uint8_t *>(a);
    const uint8_t *pb = reinterpret_cast<const uint8_t *>(b);
    uint8_t *po = reinterpret_cast<uint8_t *>(out);
    const uint16_t wb = uint16_t(w), wa = uint16_t(256 - w);
    for (int i = 0; i < n * 4; ++i) po[i] = uint8_t((pa[i] * wa + pb[i] * wb + 128) >> 8);
}

ZOLTAM_VECTOR_CLONES
void blend_each(const uint32_t *a, const uint32_t *b, const uint16_t *ws, uint32_t *out, int n) {
    const uint8_t *pa = reinterpret_cast<const uint8_t *>(a);
    const uint8_t *pb = reinterpret_cast<const uint8_t *>(b);
    uint8_t *po = reinterpret_cast<uint8_t *>(out);
    for (int i = 0; i < n * 4; ++i)
        po[i] = uint8_t((pa[i] * uint16_t(256 - ws[i]) + pb[i] * ws[i] + 128) >> 8);
}

ZOLTAM_VECTOR_CLONES
void gather(const uint32_t *px, const int *at, uint32_t *out, int n) {
    for (int x = 0; x < n; ++x) out[x] = px[at[x]];
}

struct Indexed {
    const uint8_t *base;
    int pitch;
    const uint32_t *lut;
    struct Row {
        const uint8_t *p;
        const uint32_t *lut;
        uint32_t operator[](int x) const { return lut[p[x]]; }
    };
    Row row(int y) const { return Row{base + size_t(y) * pitch, lut}; }
};

struct Pixels {
    const uint32_t *base;
    int pitch;
    const uint32_t *row(int y) const { return base + size_t(y) * pitch; }
};

ZOLTAM_VECTOR_CLONES
void to_pixels(const Indexed::Row &r, uint32_t *out, int n) {
    for (int x = 0; x < n; ++x) out[x] = r.lut[r.p[x]];
}

void to_pixels(const uint32_t *r, uint32_t *out, int n) {
    std::memcpy(out, r, size_t(n) * 4);
}

template <class Row> void nearest_row(const ScalePlan &p, const Row &r, uint32_t *out) {
    const int n = p.area.w; // a local: the stores below could alias p
    if (n == p.src_w) {     // one to one, the common case of the time demo
        to_pixels(r, out, n);
        return;
    }
    const int *col = p.cols.a.data();
    for (int x = 0; x < n; ++x) out[x] = r[col[x]];
}

// The row's pixels first, then for each window pixel its two neighbours of that
// short row (a padding pixel at its end for the last column's empty second),
// then the two blended.
template <class Row> void filter_row(ScalePlan &p, const Row &r, uint32_t *out) {
    const int n = p.area.w, sw = p.src_w; // locals: the stores below could alias p
    p.pixels.resize(size_t(sw) + 1 + 2 * size_t(n));
    uint32_t *px = p.pixels.data(), *left = px + sw + 1, *right = left + n;
    to_pixels(r, px, sw);
    px[sw] = px[sw - 1];
    gather(px, p.cols.a.data(), left, n);
    gather(px + 1, p.cols.a.data(), right, n);
    blend_each(left, right, p.col_bytes.data(), out, n);
}

// Source row y filtered across, from the two kept unless it is there already;
// the slot of row `keep` stays.
template <class Src> const uint32_t *filtered(ScalePlan &p, const Src &src, int y, int keep) {
    for (int s = 0; s < 2; ++s)
        if (p.line_of[s] == y) return p.line[s].data();
    int s = p.line_of[0] == keep ? 1 : 0;
    p.line[s].resize(p.area.w);
    filter_row(p, src.row(y), p.line[s].data());
    p.line_of[s] = y;
    return p.line[s].data();
}

void black_borders(const ScalePlan &p, uint32_t *dst, int pitch) {
    const Area &a = p.area;
    for (int y = 0; y < p.out_h; ++y) {
        uint32_t *o = dst + size_t(y) * pitch;
        if (y < a.y || y >= a.y + a.h) {
            std::fill(o, o + p.out_w, 0xFF000000u);
        } else {
            std::fill(o, o + a.x, 0xFF000000u);
            std::fill(o + a.x + a.w, o + p.out_w, 0xFF000000u);
        }
    }
}

template <class Src>
RowSpan draw(ScalePlan &p, const Src &src, uint32_t *dst, int pitch, const uint8_t *changed) {
    RowSpan span;
    if (p.area.w <= 0 || p.area.h <= 0 || p.src_w <= 0 || p.src_h <= 0) return span;
    if (!changed) {
        black_borders(p, dst, pitch);
        span = RowSpan{0, p.out_h};
    }
    p.line_of[0] = p.line_of[1] = -1; // the source is new
    const int *ra = p.rows.a.data(), *rb = p.rows.b.data();
    const uint16_t *rw = p.rows.w.data();
    const size_t bytes = size_t(p.area.w) * 4;
    int last = -2; // the window row drawn last
    for (int y = 0; y < p.area.h; ++y) {
        if (changed && !changed[ra[y]] && !(rw[y] && changed[rb[y]])) continue;
        uint32_t *o = dst + size_t(p.area.y + y) * pitch + p.area.x;
        if (last == y - 1 && ra[y] == ra[y - 1] && rb[y] == rb[y - 1] && rw[y] == rw[y - 1]) {
            std::memcpy(o, o - pitch, bytes); // a repeated row of the enlargement
        } else if (!p.filtered) {
            nearest_row(p, src.row(ra[y]), o);
        } else if (rw[y] == 0) {
            std::memcpy(o, filtered(p, src, ra[y], -1), bytes);
        } else {
            const uint32_t *a = filtered(p, src, ra[y], -1);
            const uint32_t *b = filtered(p, src, rb[y], ra[y]);
            blend_rows(a, b, rw[y], o, p.area.w);
        }
        if (span.first == span.end) span.first = p.area.y + y;
        span.end = std::max(span.end, p.area.y + y + 1);
        last = y;
    }
    return span;
}

} // namespace

ScalePlan plan_scale(Scaling mode, int out_w, int out_h, int src_w, int src_h) {
    ScalePlan p;
    p.out_w = out_w, p.out_h = out_h, p.src_w = src_w, p.src_h = src_h;
    if (out_w <= 0 || out_h <= 0 || src_w <= 0 || src_h <= 0) return p;
    ScaleLayout l = scale_layout(out_w, out_h, src_w, src_h);
    p.area = mode == Scaling::Integer ? l.integer : l.picture;
    p.filtered = mode == Scaling::Smooth && l.integer.w != l.picture.w;
    if (p.filtered) {
        linear_taps(p.cols, p.area.w, l.integer.w, l.kx);
        linear_taps(p.rows, p.area.h, l.integer.h, l.ky);
        p.col_bytes.resize(size_t(p.area.w) * 4);
        for (size_t i = 0; i < p.col_bytes.size(); ++i) p.col_bytes[i] = p.cols.w[i / 4];
    } else {
        nearest_taps(p.cols, p.area.w, src_w);
        nearest_taps(p.rows, p.area.h, src_h);
    }
    return p;
}

RowSpan scale_indexed(ScalePlan &p, const uint8_t *src, int src_pitch, const uint32_t lut[256],
                      uint32_t *dst, int dst_pitch, const uint8_t *changed) {
    return draw(p, Indexed{src, src_pitch, lut}, dst, dst_pitch, changed);
}

RowSpan scale_pixels(ScalePlan &p, const uint32_t *src, int src_pitch, uint32_t *dst, int dst_pitch,
                     const uint8_t *changed) {
    return draw(p, Pixels{src, src_pitch}, dst, dst_pitch, changed);
}

} // namespace plat
