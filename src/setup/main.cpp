/*
 * Runs the setup program directly, without locating files, returning its exit status.
 */
#include "setup/setup.h"

int main() {
    return setup::setup_main();
}
