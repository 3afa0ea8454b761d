/*
 * Runs LanzaJuego against small shell scripts written into a fresh temporary folder, checking that
 * each script's exit status comes back unchanged and that its output lands in the named log. Each
 * test owns a TempDir, so the folder and everything in it is removed when the test ends. The cases
 * cover a log that must hold only the latest run, a game name containing shell syntax, a log path
 * that is already a symbolic or hard link, and a log whose folder does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "joypad/launcher.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/joypadXXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A stand-in game: prints its argument-free run number and exits with a status.
void write_game(const fs::path &p, const char *text, int status) {
    // The text sits inside single quotes in the script, so callers write \\n for printf to turn
    // into a newline.
    std::ofstream(p) << "#!/bin/sh\nprintf '" << text << "'\nexit " << status << "\n";
    fs::permissions(p, fs::perms::owner_all);
}

std::string slurp(const fs::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Launcher, LogHoldsOnlyTheLastRunAndStatusPassesThrough) {
    TempDir dir;
    fs::path game = dir.path / "ZOLTAM";
    fs::path log = dir.path / "wzoltam.log";

    // This output is longer than the next one, so a log reopened without truncation would still
    // show the tail of this line after the second run.
    write_game(game, "first run with a long line\\n", 0);
    EXPECT_EQ(LanzaJuego(game.c_str(), log.c_str()), 0);
    EXPECT_EQ(slurp(log), "first run with a long line\n");

    write_game(game, "second\\n", 1);
    EXPECT_EQ(LanzaJuego(game.c_str(), log.c_str()), 1);
    EXPECT_EQ(slurp(log), "second\n");

    write_game(game, "", 255);
    EXPECT_EQ(LanzaJuego(game.c_str(), log.c_str()), 255);
}

TEST(Launcher, MissingGameGivesStatus127AndNoShell) {
    TempDir dir;
    fs::path log = dir.path / "wzoltam.log";
    // A name with shell syntax is just a file name that does not exist.
    fs::path game = dir.path / "ZOLTAM; touch pwned";
    EXPECT_EQ(LanzaJuego(game.c_str(), log.c_str()), 127);
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));
    // The current folder is checked too, since a shell given this name would run touch there.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(Launcher, LogReplacesALinkOrAnOldFileWithoutWritingThroughIt) {
    TempDir dir;
    fs::path game = dir.path / "ZOLTAM";
    fs::path log = dir.path / "wzoltam.log";
    fs::path victima = dir.path / "victima";
    write_game(game, "game output\\n", 0);
    std::ofstream(victima) << "precious";
    fs::create_symlink(victima, log);
    fs::path otro = dir.path / "otro";
    std::ofstream(otro) << "old log";
    fs::create_hard_link(otro, dir.path / "enlazado.log");

    for (const fs::path &p : {log, dir.path / "enlazado.log"}) {
        EXPECT_EQ(LanzaJuego(game.c_str(), p.c_str()), 0);
        EXPECT_FALSE(fs::is_symlink(p));
        EXPECT_EQ(slurp(p), "game output\n");
    }
    // Both targets keep their text, so each log path was replaced by a new file instead of being
    // opened through the link and truncated.
    EXPECT_EQ(slurp(victima), "precious");
    EXPECT_EQ(slurp(otro), "old log");
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 5);

    testing::internal::CaptureStderr();
    fs::path sin_carpeta = dir.path / "nodir" / "wzoltam.log";
    EXPECT_EQ(LanzaJuego(game.c_str(), sin_carpeta.c_str()), 127);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No se puede crear el registro " +
                                                          sin_carpeta.string() +
                                                          ": la carpeta no existe.\n");
}
