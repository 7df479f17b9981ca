// One answer or push record of the trade front read field after field ("|" between them).
// Fields beyond the record read empty, numbers as 0; a number that is no finite decimal reads 0.
#pragma once

#include <cstddef>

#include "FieldReaders.h"

namespace Veko::TraderApi {

class AnswerFields {
public:
    explicit AnswerFields(const char* record) : m_at(record) {}

    template <std::size_t N>
    void Text(char (&out)[N]) { m_at = NextField(m_at, out, N); }
    // Order references and ids keep their spaces.
    template <std::size_t N>
    void Raw(char (&out)[N]) { m_at = NextRawField(m_at, out, N); }
    int Int();
    double Double();
    // The first character of the field, 0 when it is empty.
    char Char();
    void Skip(int count = 1);
    // The record's text from the current field on, separators included.
    const char* Rest() const { return m_at; }

private:
    const char* m_at;
};

// Decimal readers that ignore the locale: 0 for text that is no number, and for non-finite
// or out-of-range values.
int ReadInt(const char* text);
double ReadDouble(const char* text);

}  // namespace Veko::TraderApi

#include "ThostFtdcRecords.h"

namespace Veko::TraderApi {

// Fields 0 to 6 of an answer record: the kind, command, request id, account, flag and, on a
// failure, the error; `fields` stands at field 5 after a success and at field 7 after a failure.
struct AnswerHead {
    bool last { false };
    int command { 0 };
    int requestId { 0 };
    char account[81] {};
    bool success { false };
    CThostFtdcRspInfoField error {};
};

AnswerHead ReadAnswerHead(AnswerFields& fields);

// The code translations on the way in.
char SideOf(char code);
char OffsetOf(char code);
char HedgeOf(char code);
char PriceTypeOf(char code);
// The order state character as OrderStatus and OrderSubmitStatus; a refused order ("e") is
// "5"/"4" when pushed and "5"/"3" when queried.
void OrderStateOf(char state, bool pushed, char& status, char& submitStatus);

}  // namespace Veko::TraderApi
