/*
 * Finds the program's files, then runs the installer and returns its exit status.
 */
#include "files/files.h"
#include "install/install.h"

int main() {
    files::locate();
    return install::install_main();
}
