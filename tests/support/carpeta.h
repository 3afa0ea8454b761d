// A scratch folder for each test, made before it and removed after it, with no
// archive active on either side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/filepak.h"

class CarpetaTest : public testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        ActivaFilePak(nullptr);
        const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::filesystem::path(testing::TempDir()) /
            (std::string(t->test_suite_name()) + "_" + std::to_string(getpid()) + "_" + t->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        ActivaFilePak(nullptr);
        std::filesystem::remove_all(dir);
    }
    // Writes the bytes as the file `nombre` of the folder; its path.
    std::string escribe(const std::string &nombre, const std::string &bytes) {
        std::string p = (dir / nombre).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};
