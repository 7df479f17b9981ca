// The local highs (peaks) and lows (valleys) of a series of K-line bars, for the K-line window's
// marks and the formula renderer's questions. Keeps its last inputs so that a chart asks
// NeedsRecompute on every paint and recomputes only when the bars or the window changed.
// Not thread-safe; the user-interface thread uses it.
#pragma once

#include <set>

#include "sdk/quote/SeriesRecords.h"

class PeakValleyMarks {
public:
    PeakValleyMarks() = default;

    // False for no bars, or when count, span, ratio (within 1e-6) and the first and last bars
    // (time, high, low) are those of the last call; otherwise remembers them and answers true.
    bool NeedsRecompute(const Veko::KLineBar* bars, int count, int span, float ratio);
    // Finds the peaks and valleys with the remembered span and ratio. Always true.
    bool Compute(const Veko::KLineBar* bars, int count);

    bool IsPeak(int index) const { return m_peaks.count(index) != 0; }
    bool IsValley(int index) const { return m_valleys.count(index) != 0; }
    // The names the formula renderer uses.
    bool IsBandHigh(int index) const { return IsPeak(index); }
    bool IsBandLow(int index) const { return IsValley(index); }

    const std::set<int>& Peaks() const { return m_peaks; }
    const std::set<int>& Valleys() const { return m_valleys; }

    // Half the window: min(span / 2, span * ratio), never below 5 (also for a NaN or
    // negative span or ratio).
    static int WindowOf(int span, float ratio);

private:
    float m_ratio { 0.15f };
    int m_span { 60 };
    std::set<int> m_peaks;
    std::set<int> m_valleys;
    int m_count { 0 };
    Veko::KLineBar m_first;
    Veko::KLineBar m_last;
};

// The names the K-line window and the formula renderer know it by.
using SwingPointFinder = PeakValleyMarks;
using BandMarks = PeakValleyMarks;
