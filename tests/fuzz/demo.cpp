// The demo reader over arbitrary bytes; what it accepts must write back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/demo_fichero.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Demo d;
    std::string error;
    if (LeeDemo(data, size, &d, &error)) {
        std::vector<uint8_t> b = EscribeDemo(d);
        Demo e;
        if (!LeeDemo(b.data(), b.size(), &e, &error) || e.Frames != d.Frames) std::abort();
    }
    return 0;
}
