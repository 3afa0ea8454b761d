// Drive letters over the real mounts and the test table.
#include <gtest/gtest.h>

#include <pwd.h>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/drives.h"

namespace {

TEST(Drives, CIsTheHomeDirectoryAndTheOthersAreWritableMounts) {
    // HOME as set wins over the password database, which serves without it
    const char *antes = getenv("HOME");
    const std::string guardado = antes ? antes : "";
    setenv("HOME", "/tmp", 1);
    plat::test::reset_drives();
    EXPECT_EQ(plat::drive_root(3), "/tmp");
    unsetenv("HOME");
    plat::test::reset_drives();
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(plat::drive_root(3), pw->pw_dir);
    if (antes) setenv("HOME", guardado.c_str(), 1);
    plat::test::reset_drives();
    int32_t kb = -1;
    EXPECT_TRUE(plat::drive_free_kb(3, &kb));
    EXPECT_GE(kb, 0);
    std::set<std::string> vistas;
    bool hueco = false;
    for (int d = 3; d <= 26; d++) {
        const std::string raiz = plat::drive_root(d);
        if (raiz.empty()) {
            hueco = true;
            continue;
        }
        EXPECT_FALSE(hueco) << "letters are given in order, without gaps";
        EXPECT_TRUE(vistas.insert(raiz).second) << raiz << " has two letters";
        EXPECT_EQ(access(raiz.c_str(), W_OK), 0) << raiz;
        for (const char *pseudo : {"/proc", "/sys", "/dev"})
            EXPECT_NE(raiz.rfind(pseudo, 0), 0u) << raiz;
    }
    EXPECT_TRUE(plat::drive_root(2).empty());
    EXPECT_TRUE(plat::drive_root(27).empty());
}

TEST(Drives, DosPathsMapOntoTheDriveRoot) {
    plat::test::set_drive(3, "/tmp", 77);
    plat::test::set_drive(4, nullptr);
    int32_t kb = 0;
    EXPECT_TRUE(plat::drive_free_kb(3, &kb));
    EXPECT_EQ(kb, 77);
    EXPECT_FALSE(plat::drive_free_kb(4, &kb));
    EXPECT_EQ(plat::drive_path("C:\\NO_SUCH_DIR\\X.EXE"), "/tmp/NO_SUCH_DIR/X.EXE");
    EXPECT_EQ(plat::drive_path("c:\\"), "/tmp/");
    EXPECT_EQ(plat::drive_path("D:\\ZOLTAM"), "");
    EXPECT_EQ(plat::drive_path("ZOLTAM"), "");
    EXPECT_EQ(plat::drive_path("A:\\ZOLTAM"), "");
    plat::test::reset_drives();
}

} // namespace
