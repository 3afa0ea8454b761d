// The setup program's reader of kivor.cfg over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "setup/setup.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TrapFatal trap;
    try {
        setup::LeeConfiguracionDe(std::string(reinterpret_cast<const char *>(data), size),
                                  "kivor.cfg");
    } catch (const FatalError &) {
    }
    return 0;
}
