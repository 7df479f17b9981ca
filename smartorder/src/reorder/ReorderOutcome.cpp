/*
 * Translates order status codes into the finish codes of a re-order, formats the log line for a
 * new one and loads the result texts. QueryAttempt joins the parts: it asks for an order's status
 * and derives from it both the code and whether the attempt has ended.
 */
#include "smartorder/reorder/ReorderOutcome.h"

#include <array>

#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StgyOrderProxy.h"

namespace Veko::AutoOrder {

namespace {

// One status with its two codes: `normal` for an ordinary end, `stopped` when the re-order was
// being stopped.
struct StatusCodes {
    const wchar_t* status;
    std::int32_t normal;
    std::int32_t stopped;
};

// There is no code 22: "e" gives 1010 at a normal end.
constexpr std::array<StatusCodes, 12> FinishStates { {
    { L"x", 13, 1 },
    { L"0", 14, 2 },
    { L"1", 15, 3 },
    { L"2", 16, 4 },
    { L"3", 17, 5 },
    { L"4", 18, 6 },
    { L"5", 19, 7 },
    { L"6", 20, 8 },
    { L"8", 21, 9 },
    { L"e", 1010, 10 },
    { L"h", 23, 11 },
    { L"p", 24, 12 },
} };

}  // namespace

// Status "5" gives 19, or 7 with `stop`. An unlisted or empty status gives 0.
std::int32_t MapFinishState(const std::wstring& status, bool stop)
{
    for (const StatusCodes& entry : FinishStates)
        if (status == entry.status) return stop ? entry.stopped : entry.normal;
    return 0;
}

// Having a finish code does not mean the attempt is over: "2" maps to 16 but does not end it.
bool EndsAttempt(const std::wstring& status)
{
    return status == L"3" || status == L"4" || status == L"5" || status == L"e";
}

AttemptState QueryAttempt(const Json::Value& eAccountId, const std::wstring& orderId, bool stop)
{
    AttemptState attempt;
    std::wstring status;
    // Fills `status` and both volumes through its arguments, so it must run before the two lines
    // that evaluate `status`.
    attempt.text = GetOrderStatus(eAccountId, orderId, status, attempt.total, attempt.traded);
    attempt.ended = EndsAttempt(status);
    attempt.code = MapFinishState(status, stop);
    return attempt;
}

std::wstring FormatAddLine(const Json::Value& record)
{
    const Json::Value& order = At(record, { L"Order" });
    auto text = [&](const wchar_t* member) { return ReadText(At(order, { member })); };
    return platform::FormatW(L"新增|%s|%s|%s|%d|%s|%s|%s|%s|%d|%s", ReadText(At(record, { L"ReorderId" })).c_str(),
                             ReadText(At(order, { L"Contract", L"ExchangeCode" })).c_str(),
                             ReadText(At(order, { L"Contract", L"ContractCode" })).c_str(),
                             ReadInt(At(order, { L"Volume" })), text(L"Direction").c_str(), text(L"OffsetFlag").c_str(),
                             text(L"PriceType").c_str(), text(L"LimitPriceType").c_str(),
                             ReadInt(At(order, { L"LimitPriceOffset" })), text(L"LimitPrice").c_str());
}

// A root that is not an array adds nothing. An entry without a message falls back to
// "DefaultError".
void LoadResultTexts(const std::wstring& path, ResultTexts& texts)
{
    const Json::Value root = Utility::ReadJsonFile(path, Utility::JsonFileOptions());
    for (Json::ArrayIndex i = 0; root.isArray() && i < root.size(); ++i)
        texts.Set(ReadInt(At(root[i], { L"ResultCode" })), ReadText(At(root[i], { L"ResultMsg" }), L"DefaultError"));
}

std::wstring ResultTextsPath() { return platform::GetCfgFolder() + L"/Strategy/ReorderMsgCfg.json"; }

}  // namespace Veko::AutoOrder
