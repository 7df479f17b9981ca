// The interval statistics dialog "区间统计" (template 3005): the start and end time, open, high,
// low and close, volume, volume-weighted average, change and amplitude of a stretch of bars,
// and their number. Two spin buttons move either end of the stretch one bar at a time; every
// move recomputes the figures and moves the marked band on the owner chart. The dialog works
// on its own copy of the bars, so the chart's series may change while it is open.
//
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxdlgs.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/SeriesRecords.h"

class CKLineWindowSingleGraph;
struct NMHDR;

namespace zrgraph {

inline constexpr UINT IntervalCountupTemplateId = 3005;

class CDlgIntervalCountup : public CDialogEx {
public:
    // Control identifiers.
    static constexpr int IdStart = 3116;
    static constexpr int IdEnd = 3117;
    static constexpr int IdOpen = 3118;
    static constexpr int IdHigh = 3119;
    static constexpr int IdLow = 3120;
    static constexpr int IdClose = 3121;
    static constexpr int IdVolume = 3122;
    static constexpr int IdAmount = 3123;
    static constexpr int IdChange = 3124;
    static constexpr int IdAmplitude = 3125;
    static constexpr int IdTurnover = 3126;
    static constexpr int IdAverage = 3129;
    static constexpr int IdCount = 3131;
    static constexpr int IdRanking = 3115;
    static constexpr int IdStartSpin = 3030;
    static constexpr int IdEndSpin = 3133;

    // `owner` (may be null) gets the moved stretch and is rendered again.
    explicit CDlgIntervalCountup(CKLineWindowSingleGraph* owner);

    // Copies `count` bars from `bars`; `first` and `last` index the copy. Cycle kinds 7 to 12
    // are day cycles or longer.
    void SetIntervalData(const Veko::STKPTR& stock, const Veko::KLineBar* bars, int count, int first, int last,
                         int cycleKind, float turnoverBase);

    // The figures of bars first..last; nothing without the quote data services or the item.
    void ComputeIntervalStatistics(int first, int last);
    // Puts the figures into the texts and, once the dialog is a window, into its controls.
    void UpdateIntervalTexts();
    // A spin's change notification; `delta` as the spin reports it.
    void MoveStart(int delta);
    void MoveEnd(int delta);

    int First() const { return m_first; }
    int Last() const { return m_last; }
    // The text shown for a control (the figures as last updated).
    std::wstring TextOf(int id) const;
    const std::wstring& Title() const { return m_title; }
    bool IsDayOrLonger() const { return m_dayOrLonger; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnStartSpin(NMHDR* header, LRESULT* result);
    afx_msg void OnEndSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void AfterMove();

    CKLineWindowSingleGraph* m_owner;
    float m_turnoverBase { 0 };
    // The control texts.
    std::wstring m_amountText, m_closeText, m_turnoverText, m_highText, m_lowText, m_openText, m_startText, m_endText,
        m_volumeText, m_averageText, m_changeText, m_amplitudeText, m_countText;
    bool m_dayOrLonger { false };
    // The computed figures before they become the texts.
    std::wstring m_startBuf, m_endBuf, m_openBuf, m_highBuf, m_lowBuf, m_closeBuf, m_volumeBuf, m_amountBuf,
        m_averageBuf, m_changeBuf, m_changePctBuf, m_amplitudeBuf, m_amplitudePctBuf, m_turnoverBuf;
    int m_barCount { 0 };
    std::uint8_t m_cycleKind { 0 };
    Veko::STKPTR m_stock;
    std::vector<Veko::KLineBar> m_bars;
    int m_first { -1 };
    int m_last { -1 };
    std::wstring m_title;
};

}  // namespace zrgraph
