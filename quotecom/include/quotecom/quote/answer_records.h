// The record loop of a data answer: after the 12-byte header, records of a uint32 length L
// followed by L bytes that begin with the uint16 template id. Each record goes to the parser
// the connection registers for its template id; a record without one is stepped over.
//
// A record whose length runs past the packet, or is below 2, ends the loop, so nothing past
// the packet is ever read. Runs on the caller's thread with the connection's parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "quotecom/quote/quote_connect.h"

namespace Veko::QuoteCom {

struct AnswerRecordsResult {
    int records { 0 };           // records handed to a parser
    bool lastPositive { false }; // whether the last of them parsed to more than 0
};

// `keepGoing` (when set) is asked before each record; false ends the loop.
AnswerRecordsResult ParseAnswerRecords(QuoteConnect& connection, const std::uint8_t* packet, std::size_t length,
                                       const std::function<bool()>& keepGoing = {});

// The same loop over the records from `start`, with the parsers `lookup` gives (null skips).
using RecordParserLookup = std::function<DynPackageParser*(int templateId)>;
AnswerRecordsResult WalkAnswerRecords(const std::uint8_t* bytes, std::size_t start, std::size_t length,
                                      const RecordParserLookup& lookup, const std::function<bool()>& keepGoing = {});

}  // namespace Veko::QuoteCom
