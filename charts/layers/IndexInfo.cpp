/*
 * Answers questions about an indicator's description, parameters and output values. Queries by
 * name ask the calculation engine first and fall back to the strategy service; queries by number
 * ask the engine alone. Both write into one static record, so a returned pointer, including one to
 * a parameter inside it, shows the last query's data and must be read before the next. The output
 * accessors at the end work on a caller's record and do not touch the shared one.
 */
#include "charts/layers/IndexInfo.h"

#include <algorithm>
#include <cstring>

#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyListI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/util/CodePage.h"

namespace {

constexpr std::size_t IndexNameAnsiRoom = 128;
constexpr std::size_t StrategyNameBytes = 16;
constexpr std::size_t StrategyTitleBytes = 50;

IndexInfoRecord& SharedIndexInfo()
{
    static IndexInfoRecord record {};
    return record;
}

// Cuts by bytes and copies no terminator, so a shorter text ends properly only because
// FillStrategyIndexInfo zeroes the record first.
void IndexCopyCut(const std::wstring& text, char* out, std::size_t bytes)
{
    const std::string ansi = WideToAnsi(text.c_str());
    std::memcpy(out, ansi.data(), std::min(ansi.size(), bytes));
}

// Null tells QueryIndexInfo that the engine does not know the indicator; the shared record is then
// left as the caller cleared it.
IndexInfoRecord* IndexInfoOfEngine(const tag_INDEXINFO* found)
{
    IndexInfoRecord& record = SharedIndexInfo();
    if (!found) return nullptr;
    record.id = found->id;
    std::memcpy(&record.info, found, sizeof record.info);
    return &record;
}

}  // namespace

void FillStrategyIndexInfo(IndexInfoRecord& record, std::int32_t id, int lineCount, const std::wstring& name,
                           const std::wstring& title)
{
    std::memset(&record, 0, sizeof record);
    record.id = id;
    record.info.place = 1;
    // The field is one byte; a count of 300 is held at 255 instead of wrapping to 44.
    record.info.lineCount = static_cast<std::uint8_t>(std::clamp(lineCount, 0, 255));
    IndexCopyCut(name, record.info.name, StrategyNameBytes);
    IndexCopyCut(title, record.info.desc, StrategyTitleBytes);
}

// Does not return null: an unknown name gives the zeroed record, so callers can read it without a
// check.
IndexInfoRecord* QueryIndexInfo(const std::wstring& name)
{
    IndexInfoRecord& record = SharedIndexInfo();
    std::memset(&record, 0, sizeof record);
    std::string ansi = WideToAnsi(name.c_str());
    if (ansi.size() > IndexNameAnsiRoom) ansi.resize(IndexNameAnsiRoom);
    if (IndexInfoOfEngine(CalcInterface::GetIndexInfo(ansi.c_str()))) return &record;

    const auto strategies = Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
    if (!strategies || !strategies->GetStrategyList()) return &record;
    Veko::Strategy::GuiStrategyProxyI* instance = strategies->GetInstance(name);
    if (!instance) return &record;
    const Veko::Strategy::StrategyIndicatorInfo info = instance->GetIndicatorInfo();
    FillStrategyIndexInfo(record, info.IndicatorId, instance->GetOutputCount(), info.Name, info.Title);
    return &record;
}

std::int32_t StrategyIndicatorIdOf(const std::wstring& name)
{
    const auto strategies = Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
    Veko::Strategy::StrategyListI* const list = strategies ? strategies->GetStrategyList() : nullptr;
    return list ? list->GetItemId(name) : 0;
}

IndexInfoRecord* QueryIndexInfoById(int number)
{
    IndexInfoRecord& record = SharedIndexInfo();
    std::memset(&record, 0, sizeof record);
    IndexInfoOfEngine(CalcInterface::GetIndexInfo(number));
    return &record;
}

const tag_INDEXPARAM* GetIndexParam(const std::wstring& name, int i)
{
    const IndexInfoRecord* record = QueryIndexInfo(name);
    // An unknown name has paramCount 0, so this refuses every index for it.
    if (i < 0 || i >= record->info.paramCount || i >= IndexMaxParams) return nullptr;
    return &record->info.params[i];
}

double GetIndexParamValue(const std::wstring& name, int i, int periodCode)
{
    const IndexInfoRecord* record = QueryIndexInfo(name);
    if (i < 0 || i >= record->info.paramCount || i >= IndexMaxParams) return 0;
    const tag_INDEXPARAM& param = record->info.params[i];
    if (param.hidden != 0) return 0;
    const tag_PARAMPERIOD stored = CalcInterface::GetParamPeriod(record->info.paramTable, i, periodCode);
    // The value stored for this period wins unless it is flagged to use the parameter's default.
    return stored.useDefault ? param.defaultValue : stored.value;
}

int GetOutputKind(const _outputdata* record)
{
    return record ? record->kind : 1;
}

// Returns a shared empty value, not null, for anything out of range.
const CalcParam* GetOutputValue(const _outputdata* record, int series, int index)
{
    static const CalcParam empty {};
    if (!record || series < 0 || index < 0 || static_cast<std::uint32_t>(index) >= record->count) return &empty;
    if (series == 0) return record->values ? &record->values[index] : &empty;
    // Series 0 lives in values; the later ones lie back to back in further, count entries each.
    // With a count of 100, series 2 at index 5 is entry 105.
    const std::uint64_t at = static_cast<std::uint64_t>(series - 1) * record->count + static_cast<std::uint32_t>(index);
    if (!record->further || at >= record->furtherLength) return &empty;
    return &record->further[at];
}
