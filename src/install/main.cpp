/*
 * Runs the installer and returns its exit status.
 */
#include "install/install.h"

int main() {
    return install::install_main();
}
