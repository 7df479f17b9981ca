#include "trade/front/front_records.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "common/request_log.h"
#include "platform/codec.h"
#include "trade/front/front_codec.h"

namespace sim::trade::front {

namespace {

std::optional<int> WholeInt(std::string_view text)
{
    int value = 0;
    if (text.empty() || text.size() > 11)
        return std::nullopt;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), end, value);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Reads up to the next "|" from `at`; false when none is left.
bool TakeField(std::string_view text, std::size_t& at, std::string& field)
{
    const std::size_t bar = text.find('|', at);
    if (bar == std::string_view::npos)
        return false;
    field.assign(text.substr(at, bar - at));
    at = bar + 1;
    return true;
}

bool TakeBytes(std::string_view text, std::size_t& at, const std::string& lengthField, std::string& bytes,
               const char* what, std::string& why)
{
    const auto length = lengthField.empty() ? std::optional<int>(0) : WholeInt(lengthField);
    if (!length || *length < 0 || std::size_t(*length) > text.size() - at) {
        why = std::string(what) + " length \"" + Utf8Of(lengthField) + "\" runs past the record";
        return false;
    }
    bytes.assign(text.substr(at, std::size_t(*length)));
    at += std::size_t(*length);
    return true;
}

// The login's raw tail after its block-length field, at `at`.
void ParseLoginTail(std::string_view text, std::size_t at, RequestRecord& r, std::string& why)
{
    std::string relayLength, separator;
    if (!TakeBytes(text, at, r.Field(kLoginBlockLengthField), r.block, "terminal information", why))
        return;
    if (!TakeField(text, at, r.relayAddress) || !TakeField(text, at, relayLength)) {
        why = "login ends inside its relayed information";
        return;
    }
    if (!TakeBytes(text, at, relayLength, r.relayed, "relayed information", why))
        return;
    if (!TakeField(text, at, separator) || !separator.empty() || !TakeField(text, at, r.processor) ||
        !TakeField(text, at, r.product))
        why = "login ends before its processor and system descriptions";
}

}  // namespace

const std::string& RequestRecord::Field(std::size_t index) const
{
    static const std::string empty;
    return index < fields.size() ? fields[index] : empty;
}

std::optional<RequestRecord> ParseRequest(std::string_view text, std::string& why)
{
    why.clear();
    if (text.size() < 2 || text.substr(0, 2) != "R|")
        return std::nullopt;
    RequestRecord r;
    std::size_t at = 0;
    auto take = [&](std::size_t upTo) {
        for (std::string field; r.fields.size() < upTo && TakeField(text, at, field);)
            r.fields.push_back(field);
    };
    take(kCommandField + 1);
    if (const auto command = WholeInt(r.Field(kCommandField)); command && *command > 0)
        r.command = *command;
    r.id = WholeInt(r.Field(kIdField));
    if (r.command != kLogin) {
        take(std::size_t(-1));
        if (at < text.size())
            r.fields.emplace_back(text.substr(at));
        return r;
    }
    take(kLoginBlockLengthField + 1);
    if (r.fields.size() <= kLoginBlockLengthField)
        why = "login of " + std::to_string(r.fields.size()) + " fields";
    else
        ParseLoginTail(text, at, r, why);
    return r;
}

std::size_t FieldsOf(int command)
{
    static const std::map<int, std::size_t> fields = {
        { kLogin, 13 },          { kLogout, 8 },           { kPassword, 9 },        { kFundPassword, 9 },
        { kInsertOrder, 30 },    { kCancelOrder, 23 },     { kMaxOpen, 15 },        { kOrders, 13 },
        { kTrades, 13 },         { kPositions, 10 },       { kFund, 8 },            { kMarginRate, 11 },
        { kCommissionRate, 10 }, { kExchanges, 9 },        { kContracts, 11 },      { kDepth, 10 },
        { kSettlement, 10 },     { kPositionDetail, 10 },  { kCombinedDetail, 10 }, { kTradingParams, 9 },
        { kExchangeMarginRate, 11 }, { kOptionCommission, 10 }, { kOptionTradeCost, 12 },
        { kClassifiedInstruments, 13 }, { kComboPromotion, 10 },
    };
    const auto found = fields.find(command);
    return found == fields.end() ? 0 : found->second;
}

std::string LogTextOf(std::string_view payload)
{
    std::string why;
    const auto r = ParseRequest(payload, why);
    if (!r)
        return MaskedLength(payload.size()) + " that are no request record";
    const bool secrets = r->command == kLogin || r->command == kPassword || r->command == kFundPassword;
    std::string text;
    for (std::size_t i = 0; i < r->fields.size(); ++i) {
        const bool password = secrets && (i == 7 || (i == 8 && r->command != kLogin));
        text += (password ? MaskedLength(r->fields[i].size()) : Utf8Of(r->fields[i])) + "|";
    }
    if (r->command == kLogin)
        text += MaskedLength(r->block.size()) + Utf8Of(r->relayAddress) + "|" + MaskedLength(r->relayed.size()) + "|" +
                Utf8Of(r->processor) + "|" + Utf8Of(r->product) + "|";
    if (!why.empty())
        text += " (" + why + ")";
    return text;
}

std::string WireText(std::string_view utf8)
{
    std::string gbk = platform::WideToGbk(platform::Utf8ToWide(utf8));
    std::replace(gbk.begin(), gbk.end(), '|', '/');
    std::erase(gbk, '\0');
    return gbk;
}

std::string Utf8Of(std::string_view gbk)
{
    return platform::WideToUtf8(platform::GbkToWide(gbk));
}

std::string WireOffset(const std::string& brokerOffset)
{
    return brokerOffset == "2" ? "2" : brokerOffset == "1" || brokerOffset == "6" ? "1" : "0";
}

RecordWriter& RecordWriter::Raw(std::string_view gbk)
{
    m_text += gbk.substr(0, std::min(gbk.find('|'), gbk.find('\0')));
    m_text += '|';
    return *this;
}

RecordWriter& RecordWriter::Empty(int count)
{
    m_text.append(std::size_t(std::max(0, count)), '|');
    return *this;
}

RecordWriter AnswerHead(bool last, int command, int id, std::string_view accountGbk)
{
    RecordWriter w(last ? "A" : "P");
    w.Number(command).Number(id).Raw(accountGbk);
    return w;
}

std::string FailureRecord(int command, int id, std::string_view accountGbk, int code, std::string_view utf8Text)
{
    return AnswerHead(true, command, id, accountGbk).Raw("N").Number(code).Text(utf8Text).Done();
}

std::optional<std::vector<std::string>> PackRecords(const std::vector<std::string>& records)
{
    std::vector<std::string> payloads;
    std::string payload;
    for (const std::string& record : records) {
        if (record.size() + 1 > kPayloadMax)
            return std::nullopt;
        if (payload.size() + record.size() + 1 > kPayloadMax) {
            payloads.push_back(std::move(payload));
            payload.clear();
        }
        payload += record;
        payload += '\0';
    }
    if (!payload.empty())
        payloads.push_back(std::move(payload));
    return payloads;
}

}  // namespace sim::trade::front
