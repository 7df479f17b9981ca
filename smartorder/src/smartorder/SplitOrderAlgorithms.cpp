/*
 * Cuts the total volume of a smart order into child orders, one for each call of NextSplit, until
 * IsDone answers true. SplitCuts decides the size of a single cut, fixed or random, and the
 * algorithm classes keep the remainder and wrap each cut in a JSON child. One class sends
 * everything at once, one repeats a chosen cut, and one also draws on today's and yesterday's
 * positions in a preferred order. UnsoundSplitParameter is the check to run before a split starts,
 * since some parameters would give cuts of 0 and a remainder that never shrinks.
 */
#include "smartorder/smartorder/SplitOrderAlgorithms.h"

#include <algorithm>

#include "smartorder/JsonRead.h"

namespace Veko::AutoOrder {

namespace {

std::int32_t Int(const Json::Value& parameters, const wchar_t* key, std::int32_t fallback = 0)
{
    return ReadInt(At(parameters, { key }), fallback);
}

Json::Value Child(std::int32_t volume, std::int32_t timeSpan, std::int32_t remain)
{
    Json::Value child(Json::objectValue);
    child[L"Volume"] = volume;
    child[L"TimeSpan"] = timeSpan;
    child[L"VolumeRemain"] = remain;
    return child;
}

}  // namespace

// The unit is raised to at least 1 because the cuts divide by it.
SplitCuts::SplitCuts(const Json::Value& parameters)
    : m_threshold(Int(parameters, L"Threshold")), m_volume(Int(parameters, L"Volume")),
      m_upper(Int(parameters, L"UpperLimit")), m_lower(Int(parameters, L"LowerLimit")),
      m_unit(std::max(Int(parameters, L"MiniTradeUnitVol"), 1))
{
}

// The first cut is measured against the threshold and later ones against the value passed in. Each
// call uses up that first turn, so a cut must call this exactly once.
std::int32_t SplitCuts::Compared(std::int32_t later)
{
    if (!m_first) return later;
    m_first = false;
    return m_threshold;
}

// Sends the amount whole when it is within the limit, otherwise the volume rounded down to whole
// units. With 25 lots, threshold 10, volume 10 and unit 3, the cuts are 9, 9 and 7.
std::int32_t SplitCuts::Fixed(std::int32_t amount)
{
    const std::int32_t compared = Compared(m_volume);
    if (amount <= compared || amount <= m_unit) return amount;
    return std::min((m_volume / m_unit) * m_unit, amount);
}

std::int32_t SplitCuts::Random(std::int32_t amount)
{
    const std::int32_t compared = Compared(std::min(m_upper, m_lower));
    if (amount <= compared || amount <= m_unit) return amount;
    const std::int32_t hi = std::max(m_upper, m_lower), lo = std::min(m_upper, m_lower);
    // The limits may arrive in either order. Raising the lower one to the unit avoids a multiple
    // of 0, and capping it at the upper one keeps the range valid for the distribution. Limits 4
    // and 10 with unit 3 give multiples 1 to 3, so 3, 6 or 9 lots.
    const std::int32_t loMult = std::min(std::max(lo, m_unit), hi) / m_unit, hiMult = hi / m_unit;
    const std::int32_t candidate = std::uniform_int_distribution<std::int32_t>(loMult, hiMult)(m_random) * m_unit;
    return candidate < amount ? candidate : amount;
}

SplitOrderAlgNoSplit::SplitOrderAlgNoSplit(const Json::Value& parameters) : m_remain(Int(parameters, L"VolumeTotal")) {}

Json::Value SplitOrderAlgNoSplit::NextSplit()
{
    std::lock_guard lock(m_lock);
    const std::int32_t volume = m_remain;
    m_remain = 0;
    return Child(volume, 0, 0);
}

bool SplitOrderAlgNoSplit::IsDone()
{
    std::lock_guard lock(m_lock);
    return m_remain < 1;
}

SplitOrderAlgoCut::SplitOrderAlgoCut(const Json::Value& parameters, Cut cut)
    : m_cuts(parameters), m_cut(cut), m_timeSpan(Int(parameters, L"TimeSpan")), m_remain(Int(parameters, L"VolumeTotal"))
{
}

Json::Value SplitOrderAlgoCut::NextSplit()
{
    std::lock_guard lock(m_lock);
    // Calls the cut chosen at construction through its member pointer. The lock spans cut and
    // subtraction, as the cut also changes state inside m_cuts.
    const std::int32_t volume = (m_cuts.*m_cut)(m_remain);
    m_remain -= volume;
    return Child(volume, m_timeSpan, m_remain);
}

bool SplitOrderAlgoCut::IsDone()
{
    std::lock_guard lock(m_lock);
    return m_remain < 1;
}

SplitOrderAlgoTodayFirst::SplitOrderAlgoTodayFirst(const Json::Value& parameters)
    : m_cuts(parameters), m_mode(Int(parameters, L"Mode")), m_remain(Int(parameters, L"VolumeTotal")),
      m_todayFirst(ReadBool(At(parameters, { L"TodayFirst" }), true)), m_today(Int(parameters, L"TodayPos")),
      m_yesterday(Int(parameters, L"YesterdayPos")), m_timeSpan(Int(parameters, L"TimeSpan"))
{
}

std::int32_t SplitOrderAlgoTodayFirst::Cut(std::int32_t amount)
{
    switch (m_mode) {
    case 0: return amount;
    case 1: return m_cuts.Fixed(amount);
    case 2: return m_cuts.Random(amount);
    // An unknown mode cuts nothing; UnsoundSplitParameter reports it as Mode.
    default: return 0;
    }
}

Json::Value SplitOrderAlgoTodayFirst::NextSplit()
{
    // Uses the preferred side while it has volume, then the other one. If both are used up, the
    // child has neither Volume nor TodayFlag.
    std::int32_t* side = nullptr;
    if (m_todayFirst) side = m_today > 0 ? &m_today : m_yesterday > 0 ? &m_yesterday : nullptr;
    else side = m_yesterday > 0 ? &m_yesterday : m_today > 0 ? &m_today : nullptr;
    Json::Value child(Json::objectValue);
    if (side) {
        // A child never spans both sides. With 10 lots left, 4 of today, 8 of yesterday, mode 0
        // and today first, the children are 4 with flag 2 and 6 with flag 1.
        const std::int32_t volume = Cut(std::min(m_remain, *side));
        *side -= volume;
        m_remain -= volume;
        child[L"Volume"] = volume;
        child[L"TodayFlag"] = side == &m_today ? 2 : 1;
    }
    child[L"TimeSpan"] = m_timeSpan;
    child[L"VolumeRemain"] = m_remain;
    return child;
}

// Running out of position also ends the split, even with volume left over.
bool SplitOrderAlgoTodayFirst::IsDone() { return m_remain <= 0 || (m_today <= 0 && m_yesterday <= 0); }

// Returns the name of the first parameter that stands in the way of a split, or an empty string.
std::wstring UnsoundSplitParameter(SplitKind kind, const Json::Value& parameters)
{
    const std::int32_t total = Int(parameters, L"VolumeTotal");
    if (total < 1) return L"VolumeTotal";
    if (kind == SplitKind::NoSplit) return {};
    std::int32_t mode = kind == SplitKind::Fixed ? 1 : 2;
    if (kind == SplitKind::TodayFirst) {
        mode = Int(parameters, L"Mode");
        if (mode == 0) return {};
        if (mode != 1 && mode != 2) return L"Mode";
    }
    const std::int32_t unit = std::max(Int(parameters, L"MiniTradeUnitVol"), 1);
    // A total that the first cut sends whole never reaches a later cut.
    if (total <= std::max(Int(parameters, L"Threshold"), unit)) return {};
    // A volume below one unit rounds to nothing: volume 2 with unit 5 gives 0.
    if (mode == 1) return (Int(parameters, L"Volume") / unit) * unit < 1 ? L"Volume" : L"";
    const std::int32_t hi = std::max(Int(parameters, L"UpperLimit"), Int(parameters, L"LowerLimit"));
    return hi / unit < 1 ? L"UpperLimit" : L"";
}

}  // namespace Veko::AutoOrder
