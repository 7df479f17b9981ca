// UserBehaviorRecorder: the process's record of what the user did, per numeric id: event counts,
// texts in arrival order (up to a limit), sets of distinct values, counts per text and the
// durations between a start and a stop. In memory only: nothing reads the records back, stores
// or sends them, and they end with the process.
//
// Threads: any thread calls any operation; m_lock guards every field. The process's recorder is
// made on first use (thread-safe) and never destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zrmanage {

class UserBehaviorRecorder {
public:
    struct Timing {
        std::int32_t start { 0 };
        std::int32_t elapsed { 0 };
    };
    // Seconds since 1 January 1970 UTC, the low 32 bits.
    using Clock = std::function<std::int32_t()>;

    static constexpr std::int32_t DefaultLimit = 10;
    // Where CountEvent files the ids above 50: up to 499, and from 500 on.
    static constexpr std::int32_t SmallEventList = 24;
    static constexpr std::int32_t LargeEventList = 25;

    static UserBehaviorRecorder& Instance();

    UserBehaviorRecorder();
    // A recorder that reads its time from `clock`.
    explicit UserBehaviorRecorder(Clock clock);

    void SetLimit(std::int32_t limit);
    void SetProperty(std::int32_t id, const std::wstring& text);
    void CountEvent(std::int32_t id);
    void RecordText(std::int32_t id, const std::wstring& text, bool allowDuplicates);
    void RecordValue(std::int32_t id, const std::wstring& text);
    void CountText(std::int32_t id, const std::wstring& text);
    void RecordFirstTime(std::int32_t id, const std::wstring& text, bool end);

    // Copies of the records, for whoever looks (0, empty or absent when none).
    std::int32_t Limit() const;
    std::wstring Property(std::int32_t id) const;
    std::int32_t EventCount(std::int32_t id) const;
    std::vector<std::wstring> Texts(std::int32_t id) const;
    std::set<std::wstring> Values(std::int32_t id) const;
    std::int32_t TextCount(std::int32_t id, const std::wstring& text) const;
    // False when the id and text were never started.
    bool FindTiming(std::int32_t id, const std::wstring& text, Timing& timing) const;

private:
    void RecordTextLocked(std::int32_t id, const std::wstring& text, bool allowDuplicates);

    const Clock m_clock;
    mutable std::mutex m_lock;
    std::int32_t m_limit { DefaultLimit };
    std::map<std::int32_t, std::wstring> m_properties;
    std::map<std::int32_t, std::int32_t> m_eventCounts;
    std::map<std::int32_t, std::vector<std::wstring>> m_texts;
    std::map<std::int32_t, std::set<std::wstring>> m_valueSets;
    std::map<std::int32_t, std::map<std::wstring, std::int32_t>> m_textCounts;
    std::map<std::int32_t, std::map<std::wstring, Timing>> m_timings;
};

}  // namespace zrmanage
