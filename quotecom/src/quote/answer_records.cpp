#include "quotecom/quote/answer_records.h"

#include <cstring>

namespace Veko::QuoteCom {

AnswerRecordsResult ParseAnswerRecords(QuoteConnect& connection, const std::uint8_t* packet, std::size_t length,
                                       const std::function<bool()>& keepGoing)
{
    return WalkAnswerRecords(
        packet, QuoteConnect::kHeaderSize, length, [&](int templateId) { return connection.FindParser(templateId); },
        keepGoing);
}

AnswerRecordsResult WalkAnswerRecords(const std::uint8_t* packet, std::size_t start, std::size_t length,
                                      const RecordParserLookup& lookup, const std::function<bool()>& keepGoing)
{
    AnswerRecordsResult result;
    std::size_t position = start;
    // Records of one answer mostly share their template: each run of them is looked up once.
    int lastId = -1;
    DynPackageParser* lastParser = nullptr;
    while (position + 4 <= length) {
        if (keepGoing && !keepGoing()) break;
        std::uint32_t recordLength;
        std::memcpy(&recordLength, packet + position, 4);
        position += 4;
        // A parser takes a signed length, so larger records cannot be handed over either.
        if (recordLength < 2 || recordLength > length - position || recordLength > 0x7FFFFFFFu) break;
        const std::uint8_t* record = packet + position;
        position += recordLength;
        const int templateId = record[0] | record[1] << 8;
        if (templateId != lastId) {
            lastParser = lookup(templateId);
            lastId = templateId;
        }
        DynPackageParser* parser = lastParser;
        if (!parser) continue;
        ++result.records;
        result.lastPositive = parser->Parse(record, static_cast<int>(recordLength)) > 0;
    }
    return result;
}

}  // namespace Veko::QuoteCom
