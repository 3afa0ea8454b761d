#include "files/files.h"
#include "joypad/launcher.h"

// The log is the one place the game's console output survives on a desktop. The
// game is the one beside this program; installed, the log goes to the player's
// folder.
int main() {
    files::locate();
    return LanzaJuego(files::program("ZOLTAM").c_str(), files::user_file("wzoltam.log").c_str());
}
