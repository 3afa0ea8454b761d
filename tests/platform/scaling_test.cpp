// The picture in windows of many sizes: its 4:3 area, the whole factors of the
// smooth mode's first step and the integer mode's borders; and the smooth mode
// read back from the window at 1920x1080; the platform's own scaler against a
// plain reference.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/scaler.h"
#include "platform/scaling.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

using plat::Area;

TEST(Scaling, LayoutOverWindowSizes) {
    struct Case {
        int ow, oh, sw, sh;
        Area picture;
        int kx, ky;
        Area integer;
    } cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}, 1, 1, {0, 0, 640, 480}},
        {800, 600, 640, 480, {0, 0, 800, 600}, 1, 1, {80, 60, 640, 480}},
        {1366, 768, 640, 480, {171, 0, 1024, 768}, 1, 1, {363, 144, 640, 480}},
        {1920, 1080, 640, 480, {240, 0, 1440, 1080}, 2, 2, {320, 60, 1280, 960}},
        {2560, 1440, 640, 480, {320, 0, 1920, 1440}, 3, 3, {320, 0, 1920, 1440}},
        {3840, 2160, 640, 480, {480, 0, 2880, 2160}, 4, 4, {640, 120, 2560, 1920}},
        {1920, 1080, 320, 200, {240, 0, 1440, 1080}, 4, 5, {320, 40, 1280, 1000}},
        {640, 480, 320, 200, {0, 0, 640, 480}, 2, 2, {0, 40, 640, 400}},
        {1920, 1080, 640, 400, {240, 0, 1440, 1080}, 2, 2, {320, 140, 1280, 800}},
        // narrow and tall windows: the picture spans the width, centred in height
        {500, 1000, 640, 480, {0, 312, 500, 375}, 1, 1, {0, 312, 500, 375}}, // shrunk
        {1000, 2000, 320, 200, {0, 625, 1000, 750}, 3, 3, {20, 700, 960, 600}},
        {2000, 600, 640, 480, {600, 0, 800, 600}, 1, 1, {680, 60, 640, 480}},
    };
    for (const Case &c : cases) {
        plat::ScaleLayout l = plat::scale_layout(c.ow, c.oh, c.sw, c.sh);
        SCOPED_TRACE(testing::Message() << c.ow << "x" << c.oh << " of " << c.sw << "x" << c.sh);
        EXPECT_EQ(l.picture, c.picture);
        EXPECT_EQ(l.kx, c.kx);
        EXPECT_EQ(l.ky, c.ky);
        EXPECT_EQ(l.integer, c.integer);
    }
}

// The scaler's tables over many window sizes: nearest and integer take every
// source pixel the same number of times give or take one (integer exactly k),
// in order; smooth taps neighbours only, with weights that give every source
// pixel the same share of the window, give or take the fifth of a window pixel
// that sampling a linear filter at pixel centres leaves.
TEST(Scaling, ScalerTablesOverWindowSizes) {
    const int fuentes[][2] = {{640, 480}, {320, 200}, {640, 400}};
    for (auto &f : fuentes) {
        for (int ow = 320; ow <= 3840; ow += 97) {
            for (int oh : {240, 480, 599, 768, 1080, 1440, 2160}) {
                for (plat::Scaling m :
                     {plat::Scaling::Smooth, plat::Scaling::Integer, plat::Scaling::Nearest}) {
                    SCOPED_TRACE(testing::Message() << ow << "x" << oh << " of " << f[0] << "x"
                                                    << f[1] << " mode " << int(m));
                    plat::ScaleLayout l = plat::scale_layout(ow, oh, f[0], f[1]);
                    plat::ScalePlan p = plat::plan_scale(m, ow, oh, f[0], f[1]);
                    ASSERT_EQ(p.area, m == plat::Scaling::Integer ? l.integer : l.picture);
                    const plat::ScaleTaps *taps[2] = {&p.cols, &p.rows};
                    for (int eje = 0; eje < 2; ++eje) {
                        const plat::ScaleTaps &t = *taps[eje];
                        int n = eje ? p.area.h : p.area.w, src = f[eje];
                        ASSERT_EQ(int(t.a.size()), n);
                        std::vector<double> parte(src, 0.0);
                        for (int i = 0; i < n; ++i) {
                            ASSERT_TRUE(t.a[i] >= 0 && t.b[i] < src && t.b[i] - t.a[i] <= 1);
                            if (i) {
                                ASSERT_GE(t.a[i], t.a[i - 1]);
                            }
                            ASSERT_LE(t.w[i], 255);
                            parte[t.a[i]] += 1 - t.w[i] / 256.0;
                            parte[t.b[i]] += t.w[i] / 256.0;
                        }
                        double media = double(n) / src;
                        for (int x = 1; x + 1 < src; ++x) { // the edges are clamped
                            if (p.filtered) {
                                ASSERT_NEAR(parte[x], media, 0.2) << "pixel " << x;
                            } else if (n >= src) {
                                ASSERT_LE(std::abs(parte[x] - media), 1.0) << "pixel " << x;
                            }
                            if (m == plat::Scaling::Integer && n == src * (eje ? l.ky : l.kx)) {
                                ASSERT_EQ(parte[x], eje ? l.ky : l.kx);
                            }
                        }
                    }
                }
            }
        }
    }
    // 640 columns in 1440: first doubled (1280), then filtered; the third window
    // column lies between enlarged pixels 1 and 2, 185/256 of the way
    plat::ScalePlan p = plat::plan_scale(plat::Scaling::Smooth, 1920, 1080, 640, 480);
    EXPECT_TRUE(p.filtered);
    EXPECT_EQ(p.cols.a[2], 0);
    EXPECT_EQ(p.cols.b[2], 1);
    EXPECT_EQ(p.cols.w[2], 185);
    EXPECT_EQ(p.cols.w[1], 0);
    // nearest at 2.25: 0 0 1 1 2
    p = plat::plan_scale(plat::Scaling::Nearest, 1920, 1080, 640, 480);
    EXPECT_EQ(p.cols.a[1], 0);
    EXPECT_EQ(p.cols.a[2], 1);
    EXPECT_EQ(p.cols.a[4], 2);
}

uint32_t canal(uint32_t c, int k) {
    return (c >> (8 * k)) & 0xFF;
}

// The picture each mode should give, computed plainly: the whole-factor
// enlargement built pixel by pixel, then sampled at each window pixel's centre
// (nearest, or bilinear), in doubles.
std::vector<uint32_t> referencia(plat::Scaling m, int ow, int oh, int sw, int sh,
                                 const std::vector<uint8_t> &src, const uint32_t lut[256]) {
    plat::ScaleLayout l = plat::scale_layout(ow, oh, sw, sh);
    std::vector<uint32_t> out(size_t(ow) * oh, 0xFF000000u);
    bool filtro = m == plat::Scaling::Smooth && l.integer.w != l.picture.w;
    plat::Area a = m == plat::Scaling::Integer ? l.integer : l.picture;
    int mw = filtro ? l.integer.w : sw, mh = filtro ? l.integer.h : sh;
    int kx = filtro ? l.kx : 1, ky = filtro ? l.ky : 1;
    auto mid = [&](int x, int y) {
        x = std::clamp(x, 0, mw - 1);
        y = std::clamp(y, 0, mh - 1);
        return lut[src[size_t(y / ky) * sw + x / kx]];
    };
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            double u = (x + 0.5) * mw / a.w, v = (y + 0.5) * mh / a.h;
            uint32_t c;
            if (!filtro) {
                c = mid(int(u), int(v));
            } else {
                int x0 = int(std::floor(u - 0.5)), y0 = int(std::floor(v - 0.5));
                // weights in 1/256, as a GPU's texture filter has them
                double fx = std::round((u - 0.5 - x0) * 256) / 256;
                double fy = std::round((v - 0.5 - y0) * 256) / 256;
                c = 0;
                for (int k = 0; k < 4; ++k) {
                    double arriba =
                        canal(mid(x0, y0), k) * (1 - fx) + canal(mid(x0 + 1, y0), k) * fx;
                    double abajo =
                        canal(mid(x0, y0 + 1), k) * (1 - fx) + canal(mid(x0 + 1, y0 + 1), k) * fx;
                    c |= uint32_t(std::lround(arriba * (1 - fy) + abajo * fy)) << (8 * k);
                }
            }
            out[size_t(a.y + y) * ow + a.x + x] = c;
        }
    }
    return out;
}

// Largest difference of one channel between two pictures.
int diferencia(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    int peor = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 4; ++k)
            peor = std::max(peor, std::abs(int(canal(a[i], k)) - int(canal(b[i], k))));
    return peor;
}

// Random pictures through every mode at several sizes: nearest and integer exact,
// smooth within one level a channel. Then a few rows changed and drawn alone give
// the same window as a whole new draw.
TEST(Scaling, ScalerMatchesAPlainReference) {
    std::mt19937 rng(26);
    const int casos[][4] = {{1440, 1080, 640, 480}, {1920, 1080, 640, 480}, {1000, 700, 640, 400},
                            {1920, 1080, 320, 200}, {640, 480, 640, 480},   {500, 1000, 640, 480},
                            {2560, 1440, 320, 200}};
    for (auto &c : casos) {
        int ow = c[0], oh = c[1], sw = c[2], sh = c[3];
        std::vector<uint8_t> src(size_t(sw) * sh);
        uint32_t lut[256];
        for (auto &e : lut) e = 0xFF000000u | (rng() & 0xFFFFFFu);
        // runs of one colour as in the game's pictures, and single pixels
        for (size_t i = 0; i < src.size(); ++i) src[i] = rng() % 4 ? src[i ? i - 1 : 0] : rng();
        for (plat::Scaling m :
             {plat::Scaling::Smooth, plat::Scaling::Integer, plat::Scaling::Nearest}) {
            SCOPED_TRACE(testing::Message()
                         << ow << "x" << oh << " of " << sw << "x" << sh << " mode " << int(m));
            plat::ScalePlan p = plat::plan_scale(m, ow, oh, sw, sh);
            std::vector<uint32_t> win(size_t(ow) * oh, 0x12345678u);
            plat::RowSpan s = plat::scale_indexed(p, src.data(), sw, lut, win.data(), ow, nullptr);
            EXPECT_EQ(s.first, 0);
            EXPECT_EQ(s.end, oh);
            EXPECT_LE(diferencia(win, referencia(m, ow, oh, sw, sh, src, lut)),
                      m == plat::Scaling::Smooth ? 1 : 0);

            std::vector<uint8_t> cambiadas(sh, 0);
            for (int y : {sh / 3, sh / 3 + 1, sh - 1}) {
                cambiadas[y] = 1;
                for (int x = 0; x < sw; ++x) src[size_t(y) * sw + x] = rng();
            }
            s = plat::scale_indexed(p, src.data(), sw, lut, win.data(), ow, cambiadas.data());
            std::vector<uint32_t> nueva(win.size());
            plat::scale_indexed(p, src.data(), sw, lut, nueva.data(), ow, nullptr);
            EXPECT_TRUE(win == nueva);
            EXPECT_GT(s.first, 0);
            EXPECT_LT(s.first, oh / 2);
            EXPECT_LE(s.end, oh);
        }
    }
}

// One frame through both paths, the screenshot's picture read back: the
// software path forced gives the GPU path's window in every mode, within one
// level a channel in smooth (nearest: see the ties below). Without a graphics card (no display:
// SDL's software renderer, whose filters are its own) the plain reference stands in for it. Then
// the software path, drawing only the rows that change, keeps showing a frame that changes.
TEST(Scaling, SoftwarePathShowsWhatTheGpuPathShows) {
    std::mt19937 rng(7);
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        uint8_t c[3] = {uint8_t(rng() & 63), uint8_t(rng() & 63), uint8_t(rng() & 63)};
        plat::set_dac(i, c[0], c[1], c[2]);
        lut[i] = 0xFF000000u;
        for (int k = 0; k < 3; ++k) lut[i] |= uint32_t(c[k] << 2 | c[k] >> 4) << (16 - 8 * k);
    }
    uint8_t *v = nullptr;
    const int modos[][2] = {{320, 200}, {640, 480}}; // 640x480 stays for the end
    const int ventanas[][2] = {{1440, 1080}, {1920, 1080}, {1000, 750}, {640, 480}};
    for (auto &md : modos) {
        const int sw = md[0], sh = md[1];
        plat::set_video_mode(sw, sh);
        v = plat::video_memory();
        for (int i = 0; i < sw * sh; ++i) v[i] = rng() % 3 ? v[i ? i - 1 : 0] : uint8_t(rng());
        plat::video_changed();
        const std::vector<uint8_t> src(v, v + sw * sh);
        for (auto &vt : ventanas) {
            for (plat::Scaling m :
                 {plat::Scaling::Smooth, plat::Scaling::Integer, plat::Scaling::Nearest}) {
                SCOPED_TRACE(testing::Message() << vt[0] << "x" << vt[1] << " of " << sw << "x"
                                                << sh << " mode " << int(m));
                std::vector<uint8_t> fotos[2];
                const plat::Renderer caminos[2] = {plat::Renderer::Gpu, plat::Renderer::Software};
                bool gpu = false;
                for (int c = 0; c < 2; ++c) {
                    plat::PortSettings s;
                    s.w = vt[0], s.h = vt[1], s.scaling = m, s.renderer = caminos[c];
                    plat::detail::use_port_settings(s);
                    plat::pump();
                    ASSERT_EQ(plat::detail::software_path(), c == 1);
                    SDL_RendererInfo info;
                    SDL_Renderer *r = SDL_GetRenderer(plat::detail::window());
                    if (c == 0)
                        gpu = r && SDL_GetRendererInfo(r, &info) == 0 &&
                              std::strcmp(info.name, "software") != 0;
                    int w, h;
                    fotos[c] = plat::test::window_rgb(&w, &h);
                    ASSERT_EQ(w, vt[0]);
                    ASSERT_EQ(h, vt[1]);
                }
                if (!gpu) {
                    std::vector<uint32_t> ref = referencia(m, vt[0], vt[1], sw, sh, src, lut);
                    for (size_t i = 0; i < ref.size(); ++i)
                        for (int k = 0; k < 3; ++k)
                            fotos[0][i * 3 + k] = uint8_t(canal(ref[i], 2 - k));
                }
                // A window pixel whose centre falls exactly between two source pixels
                // in nearest sampling goes either way on a GPU, as its floating point
                // rounds: those columns and rows are left out.
                plat::ScalePlan p = plat::plan_scale(m, vt[0], vt[1], sw, sh);
                auto empate = [&](int i, int a0, int n, int sn) {
                    return gpu && !p.filtered && i >= a0 && i < a0 + n &&
                           (int64_t(2 * (i - a0) + 1) * sn) % (2 * n) == 0;
                };
                int peor = 0;
                for (int y = 0; y < vt[1]; ++y) {
                    if (empate(y, p.area.y, p.area.h, sh)) continue;
                    for (int x = 0; x < vt[0]; ++x) {
                        if (empate(x, p.area.x, p.area.w, sw)) continue;
                        for (size_t i = (size_t(y) * vt[0] + x) * 3, k = 0; k < 3; ++k)
                            peor = std::max(peor,
                                            std::abs(int(fotos[0][i + k]) - int(fotos[1][i + k])));
                    }
                }
                EXPECT_LE(peor, m == plat::Scaling::Smooth ? 1 : 0);
            }
        }
    }
    // a band of rows changes, then the palette: each shows at once
    for (int paso = 0; paso < 2; ++paso) {
        int w, h;
        std::vector<uint8_t> antes = plat::test::window_rgb(&w, &h);
        if (paso == 0) {
            std::memset(v + 100 * 640, 1, 640 * 10);
            plat::video_changed();
        } else {
            plat::set_dac(1, 63, 0, 0);
        }
        plat::pump();
        std::vector<uint8_t> despues = plat::test::window_rgb(&w, &h);
        ASSERT_NE(antes, despues);
        // the last window was 640x480: one to one
        const uint8_t *centro = &despues[(size_t(105) * w + 320) * 3];
        uint8_t r, g, b;
        plat::get_dac(1, &r, &g, &b);
        EXPECT_EQ(centro[0], uint8_t(r << 2 | r >> 4));
        EXPECT_EQ(centro[1], uint8_t(g << 2 | g >> 4));
    }
    plat::PortSettings defecto;
    plat::detail::use_port_settings(defecto);
    plat::detail::forget_port_settings();
    plat::close_display();
}

// Width in window pixels that one white source column covers on a black row:
// the sum of the row's brightness.
double cobertura(int columna) {
    std::memset(plat::video_memory(), 0, 640 * 480);
    for (int y = 0; y < 480; ++y) plat::video_memory()[y * 640 + columna] = 1;
    plat::video_changed();
    int w, h;
    std::vector<uint8_t> rgb = plat::test::window_rgb(&w, &h);
    double suma = 0;
    for (int x = 0; x < w; ++x) suma += rgb[(size_t(h / 2) * w + x) * 3] / 255.0;
    return suma;
}

TEST(Scaling, SmoothGivesEveryColumnTheSameWidthAt1920x1080) {
    plat::set_video_mode(640, 480);
    plat::set_dac(0, 0, 0, 0);
    plat::set_dac(1, 63, 63, 63);
    plat::test::resize_window(1920, 1080);
    int w, h;
    plat::test::window_rgb(&w, &h);
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);

    double menor[3] = {1e9, 1e9, 1e9}, mayor[3] = {0, 0, 0};
    const plat::Scaling modos[3] = {plat::Scaling::Smooth, plat::Scaling::Integer,
                                    plat::Scaling::Nearest};
    for (int m = 0; m < 3; ++m) {
        plat::set_scaling(modos[m]);
        for (int i = 0; i < 4; ++i) cobertura(99); // the renderer settles after the resize
        for (int c = 100; c < 140; ++c) {
            double v = cobertura(c);
            menor[m] = std::min(menor[m], v);
            mayor[m] = std::max(mayor[m], v);
        }
    }
    plat::set_scaling(plat::Scaling::Smooth);
    plat::close_display();
    // 1440 / 640 = 2.25 window pixels a column
    EXPECT_NEAR(menor[0], 2.25, 0.06);
    EXPECT_NEAR(mayor[0], 2.25, 0.06);
    EXPECT_EQ(menor[1], 2); // integer: exactly two each
    EXPECT_EQ(mayor[1], 2);
    EXPECT_EQ(menor[2], 2); // nearest: two or three
    EXPECT_EQ(mayor[2], 3);
}

} // namespace
