// The picture in windows of many sizes: its 4:3 area, the whole factors of the
// smooth mode's first step and the integer mode's borders; and the smooth mode
// read back from the window at 1920x1080.
#include "platform/platform.h"
#include "platform/scaling.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>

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
