// The options screen reads: its row cursor looks nothing like the device
// markers, and the device names are tall enough.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace art {

struct PicCheck {
    int w = 0, h = 0;
    const uint8_t *px = nullptr;  // w * h indices, 0 transparent
    const uint8_t *pal = nullptr; // 768 components 0-63
};

// The problems found, as (file, why); figures are printed.
std::vector<std::pair<std::string, std::string>> check_options_readable(const PicCheck &cursor,
                                                                        const PicCheck &marker);

} // namespace art
