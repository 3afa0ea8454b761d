/*
 * Locates the game's files, then hands the arguments to the game's main.
 */
#include "files/files.h"
#include "flow/main.h"

int main(int argc, char **argv) {
    files::locate();
    return zoltam_main(argc, argv);
}
