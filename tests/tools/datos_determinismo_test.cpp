// The data set is the same on every build: generating it again gives the very
// same bytes for every archive member and every plain file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads a whole file as bytes; a file that cannot be opened reads as empty.
std::string lee(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(DataDeterminism, GeneratingAgainGivesTheSameBytes) {
    fs::path tmp = fs::path(ZOLTAM_BINARY_DIR) / "data-again";
    fs::remove_all(tmp);
    // Generates the stage files, the game folder and the archive list again, from the source data,
    // into a fresh folder.
    std::string cmd = std::string(ZOLTAM_BINARY_DIR) + "/tools/gen_data " + ZOLTAM_SOURCE_DIR +
                      "/data " + (tmp / "stage").string() + " " + (tmp / "game").string() + " " +
                      (tmp / "pak.lst").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::path stage = fs::path(ZOLTAM_BINARY_DIR) / "data_stage";
    int files = 0;
    // The walk covers only the regenerated tree, so each new file is compared with the built file
    // at the same relative path.
    for (auto &e : fs::recursive_directory_iterator(tmp / "stage")) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), tmp / "stage");
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(lee(e.path()) == lee(stage / rel));
        files++;
    }
    for (auto &e : fs::recursive_directory_iterator(tmp / "game")) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), tmp / "game");
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(lee(e.path()) == lee(fs::path(ZOLTAM_GAME_DIR) / rel));
        files++;
    }
    // Makes sure the walks found files at all, so empty folders cannot pass.
    EXPECT_GT(files, 300);
    fs::remove_all(tmp);
}
