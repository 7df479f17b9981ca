// The split rules of a smart order: child after child, how large the next child is, the wait
// before the one after it, and when the series is over. Everything at once, a fixed size, a
// random size between two limits (multiples of the trading unit, uniform), or a close split
// between today's and yesterday's position with each part cut one of those ways. A rule only
// does arithmetic on its own copy of the parameters.
//
// Threads: the no-split, fixed and random rules guard their state with their own mutex; the
// today-first rule has none and is used by one thread at a time.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class SplitOrderAlgorithmI {
public:
    virtual ~SplitOrderAlgorithmI() = default;
    // {"Volume", "TimeSpan", "VolumeRemain"} and, of the today-first rule, "TodayFlag"
    // (2 today, 1 yesterday).
    virtual Json::Value NextSplit() = 0;
    virtual bool IsDone() = 0;
};

// The cuts the fixed, random and today-first rules share: only the very first cut compares
// against Threshold.
class SplitCuts {
public:
    explicit SplitCuts(const Json::Value& parameters);
    std::int32_t Fixed(std::int32_t amount);
    std::int32_t Random(std::int32_t amount);
    std::int32_t Unit() const { return m_unit; }

private:
    std::int32_t Compared(std::int32_t later);

    bool m_first { true };
    std::int32_t m_threshold { 0 };
    std::int32_t m_volume { 0 };
    std::int32_t m_upper { 0 };
    std::int32_t m_lower { 0 };
    std::int32_t m_unit { 1 };
    // Seeded once per rule; the sequence is no part of what a rule promises.
    std::mt19937 m_random { std::random_device()() };
};

class SplitOrderAlgNoSplit : public SplitOrderAlgorithmI {
public:
    explicit SplitOrderAlgNoSplit(const Json::Value& parameters);
    Json::Value NextSplit() override;
    bool IsDone() override;

private:
    std::mutex m_lock;
    std::int32_t m_remain { 0 };
};

// A rule that cuts each child of the remainder one way (fixed or random).
class SplitOrderAlgoCut : public SplitOrderAlgorithmI {
public:
    using Cut = std::int32_t (SplitCuts::*)(std::int32_t);
    SplitOrderAlgoCut(const Json::Value& parameters, Cut cut);
    Json::Value NextSplit() override;
    bool IsDone() override;

private:
    std::mutex m_lock;
    SplitCuts m_cuts;
    Cut m_cut;
    std::int32_t m_timeSpan { 0 };
    std::int32_t m_remain { 0 };
};

class SplitOrderAlgoFixed : public SplitOrderAlgoCut {
public:
    explicit SplitOrderAlgoFixed(const Json::Value& parameters) : SplitOrderAlgoCut(parameters, &SplitCuts::Fixed) {}
};

class SplitOrderAlgoRandom : public SplitOrderAlgoCut {
public:
    explicit SplitOrderAlgoRandom(const Json::Value& parameters) : SplitOrderAlgoCut(parameters, &SplitCuts::Random) {}
};

class SplitOrderAlgoTodayFirst : public SplitOrderAlgorithmI {
public:
    explicit SplitOrderAlgoTodayFirst(const Json::Value& parameters);
    Json::Value NextSplit() override;
    bool IsDone() override;

private:
    std::int32_t Cut(std::int32_t amount);

    SplitCuts m_cuts;
    std::int32_t m_mode { 0 };
    std::int32_t m_remain { 0 };
    bool m_todayFirst { true };
    std::int32_t m_today { 0 };
    std::int32_t m_yesterday { 0 };
    std::int32_t m_timeSpan { 0 };
};

// The rules the parameters are for.
enum class SplitKind { NoSplit, Fixed, Random, TodayFirst };
// The parameter that would make the rule cut children of volume 0 (or below) for ever, or a
// total below 1; empty when the rule ends. Such a smart order is refused before anything is sent.
std::wstring UnsoundSplitParameter(SplitKind kind, const Json::Value& parameters);

}  // namespace Veko::AutoOrder
