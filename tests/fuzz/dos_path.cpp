// DOS file names from data files and the command line, resolved on disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string name(reinterpret_cast<const char *>(data), size);
    std::string path = plat::dos_path(name.c_str());
    // the mapping only turns backslashes into slashes and changes case
    if (path.size() > name.size() && name.find('\0') == std::string::npos) __builtin_trap();
    return 0;
}
