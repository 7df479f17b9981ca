#include "manage/behaviour/UserBehaviorRecorder.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace zrmanage {

namespace {

std::int32_t SystemSeconds() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr))); }

}  // namespace

UserBehaviorRecorder& UserBehaviorRecorder::Instance()
{
    // Never destroyed: callers on other threads may still record while the process ends.
    static UserBehaviorRecorder* const recorder = new UserBehaviorRecorder();
    return *recorder;
}

UserBehaviorRecorder::UserBehaviorRecorder() : m_clock(SystemSeconds) {}

UserBehaviorRecorder::UserBehaviorRecorder(Clock clock) : m_clock(std::move(clock)) {}

void UserBehaviorRecorder::SetLimit(std::int32_t limit)
{
    std::lock_guard guard(m_lock);
    m_limit = limit;
}

void UserBehaviorRecorder::SetProperty(std::int32_t id, const std::wstring& text)
{
    std::lock_guard guard(m_lock);
    m_properties[id] = text;
}

void UserBehaviorRecorder::CountEvent(std::int32_t id)
{
    std::lock_guard guard(m_lock);
    if (id > 50) RecordTextLocked(id <= 499 ? SmallEventList : LargeEventList, std::to_wstring(id), false);
    ++m_eventCounts[id];
}

void UserBehaviorRecorder::RecordText(std::int32_t id, const std::wstring& text, bool allowDuplicates)
{
    std::lock_guard guard(m_lock);
    RecordTextLocked(id, text, allowDuplicates);
}

void UserBehaviorRecorder::RecordTextLocked(std::int32_t id, const std::wstring& text, bool allowDuplicates)
{
    const auto found = m_texts.find(id);
    if (found == m_texts.end()) {
        m_texts[id] = { text };
        return;
    }
    std::vector<std::wstring>& texts = found->second;
    if (static_cast<std::int64_t>(texts.size()) >= m_limit) return;
    if (allowDuplicates || std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

void UserBehaviorRecorder::RecordValue(std::int32_t id, const std::wstring& text)
{
    std::lock_guard guard(m_lock);
    m_valueSets[id].insert(text);
}

void UserBehaviorRecorder::CountText(std::int32_t id, const std::wstring& text)
{
    std::lock_guard guard(m_lock);
    ++m_textCounts[id][text];
}

void UserBehaviorRecorder::RecordFirstTime(std::int32_t id, const std::wstring& text, bool end)
{
    const std::int32_t now = m_clock();
    std::lock_guard guard(m_lock);
    if (!end) {
        m_timings[id][text].start = now;
        return;
    }
    const auto perId = m_timings.find(id);
    if (perId == m_timings.end()) return;
    const auto found = perId->second.find(text);
    if (found == perId->second.end()) return;
    Timing& timing = found->second;
    if (timing.start != 0) timing.elapsed = now - timing.start;
    timing.start = 0;
}

std::int32_t UserBehaviorRecorder::Limit() const
{
    std::lock_guard guard(m_lock);
    return m_limit;
}

std::wstring UserBehaviorRecorder::Property(std::int32_t id) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_properties.find(id);
    return found == m_properties.end() ? std::wstring() : found->second;
}

std::int32_t UserBehaviorRecorder::EventCount(std::int32_t id) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_eventCounts.find(id);
    return found == m_eventCounts.end() ? 0 : found->second;
}

std::vector<std::wstring> UserBehaviorRecorder::Texts(std::int32_t id) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? std::vector<std::wstring>() : found->second;
}

std::set<std::wstring> UserBehaviorRecorder::Values(std::int32_t id) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_valueSets.find(id);
    return found == m_valueSets.end() ? std::set<std::wstring>() : found->second;
}

std::int32_t UserBehaviorRecorder::TextCount(std::int32_t id, const std::wstring& text) const
{
    std::lock_guard guard(m_lock);
    const auto perId = m_textCounts.find(id);
    if (perId == m_textCounts.end()) return 0;
    const auto found = perId->second.find(text);
    return found == perId->second.end() ? 0 : found->second;
}

bool UserBehaviorRecorder::FindTiming(std::int32_t id, const std::wstring& text, Timing& timing) const
{
    std::lock_guard guard(m_lock);
    const auto perId = m_timings.find(id);
    if (perId == m_timings.end()) return false;
    const auto found = perId->second.find(text);
    if (found == perId->second.end()) return false;
    timing = found->second;
    return true;
}

}  // namespace zrmanage
