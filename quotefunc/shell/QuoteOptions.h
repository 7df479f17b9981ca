// The quote options every window of the library reads: a process-wide cache of the user's
// global options, filled once at the start, partly re-read after every option change, two of
// them written back. The windows read the values directly.
//
// Threads: LoadQuoteOptions runs on the start's thread; RefreshQuoteOptions on the
// user-interface thread (the notifier hands it there), where the windows read the values.
#pragma once

#include <map>
#include <string>

#include "sdk/json/value.h"

namespace zrfunc {

// Orders names as UTF-16 code-unit sequences, the order the saved settings were made in.
struct Utf16Less {
    bool operator()(const std::wstring& left, const std::wstring& right) const;
};

extern bool EnablePointOrder;
extern int SelectedRowMode;
// How lists mark their selected row: filled background, lines above and below, or an underline.
extern bool FillSelectedRow;
extern bool FrameSelectedRow;
extern bool UnderlineSelectedRow;
// Exchange times are shown in UTC+8 while set.
extern bool UseSystemTimeZone;
extern int SelectedRowEnlarge;
extern std::wstring LocateBlocksFirst;
extern bool DoubleClickOpensChart;
extern int MouseWheelAction;
extern bool HighlightLimitPrices;
extern bool ShowShortNames;
extern std::wstring TabTypeNames;
extern int LastTabType;
extern int MaxLinkageGroups;
extern int HKDerivativesNoPrompt;
extern std::wstring HKDerivativesPromptText;
extern bool ShowGridLines;
extern int FontZoomStep;
extern int FontMaxHeight;
extern bool ShowAddAlarmMenu;
extern bool FlashOnChange;
extern int HotRankRefreshSeconds;
extern std::wstring DefaultSpreadMarkets;
extern int PriceChangeMode;
extern std::map<std::wstring, int, Utf16Less> RankingKinds;
extern int CurrentRankingKind;
extern Json::Value MultiLevelTabDefaultBlocks;
extern std::wstring DefaultBlocks;

// The start's read, once per process; without the option service the initial state stays.
void LoadQuoteOptions();
// The re-read after an option change of the values that may change while the program runs.
void RefreshQuoteOptions();
// Writes ShowGridLines and LastTabType into the user's options and saves the option file.
void SaveReportViewOptions();

// Back to the state before the start, the loaded flag cleared; for tests.
void ResetQuoteOptionsForTesting();

}  // namespace zrfunc
