// The stage table reader over arbitrary text: every record is read to the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flow/fases.h"
#include "runtime/cfgscan.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TrapFatal trap;
    try {
        CfgScan s(std::string(reinterpret_cast<const char *>(data), size), "fases.scr");
        RegFase reg;
        while (BuscaFase(s, "FASE9", &reg)) {
        }
    } catch (const FatalError &) {
    }
    return 0;
}
