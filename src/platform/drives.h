// DOS drives for the installer. C: is the user's home directory; D: onwards are
// the other writable mounted file systems, in mount order. Drive numbers follow
// DOS: 3 = C:, 4 = D:, ... 26 = Z:.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

constexpr int kPrimeraUnidad = 3;
constexpr int kUltimaUnidad = 26;

// Directory standing for the root of the drive; empty when there is no such drive.
std::string drive_root(int drive);
// Free space of the drive in KB (clipped to 31 bits); false when the drive does
// not answer.
bool drive_free_kb(int drive, int32_t *kb);
// A DOS path "C:\GAMES\ZOLTAM" as a path of this system (each existing component
// found without regard to case); empty when the drive is unknown or the text does
// not start with a drive letter and a colon.
std::string drive_path(const char *dos_name);

namespace test {
// Replaces the drive table by the drives given here alone: the drive's root (null
// removes it) and, when free_kb >= 0, the free space it reports.
void set_drive(int drive, const char *root, int64_t free_kb = -1);
void reset_drives(); // back to the real mounts
} // namespace test

} // namespace plat
