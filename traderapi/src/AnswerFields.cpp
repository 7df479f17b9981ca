/*
 * Turns the fields of one record into numbers and characters, and translates the front's
 * one-character codes into those of the THOST records. A cursor moves one field forward with each
 * read, so columns must be read in record order and unused ones skipped. ReadAnswerHead consumes
 * the common start of an answer and leaves the cursor at the first column that belongs to the
 * command. Text that does not parse gives 0 instead of an error, so a caller cannot tell it from a
 * real 0.
 */
#include "AnswerFields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Veko::TraderApi {

namespace {

// A number's text without its leading spaces and its plus sign.
const char* NumberStart(const char* begin, const char* end)
{
    while (begin < end && *begin == ' ') ++begin;
    // std::from_chars accepts neither leading blanks nor a plus sign, so "+5" would otherwise read
    // as 0.
    if (begin < end && *begin == '+') ++begin;
    return begin;
}

int ReadInt(const char* begin, const char* end)
{
    begin = NumberStart(begin, end);
    long long value = 0;
    const auto result = std::from_chars(begin, end, value);
    // Parsing into 64 bits first lets 3000000000 be seen as too large for an int and give 0.
    if (result.ec != std::errc() || value > 2147483647LL || value < -2147483648LL) return 0;
    return static_cast<int>(value);
}

double ReadDouble(const char* begin, const char* end)
{
    begin = NumberStart(begin, end);
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which the finite test turns into 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace

int ReadInt(const char* text) { return ReadInt(text, text + std::strlen(text)); }

double ReadDouble(const char* text) { return ReadDouble(text, text + std::strlen(text)); }

int AnswerFields::Int()
{
    const char *begin, *end;
    m_at = FieldSpan(m_at, &begin, &end);
    return ReadInt(begin, end);
}

double AnswerFields::Double()
{
    const char *begin, *end;
    m_at = FieldSpan(m_at, &begin, &end);
    return ReadDouble(begin, end);
}

char AnswerFields::Char()
{
    const char *begin, *end;
    m_at = FieldSpan(m_at, &begin, &end);
    while (begin < end && *begin == ' ') ++begin;
    return begin < end ? *begin : '\0';
}

void AnswerFields::Skip(int count)
{
    const char *begin, *end;
    for (int i = 0; i < count; ++i) m_at = FieldSpan(m_at, &begin, &end);
}

}  // namespace Veko::TraderApi

namespace Veko::TraderApi {

AnswerHead ReadAnswerHead(AnswerFields& fields)
{
    AnswerHead head;
    head.last = fields.Char() == 'A';
    head.command = fields.Int();
    head.requestId = fields.Int();
    fields.Text(head.account);
    char flag[8];
    fields.Text(flag);
    head.success = std::strcmp(flag, "Y") == 0;
    if (!head.success) {
        head.error.ErrorID = fields.Int();
        fields.Text(head.error.ErrorMsg);
    }
    return head;
}

char SideOf(char code) { return code == '0' ? '0' : '1'; }

char OffsetOf(char code)
{
    if (code == '2') return '3';
    return code == '1' ? '1' : '0';
}

char HedgeOf(char code) { return code == '2' || code == '3' ? code : '1'; }

char PriceTypeOf(char code) { return code == '1' || code == '3' || code == 'G' ? code : '2'; }

void OrderStateOf(char state, bool pushed, char& status, char& submitStatus)
{
    // Preset for the states that keep '3'; the others overwrite it, and an unknown state reads
    // like '0'.
    submitStatus = '3';
    switch (state) {
    case '0': status = 'a'; submitStatus = '0'; break;
    case '1': status = '3'; break;
    case '2': status = '1'; break;
    case '3': status = '0'; break;
    case '4':
    case '5': status = '5'; break;
    case 'e':
        status = '5';
        submitStatus = pushed ? '4' : '3';
        break;
    case 'p': status = 'b'; submitStatus = '0'; break;
    case 't': status = 'c'; submitStatus = '0'; break;
    default: status = 'a'; submitStatus = '0'; break;
    }
}

}  // namespace Veko::TraderApi
