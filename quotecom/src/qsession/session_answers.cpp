#include "quotecom/qsession/session_answers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "quotecom/base64_text.h"
#include "sdk/codec/md5.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/JPath.h"

namespace Veko::QuoteCom {

namespace {

const wchar_t* const kMarketRights = L"jpath://KRLT/Veko/System/Quote/MarketRights";

constexpr std::size_t kBodyAt = 12;
constexpr std::size_t kLoginFixedEnd = 473;
constexpr std::size_t kMarketRightSize = 6;
constexpr std::size_t kServerSize = 44;
constexpr std::size_t kErrorAnswerMin = 136;
constexpr std::size_t kInfoMarketsAt = 30;
constexpr std::size_t kInfoRecordSize = 70;
constexpr std::size_t kMaxTradeFields = 4;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t U32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// UTF-16LE units from `at` up to the terminator, never reaching `end`.
std::wstring Utf16Text(const std::uint8_t* bytes, std::size_t at, std::size_t end)
{
    std::u16string units;
    for (; at + 1 < end; at += 2) {
        const char16_t unit = static_cast<char16_t>(U16(bytes + at));
        if (unit == 0) break;
        units.push_back(unit);
    }
    return platform::Utf16ToWide(units);
}

// ANSI bytes from `at` up to the terminator, never reaching `end`.
std::wstring AnsiText(const std::uint8_t* bytes, std::size_t at, std::size_t end)
{
    if (at >= end) return {};
    const char* text = reinterpret_cast<const char*>(bytes + at);
    const auto found = static_cast<const char*>(std::memchr(text, 0, end - at));
    return platform::AnsiToWide(std::string_view(text, found ? static_cast<std::size_t>(found - text) : end - at));
}

Json::Value IntArray8(const std::uint8_t* p, int count)
{
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < count; ++i) list.append(static_cast<int>(p[i]));
    return list;
}

// All bits set grant the market whole, none refuse it; otherwise the bits, highest first.
Json::Value MarketRight(std::uint32_t rights)
{
    if (rights == 0xFFFFFFFFu) return Json::Value(true);
    if (rights == 0) return Json::Value(false);
    Json::Value bits(Json::arrayValue);
    for (int i = 0; i < 32; ++i) bits.append(((rights >> (31 - i)) & 1u) != 0);
    return bits;
}

Json::Value ServerInfo(const std::uint8_t* r)
{
    Json::Value server(Json::objectValue);
    server[L"SrvType"] = static_cast<int>(U16(r));
    server[L"SrvID"] = static_cast<int>(U16(r + 2));
    server[L"Port"] = static_cast<int>(U16(r + 4));
    server[L"SrvAddr"] = Json::UInt(U32(r + 6));
    server[L"Name"] = AnsiText(r, 10, 22);
    server[L"UserRights"] = IntArray8(r + 22, 20);
    server[L"UserLevel"] = static_cast<int>(U16(r + 42));
    return server;
}

int MinuteOfDay(std::uint16_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

MarketGroup GroupRecord(const std::uint8_t* r)
{
    MarketGroup group;
    group.Flag = r[0];
    group.Name = Utf16Text(r, 1, 43);
    group.Code = AnsiText(r, 43, 52);
    // Only four begin and four end times fit the record.
    const std::size_t fields = std::min<std::size_t>(r[52], kMaxTradeFields);
    for (std::size_t i = 0; i < fields; ++i) {
        group.TradeBegins.push_back(MinuteOfDay(U16(r + 53 + 2 * i)));
        group.TradeEnds.push_back(MinuteOfDay(U16(r + 61 + 2 * i)));
    }
    group.AskBidCount = r[69];
    return group;
}

// The upper-case MD5 of the stored rights as compact JSON in UTF-16LE; empty without rights.
std::wstring MarketFlag()
{
    const Json::Value rights = GetJPathValue(kMarketRights);
    if (rights.isNull()) return {};
    const std::string bytes = platform::WideToUtf16LE(Json::FastWriter().write(rights));
    const std::string hex = Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return std::wstring(hex.begin(), hex.end());
}

}  // namespace

Json::Value DecodeLoginAnswer(const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes || length < kBodyAt + 1) return Json::Value();
    Json::Value answer(Json::objectValue);
    answer[L"LoginType"] = static_cast<int>(bytes[12]);
    if (bytes[12] != 0) return answer;
    if (length < kLoginFixedEnd) return Json::Value();

    answer[L"Token"] = Json::UInt(U32(bytes + 13));
    std::uint8_t code[24];
    std::memcpy(code, bytes + 17, sizeof code);
    answer[L"TokenCode"] = Base64EncodeValue24(code);
    answer[L"UserType"] = static_cast<int>(U16(bytes + 41));
    answer[L"UserLevel"] = static_cast<int>(U16(bytes + 43));
    answer[L"ExpireDate"] = Json::UInt(U32(bytes + 45));
    Json::Value ri(Json::arrayValue), rs(Json::arrayValue);
    for (int i = 0; i < 50; ++i) {
        ri.append(Json::UInt(U32(bytes + 49 + 4 * i)));
        rs.append(static_cast<int>(U16(bytes + 249 + 2 * i)));
    }
    answer[L"RI"] = std::move(ri);
    answer[L"RS"] = std::move(rs);
    answer[L"RB"] = IntArray8(bytes + 349, 100);
    answer[L"UserRights"] = IntArray8(bytes + 449, 20);
    const std::size_t markets = U16(bytes + 469);
    const std::size_t servers = U16(bytes + 471);
    answer[L"MarketRecords"] = static_cast<int>(markets);
    answer[L"SrvRecords"] = static_cast<int>(servers);

    const std::size_t serversAt = kLoginFixedEnd + markets * kMarketRightSize;
    if (length < serversAt) return answer;
    Json::Value rights(Json::objectValue);
    for (std::size_t i = 0; i < markets; ++i) {
        const std::uint8_t* r = bytes + kLoginFixedEnd + i * kMarketRightSize;
        rights[std::to_wstring(U16(r))] = MarketRight(U32(r + 2));
    }
    answer[L"MarketRights"] = std::move(rights);

    // The server records follow the market records.
    if (length < serversAt + servers * kServerSize) return answer;
    Json::Value infos(Json::arrayValue);
    for (std::size_t i = 0; i < servers; ++i) infos.append(ServerInfo(bytes + serversAt + i * kServerSize));
    answer[L"SrvInfos"] = std::move(infos);
    return answer;
}

Json::Value DecodeErrorAnswer(const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes || length < kErrorAnswerMin) return Json::Value();
    Json::Value error(Json::objectValue);
    error[L"MainType"] = static_cast<int>(bytes[12]);
    error[L"ChildType"] = static_cast<int>(bytes[13]);
    error[L"ErrorCode"] = static_cast<int>(U16(bytes + 14));
    error[L"ErrorDescription"] = Utf16Text(bytes, 16, length);
    return error;
}

bool HasMarketRight(int marketId)
{
    const bool rightsStored = !GetJPathValue(kMarketRights).isNull();
    const Json::Value entry = GetJPathValue(std::wstring(kMarketRights) + L"/" + std::to_wstring(marketId));
    if (entry.isBool()) return entry.asBool();
    if (entry.isArray()) return true;
    return !rightsStored;
}

bool DecodeMarketInfo(const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes || length < kInfoMarketsAt) return false;
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return false;

    const std::uint32_t updateDate = U32(bytes + 20);
    const std::uint32_t updateTime = U32(bytes + 24);
    const std::size_t markets = U16(bytes + 28);
    std::size_t at = kInfoMarketsAt;
    for (std::size_t m = 0; m < markets; ++m) {
        if (length - at < kInfoRecordSize) return false;
        const std::uint8_t* record = bytes + at;
        const std::size_t groups = U16(record + 58);
        at += kInfoRecordSize;
        if ((length - at) / kInfoRecordSize < groups) return false;
        const std::uint8_t* groupRecords = bytes + at;
        at += groups * kInfoRecordSize;

        const int marketId = U16(record);
        auto market = data->GetMarketData(marketId);
        if (!market) {
            data->AddMarket(marketId);
            market = data->GetMarketData(marketId);
        }
        if (!market) continue;
        market->TimeZone = static_cast<std::int16_t>(U16(record + 54));
        market->Code = AnsiText(record, 45, 54);
        market->Name = Utf16Text(record, 3, 45);
        market->StartTime = U16(record + 60);
        market->EndTime = U16(record + 62);
        data->SetMarketData(*market);
        for (std::size_t g = 0; g < groups; ++g)
            data->AssignGroup(marketId, static_cast<std::int32_t>(g), GroupRecord(groupRecords + g * kInfoRecordSize));
    }

    Json::Value resume(Json::objectValue);
    // Read back as integers by the name-table request.
    resume[L"UpdateDate"] = static_cast<int>(updateDate);
    resume[L"UpdateTime"] = static_cast<int>(updateTime);
    const std::wstring flag = MarketFlag();
    if (!flag.empty()) resume[L"MarketFlag"] = flag;
    data->SetMarketInfoResume(std::move(resume));
    return true;
}

void InstallSessionAnswerDecoders(QuoteAnswerDecoders& decoders)
{
    decoders.loginAnswer = DecodeLoginAnswer;
    decoders.errorAnswer = DecodeErrorAnswer;
    decoders.marketInfo = [](const std::uint8_t* bytes, std::size_t length) { DecodeMarketInfo(bytes, length); };
}

}  // namespace Veko::QuoteCom
