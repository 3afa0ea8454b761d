#include "flow/main.h"

#include <cstdio>

int zoltam_main(int, char **) {
    std::printf("\nEntering ZOLTAMIRES World...\n");
    return 0;
}
