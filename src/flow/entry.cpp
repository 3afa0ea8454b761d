#include "flow/main.h"

int main(int argc, char **argv) {
    return zoltam_main(argc, argv);
}
