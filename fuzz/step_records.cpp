// The trade-API stand-in's reader of the broker's STEP answers: a JSON array of records read
// in place, then written back and read again to the same set.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "record_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    steptrade::RecordSet set;
    std::string why;
    if (!set.FromJson(std::string_view(reinterpret_cast<const char*>(data), size), &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::string once = set.ToJson();
    steptrade::RecordSet again;
    if (!again.FromJson(once, &why) || again.ToJson() != once || again.RecordCount() != set.RecordCount()) std::abort();
    return 0;
}
