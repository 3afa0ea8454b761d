// Builds the game's archive: a 4-byte directory offset, the members one after
// the other, then a directory of 1000 entries of 112 bytes.
#pragma once

#include <string>
#include <vector>

namespace pak {

struct Member {
    std::string host_path; // file to pack
    std::string name;      // member name as the programs ask for it
};

// Empty on success, else a message. Refuses duplicate member names (compared
// without regard to case, as the reader does), names over 99 characters, more
// than 1000 members, unreadable files and an archive past 4 GB.
std::string build(const std::string &archive, const std::vector<Member> &members);

// Reads a list of lines "<host path> <member name>" (the member name is the
// last word; blank lines are skipped). Empty on success, else a message.
std::string read_list(const std::string &list_file, std::vector<Member> &members);

} // namespace pak
