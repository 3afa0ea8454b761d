// The game's reader of Options.cfg over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flow/main.h"
#include "runtime/cfgscan.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TrapFatal trap;
    try {
        // The input is scanned from memory under the name "Options.cfg", and LoadOptionsDe reads
        // the settings from that scanner.
        CfgScan s(std::string(reinterpret_cast<const char *>(data), size), "Options.cfg");
        LoadOptionsDe(s);
    } catch (const FatalError &) {
    }
    return 0;
}
