// The installer run headless: clicks and keys injected between frames, a small
// file list copied into a temporary home directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "files/files.h"
#include "graph/graph.h"
#include "install/install.h"
#include "platform/drives.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"
#include "support/detener.h"
#include "support/fatal.h"

namespace fs = std::filesystem;
using namespace install;

namespace {

void escribe(const fs::path &p, const std::string &datos) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << datos;
}

size_t descriptores_abiertos() {
    return size_t(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

std::string lee(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// An 8-bit PCX, every pixel as a run of one, with a fire palette: black to red
// to yellow to white over 0-192, greys at 213 and 223, near white at 228.
std::string pcx(int w, int h, uint8_t (*color)(int x, int y)) {
    std::string s(128, '\0');
    s[0] = 10, s[1] = 5, s[2] = 1, s[3] = 8;
    s[8] = char((w - 1) & 255), s[9] = char((w - 1) >> 8);
    s[10] = char((h - 1) & 255), s[11] = char((h - 1) >> 8);
    s[65] = 1, s[66] = char(w & 255), s[67] = char(w >> 8);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            s += char(0xC1);
            s += char(color(x, y));
        }
    s += char(12);
    for (int i = 0; i < 256; i++) {
        int r = 0, g = 0, b = 0;
        if (i <= 192) {
            r = std::min(255, i * 4);
            g = std::max(0, std::min(255, (i - 64) * 4));
            b = std::max(0, std::min(255, (i - 128) * 4));
        } else if (i == 213) {
            r = g = b = 80;
        } else if (i == 223) {
            r = g = b = 200;
        } else if (i == 228) {
            r = 255, g = 240, b = 160;
        }
        s += char(r), s += char(g), s += char(b);
    }
    return s;
}

uint8_t color_titulo(int x, int y) {
    return (y < 4 || y > 35 || x < 2 || x > 157) ? 213 : uint8_t(((x / 8 + y / 8) & 1) ? 223 : 150);
}
uint8_t color_puntero(int x, int y) {
    return (x <= 12 - y / 2 && x < 12) ? 228 : 0;
}

// A temporary medium (the current directory) and home directory.
class Installer : public ::testing::Test {
  protected:
    fs::path base, medio, home;
    std::string anterior;
    std::vector<std::string> lista = {"GAME.EXE", ".\\DATA\\PIC.PCX", "README.TXT"};

    void SetUp() override {
        char plantilla[] = "/tmp/zinstallXXXXXX";
        base = mkdtemp(plantilla);
        medio = base / "medio";
        home = base / "home";
        fs::create_directories(medio);
        fs::create_directories(home);
        anterior = fs::current_path();
        fs::current_path(medio);
        escribe(medio / "install.pcx", pcx(160, 40, color_titulo));
        escribe(medio / "fire.pcx", pcx(24, 24, color_puntero));
        // 995 KB + 5 KB + 100 bytes: 1000 KB required, 11 KB to the percent
        std::string grande(995 * 1024, '\0');
        for (size_t i = 0; i < grande.size(); i++) grande[i] = char(i * 7 + i / 1000);
        escribe(medio / "GAME.EXE", grande);
        escribe(medio / "DATA" / "PIC.PCX", std::string(5 * 1024, 'p'));
        escribe(medio / "README.TXT", std::string(100, 'r'));
        pon_lista(lista, true);
        plat::test::set_drive(3, home.c_str(), 1 << 20);
        std::memset(RASTREO, 0, sizeof RASTREO);
    }
    void TearDown() override {
        plat::test::set_pump_hook(nullptr);
        termina_fire_demo();
        if (iniciado) cierra_install();
        plat::test::reset_drives();
        fs::current_path(anterior);
        fs::remove_all(base);
    }

    void pon_lista(const std::vector<std::string> &nombres, bool fin) {
        std::string s;
        for (const std::string &n : nombres) s += n + "\r\n";
        if (fin) s += "*final_ficheros*\r\n";
        escribe(medio / "install.scr", s);
    }

    bool iniciado = false;
    // A start-up that ends in a fatal error is closed again at once.
    void arranca() {
        inicia_install();
        try {
            inicia_fire_demo();
        } catch (...) {
            cierra_install();
            throw;
        }
        iniciado = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) ASSERT_TRUE(frame_fire_demo());
    }
    // The button goes up a few pumps later, inside the frame, as a hand would
    // let go while the program waits for it.
    static inline int boton_suelto, pumps_clic;
    void clic(int x, int y, int boton = 1) {
        plat::mouse_set_position(int16_t(x), int16_t(y));
        plat::test::mouse_button(boton, true);
        boton_suelto = boton;
        pumps_clic = 0;
        plat::test::set_pump_hook([] {
            if (++pumps_clic == 3) plat::test::mouse_button(boton_suelto, false);
        });
        frames(2);
        plat::test::set_pump_hook(nullptr);
    }
    void tecla(uint8_t scan) {
        plat::test::press_key(scan);
        frames(1);
        plat::test::release_key(scan);
        frames(1);
    }
};

TEST_F(Installer, CopiesTheListIntoAnExistingDirectoryWithThePercentageToItsEnd) {
    escribe(home / "ZOLTAM" / "README.TXT", "an older file");
    fs::permissions(medio / "GAME.EXE", fs::perms(0755));
    fs::permissions(medio / "README.TXT", fs::perms(0444));
    arranca();
    EXPECT_EQ(disk_required, 1000);
    EXPECT_EQ(partes_porcent, 11);
    frames(3);
    clic(50, 180); // Begin Installation
    ASSERT_TRUE(espera);
    EXPECT_STREQ(texto_espera, "Directory Already Exist");
    frames(1);
    EXPECT_TRUE(plat::test::save_png((base / "existe.png").c_str()));
    fs::copy_file(base / "existe.png", std::string(ZOLTAM_BINARY_DIR) + "/install_existe.png",
                  fs::copy_options::overwrite_existing);
    tecla(0x1C);
    int ultimo = 0, frames_copia = 0;
    while (copia_en_curso && frames_copia < 1000) {
        frames(1);
        EXPECT_GE(porcent_actual, ultimo);
        ultimo = porcent_actual;
        if (++frames_copia == 50)
            plat::test::save_png((std::string(ZOLTAM_BINARY_DIR) + "/install_copia.png").c_str());
    }
    EXPECT_FALSE(copia_en_curso);
    EXPECT_GT(frames_copia, 100); // one block of 10 000 bytes a frame
    EXPECT_EQ(porcent_actual, 90);
    ASSERT_TRUE(espera);
    EXPECT_STREQ(texto_espera, "Installation Complete.");
    EXPECT_EQ(lee(home / "ZOLTAM" / "GAME.EXE"), lee(medio / "GAME.EXE"));
    EXPECT_EQ(lee(home / "ZOLTAM" / "DATA" / "PIC.PCX"), lee(medio / "DATA" / "PIC.PCX"));
    EXPECT_EQ(lee(home / "ZOLTAM" / "README.TXT"), std::string(100, 'r'));
    // the installed programs can be run, and every copy can be replaced later
    EXPECT_EQ(fs::status(home / "ZOLTAM" / "GAME.EXE").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(home / "ZOLTAM" / "README.TXT").permissions(), fs::perms(0644));
}

TEST_F(Installer, EscFadesOutAndEndsTheLoop128FramesLater) {
    arranca();
    frames(2);
    plat::test::press_key(0x01);
    int n = 1;
    while (frame_fire_demo() && n < 500) n++;
    EXPECT_EQ(n, 129); // the Esc frame, 128 frames of fading, then the end
    for (int i = 0; i < 256; i++) {
        uint8_t r, g, b;
        plat::get_dac(i, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0) << "colour " << i;
    }
    plat::test::release_key(0x01);
}

// The program's own loop, with the key pressed while it runs.
TEST_F(Installer, ExitButtonEndsTheProgramLoop) {
    inicia_install();
    static int pumps;
    pumps = 0;
    plat::test::set_pump_hook([] {
        if (++pumps == 20) {
            plat::mouse_set_position(260, 180);
            plat::test::mouse_button(1, true);
        }
        if (pumps == 120) plat::test::mouse_button(1, false);
    });
    fire_demo();
    plat::test::set_pump_hook(nullptr);
    EXPECT_TRUE(salir_del_programa);
    EXPECT_EQ(frames_fundido, 128);
    cierra_install();
}

// A touchpad tap: press and release 1 ms apart, both before the next frame.
TEST_F(Installer, ClickShorterThanAFrameActsOnce) {
    for (const char *d : {"d", "e"}) fs::create_directories(base / d);
    plat::test::set_drive(4, (base / "d").c_str(), 4000);
    plat::test::set_drive(5, (base / "e").c_str(), 5000);
    arranca();
    frames(2);
    ASSERT_EQ(drive_ins, 3);
    plat::mouse_set_position(40, 100);
    plat::test::mouse_button(1, true);
    usleep(1000);
    plat::test::mouse_button(1, false);
    frames(5);
    EXPECT_EQ(drive_ins, 4);
}

// The installer is worked with the mouse: the pointer is captured while the
// window has focus.
TEST_F(Installer, PointerCapturedOnlyWithFocus) {
    arranca();
    frames(1);
    EXPECT_TRUE(plat::test::pointer_captured());
    plat::test::window_focus(false);
    frames(1);
    EXPECT_FALSE(plat::test::pointer_captured());
    plat::test::window_focus(true);
    frames(1);
    EXPECT_TRUE(plat::test::pointer_captured());
}

TEST_F(Installer, InsufficientSpaceCreatesNothing) {
    plat::test::set_drive(3, home.c_str(), 999);
    arranca();
    clic(50, 180);
    ASSERT_TRUE(espera);
    EXPECT_STREQ(texto_espera, "Insuficient Disk Space");
    EXPECT_FALSE(copia_en_curso);
    EXPECT_FALSE(fs::exists(home / "ZOLTAM"));
    tecla(0x1C);
    EXPECT_FALSE(espera);
}

TEST_F(Installer, DriveButtonWrapsOverTheDrivesThatAnswer) {
    fs::create_directories(base / "e");
    plat::test::set_drive(5, (base / "e").c_str(), 4242);
    arranca();
    ASSERT_EQ(drive_ins, 3);
    clic(40, 100, 2); // right: back from C: wraps to the highest drive
    EXPECT_EQ(drive_ins, 5);
    EXPECT_EQ(disk_space, 4242);
    clic(40, 100, 1); // left: on from E: wraps to C:
    EXPECT_EQ(drive_ins, 3);
    EXPECT_EQ(disk_space, 1 << 20);
}

TEST_F(Installer, TypedTwoLevelDirectoryIsCreatedAsAChain) {
    arranca();
    clic(50, 120); // the directory button
    ASSERT_TRUE(pedir_path);
    for (int i = 0; i < 7; i++) tecla(0x0E); // one more Backspace than letters
    EXPECT_STREQ(dir_ins, "");
    plat::test::press_key(0x22); // G held for several frames counts once
    frames(4);
    plat::test::release_key(0x22);
    frames(1);
    for (uint8_t k : {0x1E, 0x32, 0x12, 0x1F, 0x29, 0x2C, 0x04}) tecla(k);
    EXPECT_STREQ(dir_ins, "GAMES\\Z3");
    frames(30); // the blinking cursor shows on some of them
    plat::test::save_png((std::string(ZOLTAM_BINARY_DIR) + "/install_nombre.png").c_str());
    tecla(0x1C);
    EXPECT_FALSE(pedir_path);
    clic(50, 180);
    EXPECT_FALSE(espera) << texto_espera;
    EXPECT_TRUE(fs::is_directory(home / "GAMES" / "Z3"));
    while (copia_en_curso) frames(1);
    EXPECT_TRUE(fs::exists(home / "GAMES" / "Z3" / "DATA" / "PIC.PCX"));
}

TEST_F(Installer, NameTooLongForTheDestinationIsRefusedBeforeCopying) {
    std::string largo(90, 'N');
    escribe(medio / largo, "x");
    pon_lista({"GAME.EXE", largo}, true);
    arranca();
    clic(50, 180);
    ASSERT_TRUE(espera);
    EXPECT_STREQ(texto_espera, "Path Too Long");
    EXPECT_FALSE(fs::exists(home / "ZOLTAM"));
}

TEST_F(Installer, BadListsAndDrivesStopBeforeAnythingIsCopied) {
    struct Caso {
        std::vector<std::string> nombres;
        bool fin;
        const char *mensaje;
    };
    const Caso casos[] = {
        {{"GAME.EXE"}, false, "no end marker"},
        {{"GAME.EXE", "/etc/passwd"}, true, "absolute name"},
        {{"\\ZOLTAM\\X"}, true, "absolute name"},
        {{"..\\..\\x"}, true, "leaving the directory"},
        {{".\\DATA\\..\\..\\x"}, true, "leaving the directory"},
        {{"DATA/../../x"}, true, "leaving the directory"},
        {{"C:\\AUTOEXEC.BAT"}, true, "drive"},
        {{std::string(113, 'A')}, true, "longer than 112"},
    };
    // Every stop closes the list: a fuzzer feeding millions of lists must not run
    // out. Counted from the first stop on, once the window and sound are open.
    size_t abiertos = 0;
    for (const Caso &c : casos) {
        if (&c == casos + 1) abiertos = descriptores_abiertos();
        pon_lista(c.nombres, c.fin);
        TrapFatal trap;
        try {
            arranca();
            ADD_FAILURE() << "accepted " << c.nombres.back();
        } catch (const FatalError &e) {
            EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("install.scr"), std::string::npos);
        }
    }
    EXPECT_EQ(descriptores_abiertos(), abiertos);
    fs::remove(medio / "install.scr");
    {
        TrapFatal trap;
        EXPECT_THROW(arranca(), FatalError);
    }
    pon_lista(lista, true);
    plat::test::set_drive(3, nullptr);
    {
        TrapFatal trap;
        try {
            arranca();
            ADD_FAILURE() << "started without drives";
        } catch (const FatalError &e) {
            EXPECT_STREQ(e.what(), "No drive available for the installation.");
        }
    }
    EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(Installer, MissingSourceIsAnInstallationError) {
    pon_lista({"GAME.EXE", "MISSING.DAT"}, true);
    arranca();
    clic(50, 180);
    TrapFatal trap;
    try {
        for (int i = 0; i < 200; i++) frame_fire_demo();
        ADD_FAILURE() << "copied a missing file";
    } catch (const FatalError &e) {
        EXPECT_STREQ(e.what(), "Installation Error.");
    }
}

TEST_F(Installer, LinkAtTheDestinationIsReplacedNotFollowed) {
    escribe(base / "fuera.txt", "outside");
    fs::create_directories(home / "ZOLTAM");
    fs::create_symlink(base / "fuera.txt", home / "ZOLTAM" / "README.TXT");
    pon_lista({"README.TXT"}, true);
    arranca();
    clic(50, 180);
    tecla(0x1C); // past "Directory Already Exist"
    while (copia_en_curso) frames(1);
    EXPECT_EQ(lee(base / "fuera.txt"), "outside");
    EXPECT_FALSE(fs::is_symlink(home / "ZOLTAM" / "README.TXT"));
    EXPECT_EQ(lee(home / "ZOLTAM" / "README.TXT"), std::string(100, 'r'));
}

// Nothing under the folder but real names: no temporary file left behind.
std::vector<std::string> nombres_en(const fs::path &dir) {
    std::vector<std::string> v;
    for (auto &e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) v.push_back(fs::relative(e.path(), dir).string());
    std::sort(v.begin(), v.end());
    return v;
}

// A stop between writing a copy and renaming it leaves the older file whole.
TEST_F(Installer, StopBeforeTheRenameLeavesTheOlderFile) {
    escribe(home / "ZOLTAM" / "README.TXT", "an older file");
    pon_lista({"README.TXT"}, true);
    arranca();
    EXPECT_TRUE(detenido_antes_de_renombrar([this] {
        clic(50, 180);
        tecla(0x1C);
        while (copia_en_curso) frames(1);
    }));
    EXPECT_EQ(lee(home / "ZOLTAM" / "README.TXT"), "an older file");
}

// A full disk, as a file-size limit in a child process: the copy stops with a
// message naming the file, the files already complete stay, no partial file.
TEST_F(Installer, FullDiskStopsNamingTheFileAndLeavesNoPartOfIt) {
    pon_lista({"README.TXT", ".\\DATA\\PIC.PCX", "GAME.EXE"}, true);
    const fs::path mensaje = base / "mensaje.txt";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit lim = {100 * 1024, 100 * 1024};
        setrlimit(RLIMIT_FSIZE, &lim);
        signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        int rc = 0;
        try {
            TrapFatal trap;
            arranca();
            clic(50, 180);
            while (copia_en_curso) frames(1);
        } catch (const FatalError &e) {
            std::ofstream(mensaje) << e.what();
            rc = 3;
        }
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string m = lee(mensaje);
    EXPECT_EQ(m.rfind("Installation Error: cannot write ", 0), 0u) << m;
    EXPECT_NE(m.find((home / "ZOLTAM" / "GAME.EXE").string()), std::string::npos) << m;
    EXPECT_NE(m.find("too large"), std::string::npos) << m; // EFBIG, as the system says it
    EXPECT_EQ(nombres_en(home / "ZOLTAM"),
              (std::vector<std::string>{"DATA/PIC.PCX", "README.TXT"}));
    EXPECT_EQ(lee(home / "ZOLTAM" / "DATA" / "PIC.PCX"), lee(medio / "DATA" / "PIC.PCX"));
}

// Each cell averages the cells below it in place, row by row, and the row under
// it cools right after: the order shows in the values.
TEST(Fire, SpreadsUpwardsAndCoolsInOrder) {
    std::vector<uint8_t> calor(kAltoFuego * kAnchoFuego, 0);
    fuego = calor.data();
    auto celda = [&](int r, int c) -> uint8_t & { return calor[r * kAnchoFuego + c]; };
    celda(2, 10) = 200;
    calcula_fuego();
    EXPECT_EQ(celda(0, 10), 50);
    EXPECT_EQ(celda(1, 9), 50);
    EXPECT_EQ(celda(1, 10), 50);
    EXPECT_EQ(celda(1, 11), 47); // (2,10) has cooled by 12 when (1,11) is computed
    EXPECT_EQ(celda(2, 10), 0);  // then row 2 is recomputed from the empty rows below

    for (int i = 0; i < 300; i++) {
        siembra_fuego();
        for (int c = 0; c < kAnchoFuego; c++) {
            const uint8_t v = celda(kAltoFuego - 1, c);
            EXPECT_TRUE(v == 0 || v == 192);
            EXPECT_EQ(celda(kAltoFuego - 2, c), v);
        }
        calcula_fuego();
    }
    for (uint8_t v : calor) EXPECT_LE(v, 192);
    fuego = nullptr;
}

TEST(Destinations, EachKindOfNameGoesUnderTheRoot) {
    std::strcpy(todo_path, "C:\\ZOLTAM");
    struct Caso {
        const char *nombre, *destino, *dir;
    } casos[] = {
        {".\\DATA\\PIC.PCX", "C:\\ZOLTAM\\DATA\\PIC.PCX", "C:\\ZOLTAM\\DATA"},
        {".\\A\\B\\C.X", "C:\\ZOLTAM\\A\\B\\C.X", "C:\\ZOLTAM\\A\\B"},
        {"GAME.EXE", "C:\\ZOLTAM\\GAME.EXE", ""},
        {"DATA\\PIC.PCX", "C:\\ZOLTAM\\DATA\\PIC.PCX", "C:\\ZOLTAM"},
    };
    for (const Caso &c : casos) {
        char dest[256], dir[256];
        ASSERT_TRUE(destino_de(c.nombre, dest, dir));
        EXPECT_STREQ(dest, c.destino);
        EXPECT_STREQ(dir, c.dir);
    }
}

} // namespace

// Installed, the medium is the data folder, and the programs it lists are the
// installed programs under their own names.
TEST(Sources, InstalledProgramsAreCopiedFromTheirInstalledNames) {
    char plantilla[] = "/tmp/zorigenXXXXXX";
    const fs::path base = fs::canonical(mkdtemp(plantilla));
    const fs::path datos = base / "share" / "zoltamires";
    fs::create_directories(datos / "MUSIC");
    fs::create_directories(base / "bin");
    escribe(datos / "ZOLTAM.PAK", "pak");
    escribe(datos / "MUSIC" / "menu.xm", "xm");
    const std::string anterior = fs::current_path();
    fs::current_path(base / "bin"); // no archive here
    files::locate_from("ZOLTAM.PAK", (base / "bin" / "zoltamires-install").string(), "/x", "/y");
    EXPECT_EQ(origen_de("ZOLTAM"), (base / "bin" / "zoltamires").string());
    EXPECT_EQ(origen_de("joypad"), (base / "bin" / "zoltamires-launcher").string());
    EXPECT_EQ(origen_de(".\\MUSIC\\MENU.XM"), (datos / "." / "MUSIC" / "menu.xm").string());
    EXPECT_EQ(origen_de("ZOLTAM.PAK"), (datos / "ZOLTAM.PAK").string());
    files::reset();
    EXPECT_EQ(origen_de("ZOLTAM"), "ZOLTAM");
    fs::current_path(anterior);
    fs::remove_all(base);
}
