// Where the programs' files live and how they are saved.
//
// A folder whose current directory holds the game's archive is the game folder:
// data, settings and logs all live there. Otherwise the programs were installed:
// they read their data from the installed data folder, found from their own
// location (<prefix>/bin/.. /share/zoltamires), and keep the player's own files in
// $XDG_CONFIG_HOME/zoltamires (by default ~/.config/zoltamires).
//
// A save goes to a temporary name beside the target, is flushed to the disk, then
// renamed over it: a stop at any point leaves the old file or the new one under
// the real name, never a part of either.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace files {

// ---- Places ---------------------------------------------------------------
// Decides, once at start-up, where this program's files live, and sweeps the
// stale save temporaries from the player's folder.
void locate(const char *archive = "ZOLTAM.PAK");
// The same from explicit facts: the program's own path and the environment's
// XDG_CONFIG_HOME and HOME (null when unset).
void locate_from(const char *archive, const std::string &self, const char *xdg_config_home,
                 const char *home);
void reset(); // back to the game folder, the current directory
bool installed();
// The installed data folder; empty in a game folder (the current directory).
const std::string &data_dir();
// The player's folder; empty in a game folder.
const std::string &user_dir();
// Where a player's file (settings, log, screenshots) is read and saved; the
// player's folder is created on the way when it is missing.
std::string user_file(const char *name);
// The folder of the player's files, created when missing: "." in a game folder.
std::string user_folder();
// A settings file the data folder has a default of: the player's own copy when
// there is one, else the default.
std::string settings_file(const char *name);
// The path of another program of the set by its own name in the game folder
// ("ZOLTAM", "setup", "install", "joypad"): beside this program, under the
// installed name when installed.
std::string program(const char *name);
// The installed name of a program ("ZOLTAM" -> "zoltamires").
const char *installed_name(const char *name);

// ---- Saving ---------------------------------------------------------------
struct NewFile {
    FILE *f = nullptr;  // write here between open and commit
    std::string target; // the real name
    std::string temp;   // the temporary name, beside the target
};

// Creates the temporary file for `target` (a path of this system) with the given
// permission bits (less the umask). False, with errno set, when it cannot.
bool new_file_open(NewFile &nf, const std::string &target, mode_t mode = 0644);
// Flushes the written data to the disk and renames the file over the target.
// False, with errno set, on any write error; the target is then untouched and
// the temporary file removed.
bool new_file_commit(NewFile &nf);
// Gives up: the temporary file goes, the target is untouched.
void new_file_abort(NewFile &nf);

// Says in a few words why a file could not be written or read, for the
// messages that name the file (the common causes in the programs' language).
const char *reason(int err);

// Removes the temporaries that stopped saves left in `folder` (hidden names
// ".NAME.XXXXXX", regular files of this user) once they are older than
// `min_age` seconds: a save still running is never touched. Returns how many went.
int sweep_temporaries(const std::string &folder, int min_age = 60);

// ---- Reading --------------------------------------------------------------
// Closes a reader's file however the reader leaves: at its end, or through a
// fatal error that a caller turns into an exception.
class OpenFile {
  public:
    explicit OpenFile(FILE *f) : f_(f) {}
    ~OpenFile() {
        if (f_) std::fclose(f_);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    FILE *get() const { return f_; }
    explicit operator bool() const { return f_ != nullptr; }

  private:
    FILE *f_;
};

namespace test {
// Called by new_file_commit once the data is on the disk and before the rename,
// with the target's path; a test stops the process there. Null to remove.
void set_commit_hook(void (*fn)(const char *target));
} // namespace test

} // namespace files
