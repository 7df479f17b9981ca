// The trade front's records, in GBK. A request is "R|MAC|ID|COMMAND|...|": fields cut at "|",
// the command's own from the seventh on. The login's carries raw bytes: after its thirteenth
// field (their length) the terminal-information block, then the relayed public address and
// length, the relayed bytes, and the processor and system descriptions.
// An answer record is "A" (the last) or "P", the command, the request id, the account, then
// "Y" and the data, or the failure's flag, error id and text; a push is a letter and its
// fields. Every record of a payload ends with a zero byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trade/step_fields.h"

namespace sim::trade::front {

// Commands the front serves: those the STEP wire has too keep its numbers.
using step::kCancelOrder;
using step::kContracts;
using step::kFund;
using step::kInsertOrder;
using step::kLogin;
using step::kMaxOpen;
using step::kOrders;
using step::kPositions;
using step::kTrades;
constexpr int kDepth = 6017;
constexpr int kPassword = 6023;
constexpr int kFundPassword = 6024;
constexpr int kTradingParams = 6026;
constexpr int kPositionDetail = 6035;
constexpr int kCombinedDetail = 6036;
constexpr int kExchanges = 6038;
constexpr int kLogout = 6061;
constexpr int kSettlement = 6072;
constexpr int kComboPromotion = 6104;
constexpr int kCommissionRate = 6129;
constexpr int kMarginRate = 6130;
constexpr int kExchangeMarginRate = 6140;
constexpr int kClassifiedInstruments = 6259;
constexpr int kOptionCommission = 6260;
constexpr int kOptionTradeCost = 6261;

// Field indexes counted from 0 ("R" is field 0): the command's own fields start at 6.
constexpr std::size_t kMacField = 1;
constexpr std::size_t kIdField = 2;
constexpr std::size_t kCommandField = 3;
constexpr std::size_t kFirstField = 6;
// The login's block length; its raw bytes follow the field.
constexpr std::size_t kLoginBlockLengthField = 12;

struct RequestRecord {
    std::vector<std::string> fields;  // GBK bytes, without the final empty field
    int command { 0 };                // 0 when field 3 is no number
    std::optional<int> id;            // the host's request id; nullopt when it is no number
    // The login's raw parts.
    std::string block;
    std::string relayAddress;
    std::string relayed;
    std::string processor;
    std::string product;

    // The field, empty beyond the record.
    const std::string& Field(std::size_t index) const;
};

// Nullopt for a payload that is no request record ("R" first); a login whose lengths run past
// the record gives the record with `why` set, so that it can be answered.
std::optional<RequestRecord> ParseRequest(std::string_view payload, std::string& why);

// The fields each command's record carries (the client writes them all).
std::size_t FieldsOf(int command);

// What the request log keeps of a payload: the fields as UTF-8, the passwords (logins, changes
// of password) and the raw blocks as their lengths.
std::string LogTextOf(std::string_view payload);

// A UTF-8 text as a record field: GBK, with "|" and zero bytes, which would end it, as "/"
// and nothing.
std::string WireText(std::string_view utf8);
// A GBK field as UTF-8.
std::string Utf8Of(std::string_view gbk);

// The broker's offset ("117") on this wire: "1" and "6" close, "2" closes today's, else open.
std::string WireOffset(const std::string& brokerOffset);

// One record being written, fields joined by "|" and ended by "|".
class RecordWriter {
public:
    explicit RecordWriter(std::string_view kind) : m_text(kind) { m_text += '|'; }
    // A field already in GBK (cut at a "|" or zero byte, which would end it).
    RecordWriter& Raw(std::string_view gbk);
    // A UTF-8 text.
    RecordWriter& Text(std::string_view utf8) { return Raw(WireText(utf8)); }
    RecordWriter& Number(long long value) { return Raw(std::to_string(value)); }
    RecordWriter& Empty(int count = 1);
    const std::string& Done() const { return m_text; }

private:
    std::string m_text;
};

// The head of an answer record: kind ("A" or "P"), command, request id, account.
RecordWriter AnswerHead(bool last, int command, int id, std::string_view accountGbk);
// A failure answer: "A|COMMAND|ID|ACCOUNT|N|CODE|TEXT|".
std::string FailureRecord(int command, int id, std::string_view accountGbk, int code, std::string_view utf8Text);

// Payloads of whole records, each ended by a zero byte, at most kPayloadMax bytes each;
// nullopt when one record alone is too long.
std::optional<std::vector<std::string>> PackRecords(const std::vector<std::string>& records);

}  // namespace sim::trade::front
