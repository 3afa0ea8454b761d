// Saves of the platform layer on a full disk: one warning naming the file, and
// nothing half-written left behind.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "support/limite_fichero.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

std::string lee(const fs::path &p) {
    std::ifstream f(p);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Sorted because directory_iterator gives no order, so the result can be compared with an exact
// vector.
std::vector<std::string> nombres(const fs::path &dir) {
    std::vector<std::string> v;
    for (auto &e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(GuardadoFallido, FullDiskLeavesTheOldFileOrNoneAndOneWarning) {
    char plantilla[] = "/tmp/zguardaXXXXXX";
    const fs::path dir = mkdtemp(plantilla);
    plat::set_files_dir(dir);
    plat::set_video_mode(320, 200);
    const std::string ajustes = "# old\nwindow = 10 20 800 600\n";
    std::ofstream(dir / "zoltamires.cfg") << ajustes;
    // Loads the settings written just above, so a failed save must leave exactly that text on
    // disk.
    plat::load_port_settings();
    struct Caso {
        const char *fichero;
        std::function<void()> guarda;
    } casos[] = {
        {"zoltam0001.png", [] { plat::detail::save_screenshot(); }},
        {"zoltamires.cfg", [] { EXPECT_FALSE(plat::save_port_settings()); }},
    };
    // Each case runs one save under the limit and expects a single warning naming the file, no new
    // file in the folder, and the settings file still holding its old text.
    for (const Caso &c : casos) {
        testing::internal::CaptureStderr();
        {
            // Room for the warning in the captured output, not for either file.
            LimiteFichero lleno(128);
            c.guarda();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Aviso: no se puede guardar " + (dir / c.fichero).string() +
                      ": fichero demasiado grande.\n");
        EXPECT_EQ(nombres(dir), std::vector<std::string>{"zoltamires.cfg"}) << c.fichero;
        EXPECT_EQ(lee(dir / "zoltamires.cfg"), ajustes);
    }
    // Resets the settings, closes the display and points files back at the current folder so later
    // tests start from a known state.
    plat::detail::use_port_settings(plat::PortSettings{});
    plat::detail::forget_port_settings();
    plat::close_display();
    plat::set_files_dir(".");
    fs::remove_all(dir);
}

} // namespace
