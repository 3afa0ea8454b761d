// The silhouette reader of the data checks over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/silueta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    silueta::Mask m;
    std::string err;
    if (silueta::from_pcx(b, m, err)) (void)silueta::overlap(m, m, 16);
    return 0;
}
