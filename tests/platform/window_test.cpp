// The emulated VGA as the window shows it.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb &) const = default;
};

// pic holds rows of w pixels, 3 bytes each in R, G, B order.
Rgb at(const std::vector<uint8_t> &pic, int w, int x, int y) {
    const uint8_t *p = &pic[(size_t(y) * w + x) * 3];
    return {p[0], p[1], p[2]};
}

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255};

struct Window : ::testing::Test {
    // Each test starts in 320x200 inside a 4:3 window of 640x480 with all 256 DAC entries black,
    // so only the entries a test sets show colour; pump lets the resize take effect.
    void SetUp() override {
        plat::set_video_mode(320, 200);
        SDL_SetWindowSize(plat::detail::window(), 640, 480);
        for (int i = 0; i < 256; ++i) plat::set_dac(i, 0, 0, 0);
        plat::pump();
    }
};

TEST_F(Window, ModeSetClearsVideoMemory) {
    // Fills the old buffer with a non-zero value so the check below proves the mode change zeroed
    // all 640 * 480 bytes.
    std::memset(plat::video_memory(), 9, 320 * 200);
    plat::set_video_mode(640, 480);
    EXPECT_EQ(plat::video_width(), 640);
    EXPECT_EQ(plat::video_height(), 480);
    for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(plat::video_memory()[i], 0) << i;
}

TEST_F(Window, DacChangeShowsWithoutNewPresentation) {
    std::memset(plat::video_memory(), 5, 320 * 200);
    plat::video_changed();
    plat::pump();
    // video_changed is not called again: the next pump must rebuild the picture from the DAC by
    // itself.
    plat::set_dac(5, 63, 0, 0); // a fade touches only the DAC
    plat::pump();
    int w, h;
    auto pic = plat::test::window_rgb(&w, &h);
    ASSERT_EQ(w, 640);
    EXPECT_EQ(at(pic, w, 320, 240), kRed);
    uint8_t r, g, b;
    plat::get_dac(5, &r, &g, &b);
    // get_dac returns the stored 6-bit value, not the widened 8-bit one.
    EXPECT_EQ(r, 63);
}

// 320x200 fills a 4:3 window from edge to edge; a wider window gets black bars.
TEST_F(Window, LowResolutionIsStretchedToFourByThreeAndLetterboxed) {
    plat::set_dac(1, 63, 0, 0);
    plat::set_dac(2, 0, 0, 63);
    uint8_t *v = plat::video_memory();
    v[0] = 1;               // top-left pixel
    v[199 * 320 + 319] = 2; // bottom-right pixel
    plat::video_changed();
    int w, h;
    auto pic = plat::test::window_rgb(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(at(pic, w, 0, 0), kRed);
    // 640 / 320 = 2 and 480 / 200 = 2.4; window pixel (2, 0) falls in source column 1 and (0, 3)
    // in source row 1 (3 / 2.4 = 1.25), so both are black.
    EXPECT_EQ(at(pic, w, 1, 1), kRed); // each pixel is 2 wide and 2.4 high
    EXPECT_EQ(at(pic, w, 2, 0), kBlack);
    EXPECT_EQ(at(pic, w, 0, 3), kBlack);
    EXPECT_EQ(at(pic, w, 639, 479), kBlue);
    EXPECT_EQ(at(pic, w, 638, 478), kBlue);

    // At 800x480 the 4:3 picture is 640 wide and centred, leaving (800 - 640) / 2 = 80 black
    // columns on each side, so the picture spans columns 80-719.
    SDL_SetWindowSize(plat::detail::window(), 800, 480);
    plat::pump();
    pic = plat::test::window_rgb(&w, &h);
    ASSERT_EQ(w, 800);
    EXPECT_EQ(at(pic, w, 79, 0), kBlack); // bar
    EXPECT_EQ(at(pic, w, 80, 0), kRed);
    EXPECT_EQ(at(pic, w, 719, 479), kBlue);
    EXPECT_EQ(at(pic, w, 720, 479), kBlack);
}

TEST_F(Window, FrameIsVideoMemoryThroughTheDac) {
    plat::set_dac(7, 63, 32, 1);
    plat::video_memory()[5] = 7;
    int w, h;
    // frame_rgb gives the picture at video size (320x200), unlike window_rgb, which gives it at
    // window size.
    auto pic = plat::test::frame_rgb(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    // Each 6-bit component v becomes (v << 2) | (v >> 4): 63 gives 255, 32 gives 130, 1 gives 4.
    EXPECT_EQ(at(pic, w, 5, 0), (Rgb{255, 130, 4})); // 6-bit components widened
    EXPECT_EQ(at(pic, w, 4, 0), kBlack);
}

TEST_F(Window, CloseDisplayThenNewModeReopens) {
    // With the window closed, window_rgb returns an empty picture, and the next mode set creates
    // the window again.
    plat::close_display();
    EXPECT_EQ(plat::detail::window(), nullptr);
    int w, h;
    EXPECT_TRUE(plat::test::window_rgb(&w, &h).empty());
    plat::set_video_mode(320, 200);
    EXPECT_NE(plat::detail::window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(plat::detail::window()), "ZOLTAMIRES");
}

} // namespace

namespace {

// Run in a fresh process: SDL must not have started in this one.
void abre_sin_pantalla(const char *display, const char *salida) {
    // Clears every variable SDL could use to find a display, so the only display left is the one
    // the case gives, if any.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    if (display)
        setenv("DISPLAY", display, 1);
    else
        unsetenv("DISPLAY");
    // stdout goes to a file because the child's output is lost with its process; the parent reads
    // the message from the file afterwards.
    std::freopen(salida, "w", stdout);
    plat::set_video_mode(320, 200);
    std::exit(0); // a window opened somewhere: the failure the test looks for
}

TEST(WindowDeathTest, NoDisplaySaysSoAndEndsWithOne) {
    // In this style the death test re-runs the test binary, so the child starts without the SDL
    // state that earlier tests left in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string salida = ::testing::TempDir() + "sin_pantalla.txt";
    struct Caso {
        const char *display;
        const char *mensaje;
    } casos[] = {
        {nullptr, "No se puede abrir la ventana: no hay pantalla (X11: DISPLAY sin definir; "
                  "Wayland: WAYLAND_DISPLAY sin definir).\n"},
        {":97", "No se puede abrir la ventana: no hay pantalla (X11: DISPLAY=:97 no responde; "
                "Wayland: WAYLAND_DISPLAY sin definir).\n"},
    };
    for (const Caso &c : casos) {
        // The empty pattern accepts any stderr; only exit code 1 and the stdout message, checked
        // below, matter.
        EXPECT_EXIT(abre_sin_pantalla(c.display, salida.c_str()), testing::ExitedWithCode(1), "");
        std::FILE *f = std::fopen(salida.c_str(), "r");
        ASSERT_TRUE(f);
        char buf[300] = {};
        // The buffer is zero-filled and at most 299 bytes are read, so the text read is always
        // terminated.
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        EXPECT_EQ(std::string(buf, n), c.mensaje);
    }
}

} // namespace
