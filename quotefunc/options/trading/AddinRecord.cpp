/*
 * Builds the window name for each kind of add-in request and writes the request's fields into the
 * SDK's record at their byte offsets.
 */
#include "options/trading/AddinRecord.h"

#include <algorithm>
#include <cstring>

#include "sdk/component/VKTI.h"
#include "sdk/util/TextFormat.h"

namespace zrfunc {

std::wstring AddinWindowName(std::int32_t kind, int number)
{
    switch (kind) {
    case AddinKindOrderWindow: return FormatText(L"-%d%s", number, L"-@");
    // Two legs give "-705-@"; five are cut to three and give "-706-@", and a negative count gives
    // "-703-@".
    case AddinKindCombination: return FormatText(L"-%d-@", 703 + std::clamp(number, 0, 3));
    case AddinKindQuery: return FormatText(L"-%d_1-@", 906);
    default: return {};
    }
}

void FillAddinRecord(Veko::Interface::VKTFunctionRecord& record, std::uint32_t window, std::int32_t command,
                     std::int32_t kind, const std::wstring& name)
{
    // Assigning a fresh record first clears whatever an earlier request left in it, so a shorter
    // name leaves no old text behind.
    record = Veko::Interface::VKTFunctionRecord();
    record.window = window;
    record.command = command;
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + Veko::Interface::VKTRecordSubCommandOffset, &kind, sizeof kind);
    Veko::Interface::WriteRecordText(record, Veko::Interface::VKTRecordCallerOffset, Veko::Interface::VKTRecordCallerUnits,
                                     name.c_str());
}

}  // namespace zrfunc
