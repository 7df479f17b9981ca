// Where the option strategy dialog places its children for a client size, and the days text of
// its header line: pure functions of their inputs, so that the dialog's layout step and its paint
// only apply them. Distances are at 96 DPI scaled by the screen's factors; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace zrfunc::stgy {

struct StrategyDialogLayout {
    RECT underlying, month, filterButton, deleteButton;
    // The strategy list and the option list share the top block of the middle column; its
    // rectangle is empty (and its bottom 0) without the catalogue panel.
    RECT topBlock, orderList, payoffHost, probabilityHost, analysisBox, catalogue, volatilityStrip, orderStrip, queryWindow;
};

struct StrategyDialogLayoutInput {
    int width { 0 };
    int height { 0 };
    bool catalogueExists { true };
    // The catalogue shows "我的策略" with "自选策略" chosen: the top block starts lower.
    bool savedStrategiesChosen { false };
    bool orderStripExists { true };
};

StrategyDialogLayout LayOutStrategyDialog(const StrategyDialogLayoutInput& input);

// The header's days text and whether it takes the rise colour (else `textColour` tells whether
// it is the plain text colour or the flat price colour).
struct DaysText {
    std::wstring text;
    bool rise { false };
    bool textColour { true };
};
// `known`: both selectors have a selection, the options data is there and it gave the month's
// expiry date; `days` from today to it.
DaysText MakeDaysText(bool known, int days);

// The underlying's figures the header line shows; `known` false without an underlying.
struct HeaderQuote {
    bool known { false };
    std::wstring name;
    int priceRate { 0 };
    int decimals { 0 };
    int volumeUnit { 0 };
    int previousSettlement { 0 };
    int last { 0 };
    double volume { 0 };
    double openInterest { 0 };
    double amount { 0 };
    int groupFlag { 0 };
};

enum class HeaderColour { Text, Rise, Fall, Flat };
struct HeaderItem {
    std::wstring label;
    std::wstring value;
    HeaderColour colour { HeaderColour::Text };
};
// The six label and value pairs before the days text; a value that cannot be worked out is "--"
// in the text colour.
std::vector<HeaderItem> StrategyHeaderItems(const HeaderQuote& quote);

}  // namespace zrfunc::stgy
