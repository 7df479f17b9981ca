#include "AnswerFields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Veko::TraderApi {

namespace {

constexpr std::size_t kNumberWidth = 64;

const char* SkipSpacesAndPlus(const char* text, const char** end)
{
    while (*text == ' ') ++text;
    *end = text + std::strlen(text);
    if (*text == '+') ++text;
    return text;
}

}  // namespace

int ReadInt(const char* text)
{
    const char* end = nullptr;
    const char* begin = SkipSpacesAndPlus(text, &end);
    long long value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || value > 2147483647LL || value < -2147483648LL) return 0;
    return static_cast<int>(value);
}

double ReadDouble(const char* text)
{
    const char* end = nullptr;
    const char* begin = SkipSpacesAndPlus(text, &end);
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

int AnswerFields::Int()
{
    char text[kNumberWidth];
    Text(text);
    return ReadInt(text);
}

double AnswerFields::Double()
{
    char text[kNumberWidth];
    Text(text);
    return ReadDouble(text);
}

char AnswerFields::Char()
{
    char text[8];
    Text(text);
    return text[0];
}

void AnswerFields::Skip(int count)
{
    char ignored[8];
    for (int i = 0; i < count; ++i) m_at = NextRawField(m_at, ignored, sizeof(ignored));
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
