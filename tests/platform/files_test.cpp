// DOS names, fonts and PNG files.
#include "platform/platform.h"
#include "platform/png.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Moves into a fresh per-process folder holding menus/START.PCX and Options.cfg, so relative DOS
// names resolve against known spellings; TearDown restores the previous working folder before
// deleting this one.
struct DosNames : ::testing::Test {
    fs::path old, dir;
    void SetUp() override {
        old = fs::current_path();
        dir = fs::temp_directory_path() / ("zoltam_dos_" + std::to_string(::getpid()));
        fs::create_directories(dir / "menus");
        std::ofstream(dir / "menus" / "START.PCX") << "x";
        std::ofstream(dir / "Options.cfg") << "x";
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

TEST_F(DosNames, ComponentsMatchWithoutRegardToCase) {
    const char *cases[][2] = {
        {".\\MENUS\\start.pcx", "./menus/START.PCX"},
        {"MENUS\\START.PCX", "menus/START.PCX"},
        {"options.CFG", "Options.cfg"},
        {".\\menus\\NUEVO.pcx", "./menus/NUEVO.pcx"},       // missing: spelling kept
        {"NADA\\menus\\start.pcx", "NADA/menus/start.pcx"}, // nothing below a miss
        {"..\\x", "../x"},
    };
    // Backslashes become slashes and each component is matched against what exists without regard
    // to case, taking the on-disk spelling; the streamed c[0] names any failing case.
    for (auto &c : cases) EXPECT_EQ(plat::dos_path(c[0]), c[1]) << c[0];
    // An absolute prefix is kept as given, and only the components below it are matched.
    EXPECT_EQ(plat::dos_path((dir.string() + "\\MENUS\\Start.Pcx").c_str()),
              (dir / "menus" / "START.PCX").string());
}

TEST_F(DosNames, OpenFindsAndCreates) {
    FILE *f = plat::dos_fopen(".\\MENUS\\START.pcx", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);
    // A name that matches nothing keeps its own spelling, so the new file is found afterwards as
    // KIVOR.CFG exactly.
    f = plat::dos_fopen("KIVOR.CFG", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists("KIVOR.CFG"));
}

TEST(Fonts, PrintableGlyphsAreDrawn) {
    auto blank8 = [](int c) {
        for (int r = 0; r < 8; ++r)
            if (plat::font8x8[c][r]) return false;
        return true;
    };
    auto blank16 = [](int c) {
        for (int r = 0; r < 16; ++r)
            if (plat::font8x16[c][r]) return false;
        return true;
    };
    EXPECT_TRUE(blank8(' '));
    for (int c = 33; c < 127; ++c) EXPECT_FALSE(blank8(c)) << c;
    for (int c = 33; c < 127; ++c)
        for (int r = 0; r < 16; ++r) ASSERT_EQ(plat::font8x16[c][r], plat::font8x8[c][r / 2]);
    for (int c : {129, 130, 144, 154, 160, 161, 162, 163, 164, 165, 166, 167, 168, 173})
        EXPECT_FALSE(blank16(c)) << c;
    for (int c = 176; c <= 223; ++c) EXPECT_FALSE(blank16(c)) << c;
    EXPECT_EQ(plat::font8x16[219][0], 0xFF);
    EXPECT_EQ(plat::font8x16[196][7], 0xFF); // single horizontal line across the cell
    EXPECT_EQ(plat::font8x16[179][0], 0x10); // single vertical line
    EXPECT_NE(plat::font8x8['A'][3], plat::font8x8['B'][3]);
}

// Reads four bytes starting at at as a big-endian value, the byte order PNG and zlib use for
// lengths, sizes and checksums.
uint32_t be32(const std::vector<uint8_t> &v, size_t at) {
    return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

TEST(Png, WrittenFileHoldsTheFrame) {
    plat::set_video_mode(320, 200);
    plat::set_dac(3, 63, 0, 63);
    for (int i = 0; i < 320 * 200; ++i) plat::video_memory()[i] = uint8_t(i % 5 == 0 ? 3 : 0);
    fs::path path = fs::temp_directory_path() / ("zoltam_png_" + std::to_string(::getpid()));
    ASSERT_TRUE(plat::test::save_png(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    fs::remove(path);

    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 33u);
    EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
    // Width and height sit at 16 and 20: the 8 signature bytes, then the IHDR length and type of 4
    // bytes each.
    EXPECT_EQ(be32(png, 16), 320u);
    EXPECT_EQ(be32(png, 20), 200u);
    // walk the chunks, checking every CRC, and inflate the stored blocks
    std::vector<uint8_t> z;
    size_t at = 8;
    bool end = false;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC over type plus data,
    // hence the 12 extra bytes and the CRC read at at+8+len.
    while (at + 12 <= png.size() && !end) {
        uint32_t len = be32(png, at);
        ASSERT_LE(at + 12 + len, png.size());
        EXPECT_EQ(be32(png, at + 8 + len), plat::detail::crc32(&png[at + 4], len + 4));
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        if (type == "IDAT") z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
        end = type == "IEND";
        at += 12 + len;
    }
    EXPECT_TRUE(end);
    EXPECT_EQ(at, png.size());
    std::vector<uint8_t> raw;
    // Skips the 2-byte zlib header; the loop accepts stored deflate blocks only, each a header
    // byte whose low bit marks the last block, then a little-endian length and its one's
    // complement.
    size_t p = 2;
    for (bool last = false; !last;) {
        ASSERT_LT(p + 5, z.size());
        last = z[p] & 1;
        size_t n = z[p + 1] | z[p + 2] << 8;
        ASSERT_EQ(n, size_t(uint16_t(~(z[p + 3] | z[p + 4] << 8))));
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
    }
    // Each of the 200 rows is one filter byte plus 320 RGB pixels of 3 bytes, 961 bytes, for
    // 192200 in all.
    ASSERT_EQ(raw.size(), 200u * (320 * 3 + 1));
    EXPECT_EQ(be32(z, p), plat::detail::adler32(raw.data(), raw.size()));
    int w, h;
    auto frame = plat::test::frame_rgb(&w, &h);
    for (int y = 0; y < 200; ++y) {
        // Filter type 0 leaves a row's bytes unchanged, so they must equal the frame's 960 RGB
        // bytes for that row.
        ASSERT_EQ(raw[y * 961], 0);
        ASSERT_TRUE(std::equal(frame.begin() + y * 960, frame.begin() + (y + 1) * 960,
                               raw.begin() + y * 961 + 1));
    }
}

TEST(Png, ChecksumsMatchKnownValues) {
    const uint8_t text[] = "123456789";
    EXPECT_EQ(plat::detail::crc32(text, 9), 0xCBF43926u);
    EXPECT_EQ(plat::detail::adler32(reinterpret_cast<const uint8_t *>("Wikipedia"), 9),
              0x11E60398u);
}

} // namespace
