// Every shipped demo, in both display modes, played back by the game program
// itself ("-timedemo") to its end without a desync.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// The stage number and the display mode of one demo; modo320 is 1 for 320x200 and 0 for 640x480.
struct Caso {
    int fase;
    int modo320;
};

class DataDemo : public testing::TestWithParam<Caso> {};

TEST_P(DataDemo, ReplaysToItsEndWithoutDesync) {
    // Stage 3 in 320x200, for instance, gives "DEMOS/320x200-FASE3.dem".
    std::string demo = std::string("DEMOS/") + (GetParam().modo320 ? "320x200" : "640x480") +
                       "-FASE" + std::to_string(GetParam().fase) + ".dem";
    // The game runs from its own folder, and 2>&1 sends its error output into the same pipe, so a
    // desync message is caught along with the frame rate.
    std::string cmd =
        "cd '" + std::string(ZOLTAM_GAME_DIR) + "' && ./ZOLTAM -timedemo " + demo + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // pclose returns the child's wait status, which the WIFEXITED and WEXITSTATUS macros decode.
    int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    EXPECT_EQ(out.find("desincronizada"), std::string::npos) << out;
    EXPECT_NE(out.find(" frames/s\nThanx for Playing ZOLTAMIRES."), std::string::npos) << out;
    // Prints the rate line: from just after the newline before " frames/s" up to the end of those
    // nine characters.
    size_t fin = out.find(" frames/s"), ini = out.rfind('\n', fin);
    if (fin != std::string::npos && ini != std::string::npos)
        std::printf("%s: %s\n", demo.c_str(), out.substr(ini + 1, fin + 9 - ini - 1).c_str());
}

#ifdef ZOLTAM_SANITIZE
// The sanitizer build records no demos.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DataDemo);
#else
INSTANTIATE_TEST_SUITE_P(Demos, DataDemo,
                         testing::Values(Caso{1, 0}, Caso{2, 0}, Caso{3, 0}, Caso{4, 0}, Caso{5, 0},
                                         Caso{6, 0}, Caso{7, 0}, Caso{8, 0}, Caso{9, 0}, Caso{1, 1},
                                         Caso{2, 1}, Caso{3, 1}, Caso{4, 1}, Caso{5, 1}, Caso{6, 1},
                                         Caso{7, 1}, Caso{8, 1}, Caso{9, 1}),
                         [](const testing::TestParamInfo<Caso> &i) {
                             // Names each run after its stage and mode, such as Stage3_320x200.
                             return "Stage" + std::to_string(i.param.fase) +
                                    (i.param.modo320 ? "_320x200" : "_640x480");
                         });
#endif

} // namespace
