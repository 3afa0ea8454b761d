// The high-score table's reader over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flow/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TablaRecords t;
    LeeRecordsDe(t, std::string(reinterpret_cast<const char *>(data), size), "zoltamires.hi");
    // what was kept is whole, ordered and written back as it was read
    for (int i = 1; i < t.Num; i++)
        if (t.Lista[i].Puntos > t.Lista[i - 1].Puntos) __builtin_trap();
    TablaRecords u;
    LeeRecordsDe(u, EscribeRecords(t), "zoltamires.hi");
    if (u.Num != t.Num || EscribeRecords(u) != EscribeRecords(t)) __builtin_trap();
    return 0;
}
