/*
 * Joins chosen fields of a record into one line with bars as the main separators. An absent field
 * leaves its place empty, so the remaining parts keep their order. The order and trade lines take
 * the field texts as they are, while the position line also turns codes into words.
 */
#include "entity/books/TraceTexts.h"

#include "entity/books/BookRecords.h"

namespace Veko::Account {

std::wstring OrderLogText(const Json::Value& r)
{
    const auto f = [&](const wchar_t* field) { return FieldText(r, field); };
    return f(L"54") + L"|" + f(L"63") + L"|" + f(L"270") + L"|" + L"已成交:" + f(L"113") + L"|" + f(L"118") + L"|" +
           f(L"348") + L"|" + L"委托号:" + f(L"65") + L"|" + L"价格:" + f(L"40") + L"," + f(L"129") + L"|" +
           L"委托数量:" + f(L"130") + L"|" + f(L"157") + L"|" + f(L"160") + L"  " + f(L"159") + L"|" + f(L"163");
}

std::wstring TradeTraceText(const Json::Value& r)
{
    const auto f = [&](const wchar_t* field) { return FieldText(r, field); };
    return f(L"54") + L"|" + f(L"63") + L"|" + f(L"270") + L"|" + f(L"113") + L"手|" + f(L"114") + L"|" + f(L"173") +
           L"  " + f(L"116") + L"|" + f(L"118") + L"|" + f(L"348") + L"|" + L"委托编号:" + f(L"65") + L"|" +
           L"成交编号:" + f(L"66") + L"|";
}

std::wstring PositionTraceText(const Json::Value& r)
{
    const auto f = [&](const wchar_t* field) { return FieldText(r, field); };
    const std::wstring hedge = f(L"119");
    const std::wstring part = f(L"742");
    // Unknown codes fall to the last choice: a direction other than "0", even a missing one,
    // prints as 卖, and a hedge code other than "1" or "2" as 保值. An unknown "742" prints nothing.
    return f(L"54") + L"|" + f(L"63") + L"|" + (f(L"112") == L"0" ? L"买" : L"卖") + L"|" +
           (hedge == L"1" ? L"投机" : hedge == L"2" ? L"套利" : L"保值") + L"|" + L"总手:" + f(L"135") + L"|" +
           L"可用数量:" + f(L"137") + L"|" + L"冻结数量:" + f(L"145") + L"|" + L"保证金:" + f(L"152") + L"|" +
           (part == L"1" ? L"昨仓" : part == L"2" ? L"今仓" : L"");
}

}  // namespace Veko::Account
