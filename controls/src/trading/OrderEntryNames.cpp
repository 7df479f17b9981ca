// The order-entry names of the trade windows, by a part of their class names. The first pair
// whose key occurs in the name wins, so the order matters: "CDlgCancelExercise" is looked for
// after "CDlgExercise", which does not occur in it.
#include <iterator>

#include "controls/OrderUniformControl.h"

namespace {

struct OrderEntryPair {
    const wchar_t* key;
    const wchar_t* name;
};

constexpr OrderEntryPair OrderEntryPairs[] = {
    { L"CDlgShortcutTrade", L"键盘下单" },      { L"CDlgTradeThree", L"三键下单" },
    { L"CFastMousePanelDlg", L"快鼠下单" },     { L"CDlgFutureMini", L"工具栏下单" },
    { L"CDlgTradeEmbedded", L"嵌入式下单" },    { L"CDlgTradeNormal", L"传统下单" },
    { L"CDlgTradeSpeed", L"闪电下单" },         { L"CDlgReportPosition", L"持仓栏下单" },
    { L"CDlgReportOrder", L"委托栏下单" },      { L"CDlgExercise", L"行权下单" },
    { L"CDlgCancelExercise", L"放弃行权下单" }, { L"CDlgAutoHedge", L"自对冲下单" },
    { L"CHideOrderDlg", L"委托线拖动改单" },
};
static_assert(std::size(OrderEntryPairs) == 13);

}  // namespace

std::wstring GetOrderEntryName(const std::wstring& className)
{
    for (const OrderEntryPair& pair : OrderEntryPairs)
        if (className.find(pair.key) != std::wstring::npos) return pair.name;
    return {};
}
