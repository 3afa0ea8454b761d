// Where the data generators put what they make: archive members go to a staging
// folder and into the archive list, plain files straight into the game folder.
#pragma once

#include "art_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct Out {
    std::string stage_dir;                                    // archive members before packing
    std::string game_dir;                                     // the ready-to-run game folder
    std::vector<std::pair<std::string, std::string>> members; // host path, member name
    std::vector<std::string> plain;                           // names as install.scr lists them
};

// ".\MENUS\start.pcx" -> "MENUS/start.pcx"
std::string host_name(const std::string &dos_name);

std::vector<uint8_t> encode_pcx(const art::Img &im, const art::Pal &pal);

void member_bytes(Out &o, const std::string &name, const std::vector<uint8_t> &bytes);
void member_text(Out &o, const std::string &name, const std::string &text);
void member_pcx(Out &o, const std::string &name, const art::Img &im, const art::Pal &pal);
void plain_bytes(Out &o, const std::string &name, const std::vector<uint8_t> &bytes);
void plain_text(Out &o, const std::string &name, const std::string &text);
void plain_pcx(Out &o, const std::string &name, const art::Img &im, const art::Pal &pal);

// Writes the archive list ("<host path> <member name>" per line) for the packer.
void write_pak_list(const Out &o, const std::string &path);

void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> read_file(const std::string &path);

// Little-endian helpers for binary formats.
void put16(std::vector<uint8_t> &b, int v);
void put32(std::vector<uint8_t> &b, uint32_t v);
void put_text(std::vector<uint8_t> &b, const std::string &s, size_t field);

[[noreturn]] void fail(const std::string &file, const std::string &why);

} // namespace gen
