/*
 * Starts the setup program once the game's files are located, returning its status.
 */
#include "files/files.h"
#include "setup/setup.h"

int main() {
    files::locate();
    return setup::setup_main();
}
