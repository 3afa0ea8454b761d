// The reader of the port's settings file over arbitrary text; what it reads is
// written back and read again to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    plat::PortSettings s;
    plat::parse_port_settings(std::string(reinterpret_cast<const char *>(data), size), &s);
    plat::PortSettings t;
    if (plat::parse_port_settings(plat::format_port_settings(s), &t) != 0) std::abort();
    if (plat::format_port_settings(t) != plat::format_port_settings(s)) std::abort();
    return 0;
}
