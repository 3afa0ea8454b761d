/*
 * Writes what the data generators produce and records where it went. The member_* functions place
 * archive members under Out::stage_dir and record each as a (host path, member name) pair, while
 * the plain_* functions write straight under Out::game_dir and record the DOS-style name. Every
 * write goes through write_file, and every error ends the process through fail. write_pak_list
 * lists Out::members as they stand, so it belongs after the last member is added.
 */
#include "gen_out.h"

#include "lib/pcxwrite.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gen {

std::string host_name(const std::string &dos_name) {
    std::string s = dos_name;
    for (char &c : s)
        if (c == '\\') c = '/';
    while (s.rfind("./", 0) == 0) s = s.substr(2);
    return s;
}

void fail(const std::string &file, const std::string &why) {
    std::fprintf(stderr, "data error: %s: %s\n", file.c_str(), why.c_str());
    std::exit(1);
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    // Leave an unchanged file alone so that its time stamp stays.
    if (std::filesystem::exists(p) && std::filesystem::file_size(p) == bytes.size()) {
        // Reading is needed only when the sizes match; equal content returns before the file is
        // reopened for writing.
        if (read_file(path) == bytes) return;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream bad, so both cases end here.
    if (!f) fail(path, "cannot write");
}

std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) fail(path, "cannot read");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void put16(std::vector<uint8_t> &b, int v) {
    // Low byte first, keeping only the low 16 bits: 0x1234 gives 34 12, and -1 gives FF FF.
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t> &b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

void put_text(std::vector<uint8_t> &b, const std::string &s, size_t field) {
    for (size_t i = 0; i < field; i++)
        b.push_back(i < s.size() && i + 1 < field ? uint8_t(s[i]) : 0);
}

std::vector<uint8_t> encode_pcx(const art::Img &im, const art::Pal &pal) {
    if (im.w % 2 || im.w < 2 || im.h < 1) fail("picture", "width must be even");
    return pcx::encode(im.w, im.h, im.px.data(), pal.rgb);
}

void member_bytes(Out &o, const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string host = o.stage_dir + "/" + host_name(name);
    write_file(host, bytes);
    o.members.push_back({host, name});
}

void member_text(Out &o, const std::string &name, const std::string &text) {
    member_bytes(o, name, std::vector<uint8_t>(text.begin(), text.end()));
}

void member_pcx(Out &o, const std::string &name, const art::Img &im, const art::Pal &pal) {
    // Checked here as well, so that the error names the member rather than the generic "picture".
    if (im.w % 2) fail(name, "odd picture width");
    member_bytes(o, name, encode_pcx(im, pal));
}

void plain_bytes(Out &o, const std::string &name, const std::vector<uint8_t> &bytes) {
    // The host path is not recorded; plain keeps the name in its DOS form.
    write_file(o.game_dir + "/" + host_name(name), bytes);
    o.plain.push_back(name);
}

void plain_text(Out &o, const std::string &name, const std::string &text) {
    plain_bytes(o, name, std::vector<uint8_t>(text.begin(), text.end()));
}

void plain_pcx(Out &o, const std::string &name, const art::Img &im, const art::Pal &pal) {
    if (im.w % 2) fail(name, "odd picture width");
    plain_bytes(o, name, encode_pcx(im, pal));
}

void write_pak_list(const Out &o, const std::string &path) {
    std::string s;
    for (auto &m : o.members) s += m.first + " " + m.second + "\n";
    write_file(path, std::vector<uint8_t>(s.begin(), s.end()));
}

} // namespace gen
