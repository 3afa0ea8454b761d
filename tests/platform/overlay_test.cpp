// The pause picture and the demo label, read back from the window as shown.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// A capture of the window as RGB, 3 bytes a pixel, w by h, with r the picture area inside it.
struct Shown {
    std::vector<uint8_t> pic;
    int w = 0, h = 0;
    SDL_Rect r{};
    // a point of the picture area, in fractions of it
    const uint8_t *at(double fx, double fy) const {
        // A fraction maps to a window pixel: with r.x 100 and r.w 800, fx 0.1 gives x 180; a
        // fraction of 1.0 would land just past the area.
        int x = r.x + int(fx * r.w), y = r.y + int(fy * r.h);
        return &pic[(size_t(y) * w + x) * 3];
    }
    // bounding box of the white pixels, in fractions of the picture area
    bool white_box(double *x0, double *y0, double *x1, double *y1) const {
        // The starting values lie outside any real pixel, so the first white pixel replaces them;
        // a maxx still below 0 means none was found.
        int minx = w, miny = h, maxx = -1, maxy = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t *p = &pic[(size_t(y) * w + x) * 3];
                if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                    minx = std::min(minx, x), maxx = std::max(maxx, x);
                    miny = std::min(miny, y), maxy = std::max(maxy, y);
                }
            }
        if (maxx < 0) return false;
        *x0 = double(minx - r.x) / r.w, *x1 = double(maxx - r.x) / r.w;
        *y0 = double(miny - r.y) / r.h, *y1 = double(maxy - r.y) / r.h;
        return true;
    }
};

Shown shown() {
    // The pump comes first so that a pause or label change reaches the window before it is read
    // back.
    plat::pump();
    Shown s;
    s.pic = plat::test::window_rgb(&s.w, &s.h);
    s.r = plat::detail::picture_rect();
    return s;
}

bool rgb_is(const uint8_t *p, uint8_t r, uint8_t g, uint8_t b) {
    return p[0] == r && p[1] == g && p[2] == b;
}

struct Case {
    int w, h;
    plat::Scaling scaling;
    plat::Renderer renderer;
};

// Both display modes, every scaling, on both rendering paths.
std::vector<Case> cases() {
    // 2 rendering paths times 2 video modes times 3 scalings: 12 cases.
    std::vector<Case> v;
    for (plat::Renderer r : {plat::Renderer::Gpu, plat::Renderer::Software})
        for (auto [w, h] : {std::pair{320, 200}, std::pair{640, 480}})
            for (plat::Scaling m :
                 {plat::Scaling::Smooth, plat::Scaling::Integer, plat::Scaling::Nearest})
                v.push_back({w, h, m, r});
    return v;
}

class Overlay : public ::testing::TestWithParam<Case> {
  protected:
    // A 1024x768 window is forced with the case's scaling and renderer, and the pump applies it
    // before the path is checked. Palette entry 5 is set to full 6-bit red and every video byte to
    // 5, so an undimmed picture is 255, 0, 0 everywhere.
    void SetUp() override {
        const Case &c = GetParam();
        plat::set_video_mode(c.w, c.h);
        plat::PortSettings s;
        s.w = 1024, s.h = 768, s.scaling = c.scaling, s.renderer = c.renderer;
        plat::detail::use_port_settings(s);
        plat::pump();
        ASSERT_EQ(plat::detail::software_path(), c.renderer == plat::Renderer::Software);
        plat::set_dac(5, 63, 0, 0);
        std::memset(plat::video_memory(), 5, size_t(c.w) * c.h);
        plat::video_changed();
    }
    // Clears the pause and the label and drops the forced settings, so the next case starts from
    // neither.
    void TearDown() override {
        plat::set_paused(false);
        plat::show_demo_label(false);
        plat::detail::forget_port_settings();
    }
};

// The window's picture drops to 63, while frame_rgb, the frame itself, keeps full red at every
// pixel. Unpausing brings back 255 and no white.
TEST_P(Overlay, PauseDimsThePictureShownAndLabelsItButLeavesTheFrame) {
    plat::set_paused(true);
    Shown s = shown();
    EXPECT_TRUE(rgb_is(s.at(0.1, 0.1), 63, 0, 0)); // a quarter of the light
    EXPECT_TRUE(rgb_is(s.at(0.9, 0.9), 63, 0, 0));
    double x0, y0, x1, y1;
    ASSERT_TRUE(s.white_box(&x0, &y0, &x1, &y1));
    // "PAUSA" in the middle, wide enough to read
    EXPECT_NEAR((x0 + x1) / 2, 0.5, 0.02);
    EXPECT_NEAR((y0 + y1) / 2, 0.5, 0.03);
    EXPECT_GT(x1 - x0, 0.2);
    EXPECT_LT(x1 - x0, 0.5);
    EXPECT_STREQ(plat::test::window_title(), "ZOLTAMIRES - PAUSA");

    int fw, fh;
    auto frame = plat::test::frame_rgb(&fw, &fh);
    for (size_t i = 0; i < frame.size(); i += 3) ASSERT_TRUE(rgb_is(&frame[i], 255, 0, 0)) << i;

    plat::set_paused(false);
    s = shown();
    EXPECT_TRUE(rgb_is(s.at(0.5, 0.5), 255, 0, 0));
    EXPECT_FALSE(s.white_box(&x0, &y0, &x1, &y1));
}

TEST_P(Overlay, DemoLabelIsSmallAtTheTopAndDimsNothing) {
    plat::show_demo_label(true);
    Shown s = shown();
    // A point at the left edge, mid-height, keeps full red: the label dims nothing.
    EXPECT_TRUE(rgb_is(s.at(0.1, 0.5), 255, 0, 0));
    double x0, y0, x1, y1;
    ASSERT_TRUE(s.white_box(&x0, &y0, &x1, &y1));
    EXPECT_NEAR((x0 + x1) / 2, 0.5, 0.02);
    // The lowest white pixel lies in the top tenth of the picture.
    EXPECT_LT(y1, 0.1);
    EXPECT_LT(x1 - x0, 0.2);
}

// One instance of each test for each of the 12 cases.
INSTANTIATE_TEST_SUITE_P(ModesScalingsAndPaths, Overlay, ::testing::ValuesIn(cases()));

} // namespace
