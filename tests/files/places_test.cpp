// Where the programs find their data and keep the player's files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "files/files.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh tree under a temporary folder: an installed layout with opt/z/bin and a
// data folder holding the archive, a default kivor.cfg and MUSIC/menu.xm, plus an empty folder
// that becomes the current folder.
class Places : public ::testing::Test {
  protected:
    fs::path base, prefijo, datos, vacia;
    std::string anterior;
    void SetUp() override {
        char plantilla[] = "/tmp/zplacesXXXXXX";
        // The resolved path is used, so the expected strings below match the resolved form of the
        // temporary folder.
        base = fs::canonical(mkdtemp(plantilla));
        prefijo = base / "opt" / "z";
        datos = prefijo / "share" / "zoltamires";
        fs::create_directories(prefijo / "bin");
        fs::create_directories(datos / "MUSIC");
        std::ofstream(datos / "ZOLTAM.PAK") << "pak";
        std::ofstream(datos / "kivor.cfg") << "default";
        std::ofstream(datos / "MUSIC" / "menu.xm") << "xm";
        vacia = base / "vacia";
        fs::create_directories(vacia);
        // The current folder is saved here so TearDown can restore it before the tree is removed.
        anterior = fs::current_path();
        fs::current_path(vacia);
    }
    void TearDown() override {
        files::reset();
        fs::current_path(anterior);
        fs::remove_all(base);
    }
    // Locates the data as though the program ran from opt/z/bin/zoltamires, with the given XDG
    // config and HOME values (null stands for unset).
    void desde(const char *xdg, const char *home) {
        files::locate_from("ZOLTAM.PAK", (prefijo / "bin" / "zoltamires").string(), xdg, home);
    }
};

TEST_F(Places, InstalledProgramReadsTheDataFolderAndSavesInThePlayersFolder) {
    const std::string xdg = (base / "cfg").string();
    desde(xdg.c_str(), "/nonexistent");
    ASSERT_TRUE(files::installed());
    EXPECT_EQ(files::data_dir(), datos.string());
    EXPECT_EQ(files::user_dir(), xdg + "/zoltamires");
    // data by DOS name, case and backslashes as ever
    EXPECT_EQ(plat::dos_path(".\\music\\MENU.XM"), (datos / "." / "MUSIC" / "menu.xm").string());
    // kivor.cfg: the default until the player has his own
    EXPECT_EQ(files::settings_file("kivor.cfg"), (datos / "kivor.cfg").string());
    // Asking for the user's file creates the player's folder as a side effect, which the next
    // check confirms.
    const std::string propio = files::user_file("kivor.cfg");
    EXPECT_EQ(propio, xdg + "/zoltamires/kivor.cfg");
    EXPECT_TRUE(fs::is_directory(xdg + "/zoltamires")); // made on the way
    EXPECT_EQ(files::user_folder(), xdg + "/zoltamires");
    std::ofstream(propio) << "mine";
    // Once the player's own copy exists it wins over the default, and the lookup ignores case.
    EXPECT_EQ(files::settings_file("KIVOR.CFG"), propio);
    // Program names map onto the installed binaries: ZOLTAM to zoltamires and joypad to
    // zoltamires-launcher.
    EXPECT_EQ(files::program("ZOLTAM"), (prefijo / "bin" / "zoltamires").string());
    EXPECT_EQ(files::program("joypad"), (prefijo / "bin" / "zoltamires-launcher").string());
}

TEST_F(Places, PlayersFolderFollowsTheXdgRules) {
    const std::string home = (base / "home").string();
    const struct {
        const char *xdg;
        std::string carpeta;
    } casos[] = {
        {nullptr, home + "/.config/zoltamires"},
        {"", home + "/.config/zoltamires"},
        {"relativa/cfg", home + "/.config/zoltamires"}, // relative: ignored
        {"/x/cfg", "/x/cfg/zoltamires"},
    };
    // Locating runs again for each case in the same fixture; a failure names the XDG value it
    // used.
    for (const auto &c : casos) {
        desde(c.xdg, home.c_str());
        EXPECT_EQ(files::user_dir(), c.carpeta) << (c.xdg ? c.xdg : "(unset)");
    }
}

// An archive in the current folder, here in lower case, makes that folder the game folder, even
// with installed data present.
TEST_F(Places, CurrentFolderWithTheArchiveIsTheGameFolder) {
    std::ofstream(vacia / "zoltam.pak") << "pak"; // DOS names ignore case
    desde("/x", "/y");
    EXPECT_FALSE(files::installed());
    EXPECT_EQ(files::data_dir(), "");
    EXPECT_EQ(files::user_file("Options.cfg"), "Options.cfg");
    EXPECT_EQ(files::user_folder(), ".");
    EXPECT_EQ(files::settings_file("kivor.cfg"), "kivor.cfg");
    EXPECT_EQ(plat::dos_path("ZOLTAM.PAK"), "zoltam.pak");
    EXPECT_EQ(files::program("ZOLTAM"), (prefijo / "bin" / "ZOLTAM").string());

    // No archive here nor an installed data folder: the current folder, as before.
    fs::remove(vacia / "zoltam.pak");
    // With both archives gone, names resolve relative to the current folder unchanged.
    fs::remove(datos / "ZOLTAM.PAK");
    desde("/x", "/y");
    EXPECT_FALSE(files::installed());
    EXPECT_EQ(plat::dos_path("ZOLTAM.PAK"), "ZOLTAM.PAK");
}

} // namespace

namespace {

// Temporaries of stopped saves go once they are a minute old; whatever else is
// in the folder stays.
TEST_F(Places, StaleSaveTemporariesAreSwept) {
    // Moves a file's modification time two minutes back, past the one-minute limit.
    const auto envejece = [](const fs::path &p) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    };
    // Each case gives the file name, whether it is aged, and whether it must survive the sweep.
    struct Caso {
        const char *nombre;
        bool viejo;
        bool queda;
    } casos[] = {
        {".Options.cfg.a1B2c3", true, false}, // a stopped save
        {".kivor.cfg.Zz9999", true, false},
        {".Options.cfg.d4E5f6", false, true}, // a save still running
        {"Options.cfg", true, true},          // the files themselves
        {".Options.cfg.ab-123", true, true},  // not mkstemp's letters
        {".Options.cfg.abc12", true, true},   // too short
        {".hidden", true, true},
    };
    for (const Caso &c : casos) {
        std::ofstream(vacia / c.nombre) << "x";
        if (c.viejo) envejece(vacia / c.nombre);
    }
    // A symlink and a directory with temporary-looking names must both survive; only regular files
    // are counted.
    fs::create_symlink(base / "nada", vacia / ".enlace.cfg.abcdef");
    fs::create_directory(vacia / ".carpeta.cfg.abcdef");
    envejece(vacia / ".carpeta.cfg.abcdef");

    // Exactly two files are removed: the two aged names with a six-character suffix.
    EXPECT_EQ(files::sweep_temporaries(vacia.string()), 2);
    for (const Caso &c : casos) EXPECT_EQ(fs::exists(vacia / c.nombre), c.queda) << c.nombre;
    EXPECT_TRUE(fs::is_symlink(vacia / ".enlace.cfg.abcdef"));
    EXPECT_TRUE(fs::is_directory(vacia / ".carpeta.cfg.abcdef"));
}

} // namespace
