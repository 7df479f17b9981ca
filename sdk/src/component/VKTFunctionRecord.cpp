#include <algorithm>

#include "platform/codec.h"
#include "sdk/component/VKTI.h"

namespace Veko::Interface {

namespace {
constexpr std::size_t NameUnits = sizeof(VKTFunctionRecord::name) / sizeof(char16_t);
}

std::wstring GetFunctionName(const VKTFunctionRecord& record)
{
    const char16_t* begin = record.name;
    const char16_t* end = std::find(begin, begin + NameUnits, u'\0');
    return platform::Utf16ToWide(std::u16string_view(begin, static_cast<std::size_t>(end - begin)));
}

void SetFunctionName(VKTFunctionRecord& record, std::wstring_view name)
{
    std::u16string units = platform::WideToUtf16(name);
    std::size_t count = std::min(units.size(), NameUnits - 1);
    // A surrogate pair is never cut in half.
    if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] < 0xDC00) --count;
    std::fill(std::begin(record.name), std::end(record.name), u'\0');
    std::copy_n(units.begin(), count, record.name);
}

}  // namespace Veko::Interface
