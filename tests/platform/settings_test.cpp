// zoltamires.cfg: read over the defaults with bad lines ignored, the window's
// size, position, full screen and scaling surviving a restart, a window the
// desktop cannot show brought within it, and saves on a full disk.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/testing.h"
#include "support/limite_fichero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads the whole file into a string.
std::string lee(const std::string &p) {
    std::ifstream f(p);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

TEST(PortSettings, ReadsWhatItKnowsAndCountsTheRest) {
    plat::PortSettings s;
    // Seven lines are ignored: volume, opengl, wide, the three-number window, the 100x100 window,
    // "yes" and the line without "=". The comment line, the blank line and the CRLF ending are not
    // counted. A bad line leaves the earlier good value for its key.
    int ignored = plat::parse_port_settings("# comment\n\n"
                                            "fullscreen = 1\r\n"
                                            "window = 10 20 800 600\n"
                                            "scaling = integer\n"
                                            "vsync = 0\n"
                                            "mouse_capture = 0\n"
                                            "renderer = software\n"
                                            "volume = 3\n"           // unknown
                                            "renderer = opengl\n"    // bad value
                                            "scaling = wide\n"       // bad value
                                            "window = 1 2 3\n"       // too few
                                            "window = 0 0 100 100\n" // too small
                                            "fullscreen = yes\n"     // not 0 or 1
                                            "no equals sign\n",
                                            &s);
    EXPECT_EQ(ignored, 7);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.w, 800);
    EXPECT_EQ(s.h, 600);
    EXPECT_EQ(s.scaling, plat::Scaling::Integer);
    EXPECT_FALSE(s.vsync);
    EXPECT_FALSE(s.mouse_capture);
    EXPECT_EQ(s.renderer, plat::Renderer::Software);

    plat::PortSettings t;
    // The written form reads back with no ignored line and writes out the same text again.
    EXPECT_EQ(plat::parse_port_settings(plat::format_port_settings(s), &t), 0);
    EXPECT_EQ(plat::format_port_settings(t), plat::format_port_settings(s));
}

TEST(PortSettings, SurviveARestart) {
    char plantilla[] = "/tmp/zportXXXXXX";
    std::string dir = mkdtemp(plantilla);
    plat::set_files_dir(dir);
    std::string cfg = dir + "/zoltamires.cfg";
    { std::ofstream(cfg) << "window = 30 40 800 600\nscaling = nearest\nwhat = 1\n"; }
    testing::internal::CaptureStderr();
    // Only "what = 1" is unknown, so exactly one warning line.
    plat::load_port_settings();
    std::string aviso = testing::internal::GetCapturedStderr();
    EXPECT_EQ(aviso.rfind("Aviso: ", 0), 0u) << aviso;
    EXPECT_EQ(std::count(aviso.begin(), aviso.end(), '\n'), 1);

    plat::close_display();
    // The window opens at the 800x600 from the file, not at the 640x480 of the video mode.
    plat::set_video_mode(640, 480);
    int w, h;
    SDL_GetWindowSize(plat::detail::window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(plat::scaling(), plat::Scaling::Nearest);

    // the player changes things, and the program ends
    plat::test::resize_window(1000, 750);
    plat::set_scaling(plat::Scaling::Integer);
    plat::detail::toggle_fullscreen();
    // Closing the display writes the file. The size 1000x750 and the position 30 40 are kept even
    // though full screen is on.
    plat::close_display();
    plat::PortSettings s;
    EXPECT_EQ(plat::parse_port_settings(lee(cfg), &s), 0);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.w, 1000);
    EXPECT_EQ(s.h, 750);
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.y, 40);
    EXPECT_EQ(s.scaling, plat::Scaling::Integer);
    EXPECT_NE(access((cfg + ".tmp").c_str(), F_OK), 0); // renamed into place

    // the next start reads it back
    plat::set_scaling(plat::Scaling::Smooth);
    // The file's Integer replaces the Smooth set just before.
    plat::load_port_settings();
    EXPECT_EQ(plat::scaling(), plat::Scaling::Integer);
    plat::set_video_mode(640, 480);
    EXPECT_TRUE(SDL_GetWindowFlags(plat::detail::window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back to a window and to the defaults, then the directory is removed, so later tests start
    // without this file.
    plat::detail::toggle_fullscreen();
    plat::pump();
    plat::PortSettings defecto;
    plat::detail::use_port_settings(defecto); // as a fresh start without a file
    plat::detail::forget_port_settings();
    plat::close_display();
    plat::set_files_dir(".");
    std::remove(cfg.c_str());
    rmdir(dir.c_str());
}

// For 16385x12000 the size is cut to the 1024x768 desktop. The 800x600 at 5000 4000 is moved to
// 224 168, which is 1024 minus 800 and 768 minus 600. The warning for 2000x500 keeps -1 -1, but
// the line written back is centred: (768 - 500) / 2 = 134.
TEST(PortSettings, WindowTheDesktopCannotShowIsBroughtWithinIt) {
    char plantilla[] = "/tmp/zportXXXXXX";
    std::string dir = mkdtemp(plantilla);
    plat::set_files_dir(dir);
    std::string cfg = dir + "/zoltamires.cfg";
    // The test driver's desktop is 1024x768.
    struct Caso {
        const char *ventana;
        const char *usa;     // in the warning; null when the window fits
        const char *escrito; // the window line written back at exit
    } casos[] = {
        {"0 0 16385 12000", "0 0 1024 768", "0 0 1024 768"},
        {"5000 4000 800 600", "224 168 800 600", "224 168 800 600"},
        {"-1 -1 2000 500", "-1 -1 1024 500", "0 134 1024 500"}, // centred
        {"30 40 1000 750", nullptr, "30 40 1000 750"},          // partly off: kept
    };
    for (const Caso &c : casos) {
        std::ofstream(cfg) << "window = " << c.ventana << "\n";
        // The display is closed before loading, so the next set_video_mode opens a window with the
        // new line.
        plat::close_display();
        testing::internal::CaptureStderr();
        plat::load_port_settings();
        plat::set_video_mode(640, 480);
        std::string aviso = testing::internal::GetCapturedStderr();
        std::string linea;
        if (c.usa)
            linea = "Aviso: " + cfg + ": la ventana " + c.ventana +
                    " no cabe en el escritorio (1024x768); se usa " + c.usa + ".\n";
        // A window that fits is expected to give no output at all.
        EXPECT_EQ(aviso, linea);
        plat::close_display(); // the clamped window is written back
        EXPECT_NE(lee(cfg).find(std::string("\nwindow = ") + c.escrito + "\n"), std::string::npos)
            << lee(cfg);
    }
    plat::detail::use_port_settings(plat::PortSettings{});
    plat::detail::forget_port_settings();
    plat::close_display();
    plat::set_files_dir(".");
    std::remove(cfg.c_str());
    rmdir(dir.c_str());
}

// Sorted file names in the directory, to check that no other file is left behind.
std::vector<std::string> nombres(const std::filesystem::path &dir) {
    std::vector<std::string> v;
    for (auto &e : std::filesystem::directory_iterator(dir))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// Saves of the platform layer on a full disk: one warning naming the file, and
// nothing half-written left behind.
TEST(FailedSave, FullDiskLeavesTheOldFileOrNoneAndOneWarning) {
    char plantilla[] = "/tmp/zguardaXXXXXX";
    const std::filesystem::path dir = mkdtemp(plantilla);
    plat::set_files_dir(dir);
    plat::set_video_mode(320, 200);
    const std::string ajustes = "# old\nwindow = 10 20 800 600\n";
    std::ofstream(dir / "zoltamires.cfg") << ajustes;
    plat::load_port_settings();
    // Each case names the file its save would write and the call that attempts it.
    struct Caso {
        const char *fichero;
        std::function<void()> guarda;
    } casos[] = {
        {"zoltam0001.png", [] { plat::detail::save_screenshot(); }},
        {"zoltamires.cfg", [] { EXPECT_FALSE(plat::save_port_settings()); }},
    };
    for (const Caso &c : casos) {
        testing::internal::CaptureStderr();
        {
            // Room for the warning in the captured output, not for either file.
            LimiteFichero lleno(128);
            c.guarda();
        }
        // Exactly one warning, with the full path of the file that could not be saved.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Aviso: no se puede guardar " +
                                                              (dir / c.fichero).string() +
                                                              ": fichero demasiado grande.\n");
        // Only the settings file remains: no screenshot and no temporary file.
        EXPECT_EQ(nombres(dir), std::vector<std::string>{"zoltamires.cfg"}) << c.fichero;
        // The old settings are kept byte for byte, "# old" line included.
        EXPECT_EQ(lee((dir / "zoltamires.cfg").string()), ajustes);
    }
    // Defaults again and the files directory back to ".", as in the tests above.
    plat::detail::use_port_settings(plat::PortSettings{});
    plat::detail::forget_port_settings();
    plat::close_display();
    plat::set_files_dir(".");
    std::filesystem::remove_all(dir);
}

} // namespace
