// TradeLogStore: the trade log's day files, one per day (FormatLogDate) in the installation's
// log/uilog/. Records follow one another without a header:
//   count   4 bytes, unsigned little-endian: the payload's UTF-16 code units, at most 1024
//   payload 2 × count bytes: {"EAccount", "Log", "Time", "Type"} as compact JSON text in
//           UTF-16LE, unit i XOR (i + 0x5A)
// Today's file stays open for appending, locked against other writers (readers are let in); each
// record goes out in one write, so a crash loses no line the store took. A record longer than a
// reader takes is never written: its "Log" is cut to fit.
//
// Threads: the user-interface thread only; the store has no lock of its own.
#pragma once

#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace zrtools {

class TradeLogStore {
public:
    // The longest payload a reader takes, in UTF-16 code units.
    static constexpr std::uint32_t RecordUnitLimit = 1024;
    static constexpr std::uint16_t ScrambleOffset = 0x5A;

    static TradeLogStore& Instance();
    ~TradeLogStore();

    // Today's file is open; on a new day the old file is closed first. A day whose file cannot be
    // made or locked stores nothing, and is not tried again.
    bool OpenToday();
    void Append(const Json::Value& account, int type, const std::wstring& time, const std::wstring& text);
    // Appends the records of that day whose "EAccount" names an entity account that exists now,
    // in stored order; nothing without the entity-account manager, without the file, or for a
    // text that is no date. Reading ends at a count above the limit or a record cut short.
    void ReadDay(std::vector<Json::Value>& records, const std::wstring& date);

    // log/uilog/ of the installation, with its separator.
    static std::wstring Folder();
    // The path of the open day file; empty when none is open.
    const std::wstring& OpenPath() const { return m_openPath; }
    // Closes the day file and forgets its day.
    void Reset();

    // One record's bytes, as Append writes them; empty when even an empty "Log" does not fit.
    static std::string EncodeRecord(const Json::Value& account, int type, const std::wstring& time,
                                    const std::wstring& text);
    // The payload's text from its scrambled UTF-16LE bytes.
    static std::wstring DecodePayload(const char* bytes, std::uint32_t units);

private:
    TradeLogStore() = default;

    int m_fd { -1 };
    std::wstring m_date;
    std::wstring m_openPath;
};

}  // namespace zrtools
