// The overlay: nothing to draw yet.
#include "platform/overlay.h"

namespace plat::detail {

bool overlay_active() {
    return false;
}

void overlay_apply(uint32_t *, int, int, int) {}

} // namespace plat::detail
