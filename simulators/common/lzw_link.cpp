#include "common/lzw_link.h"

namespace sim {

bool LzwCompress(std::string_view, std::string& out)
{
    out.clear();
    return false;
}

}  // namespace sim
