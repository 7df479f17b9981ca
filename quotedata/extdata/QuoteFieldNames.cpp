#include "extdata/QuoteFieldNames.h"

#include <utility>

#include "extdata/LazyInstance.h"

namespace Veko {
namespace {

LazyInstance<QuoteFieldNames> g_fieldNamesInstance;

// In the order Init registers them.
constexpr std::pair<int, const wchar_t*> FixedFields[] = {
    { 21, L"Field.BaseQuote.UpdateDate" },   { 22, L"Field.BaseQuote.UpdateTime" },
    { 26, L"Field.BaseQuote.Open" },         { 27, L"Field.BaseQuote.High" },
    { 28, L"Field.BaseQuote.Low" },          { 29, L"Field.BaseQuote.Now" },
    { 30, L"Field.BaseQuote.RiseLimit" },    { 31, L"Field.BaseQuote.FallLimit" },
    { 23, L"Field.BaseQuote.LastClose" },    { 24, L"Field.BaseQuote.LastClear" },
    { 33, L"Field.BaseQuote.TodayClose" },   { 34, L"Field.BaseQuote.TodayClear" },
    { 25, L"Field.BaseQuote.LastAmount" },   { 35, L"Field.BaseQuote.Volume" },
    { 36, L"Field.BaseQuote.Turnover" },     { 39, L"Field.BaseQuote.Amount" },
    { 37, L"Field.BaseQuote.VolSell" },      { 40, L"Field.BaseQuote.BidPrice" },
    { 41, L"Field.BaseQuote.BidVolume" },    { 42, L"Field.BaseQuote.AskPrice" },
    { 43, L"Field.BaseQuote.AskVolume" },    { 47, L"Field.BaseQuote.CurrentVolume" },
    { 48, L"Field.BaseQuote.Liquidity" },    { 64, L"Field.BaseQuote.5MinUp" },
    { 1003, L"Field.BaseQuote.Avg5Volume" },
};
static_assert(std::size(FixedFields) == 25);

}  // namespace

QuoteFieldNames& QuoteFieldNames::Instance() { return g_fieldNamesInstance.Get(); }

void QuoteFieldNames::DestroyInstance() { g_fieldNamesInstance.Reset(); }

void QuoteFieldNames::Init()
{
    for (const auto& [number, name] : FixedFields) AddField(number, name);
}

void QuoteFieldNames::AddField(int number, const std::wstring& name)
{
    std::lock_guard lock(m_lock);
    m_numbersByName[name] = number;
    m_namesByNumber[number] = name;
}

std::vector<int> QuoteFieldNames::NumbersOfNames(const std::vector<std::wstring>& names) const
{
    std::lock_guard lock(m_lock);
    std::vector<int> numbers;
    for (const std::wstring& name : names) {
        const auto found = m_numbersByName.find(name);
        if (found != m_numbersByName.end() && found->second >= 0) numbers.push_back(found->second);
    }
    return numbers;
}

std::wstring QuoteFieldNames::NameOfNumber(int number) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_namesByNumber.find(number);
    return found == m_namesByNumber.end() ? std::wstring() : found->second;
}

}  // namespace Veko
