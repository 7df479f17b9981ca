// The instruments laid over the K-line window's main graph: the selection dialog reached
// through "AddOvlpStk", the quick overlay menu from the quote setting, clearing, the relative
// coordinate mode, and the overlay and main-pattern submenus of the context menus.
#include <cstring>
#include <cwctype>

#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineMenuBuilders.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/IndexInfo.h"
#include "platform/winmenu.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/ItemData.h"

namespace {

// The duplicate test, the check marks and the removal all compare through this one function, so
// they agree on what counts as the same instrument.
bool KLineOverlaySame(const Veko::STKPTR& a, const Veko::STKPTR& b) { return Veko::StockKeyEqual()(a, b); }

bool KLineOverlayHolds(const std::vector<Veko::STKPTR>& list, const Veko::STKPTR& stock)
{
    for (const Veko::STKPTR& entry : list)
        if (KLineOverlaySame(entry, stock)) return true;
    return false;
}

// Removes the first match only and returns at once, because erase invalidates the iterator the
// loop would go on with. The result tells the quick menu whether the instrument was present: false
// there means that it has to be added instead.
bool KLineOverlayRemove(std::vector<Veko::STKPTR>& list, const Veko::STKPTR& stock)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (KLineOverlaySame(*it, stock)) {
            list.erase(it);
            return true;
        }
    return false;
}

// The code begins with the prefix, letters' case ignored.
bool KLineOverlayPrefixed(const std::wstring& code, const std::wstring& prefix)
{
    // The length is tested first so that code[i] stays in range below. An empty prefix passes for
    // every code, which the quick menu has to exclude in one place and relies on in another.
    if (code.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(code[i]) != std::towlower(prefix[i])) return false;
    return true;
}

// A missing key or a value that is not a string gives the empty text. The caller has to make sure
// that object really is a JSON object before it asks.
std::wstring KLineOverlayText(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::wstring();
}

void KLineOverlayCount(int event)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

void KLineOverlayInsert(HMENU menu, UINT id, const std::wstring& text, bool checked)
{
    AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : 0), id, text.c_str());
}

// Shared by the K-line and the trend variant, which differ only in withKey: when set, each
// instrument's item also carries the text form of its key under "STK". The submenu is filled
// completely before it is attached to the parent, and if it cannot be created the parent and attr
// stay untouched.
void KLineOverlaySubmenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                         MenuAttributes& attr, const std::vector<Veko::STKPTR>& stocks, bool withKey)
{
    HMENU sub = CreatePopupMenu();
    if (!sub) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    for (const Veko::STKPTR& stock : stocks) {
        const auto data = quotes ? quotes->GetItemData(stock) : nullptr;
        const std::wstring text = data ? data->BRCode : std::wstring();
        MenuAttributes own { { L"Identity", text }, { L"Type", L"已叠加的品种" } };
        if (withKey) own[L"STK"] = stock.ToText();
        // An item's identifier is the base plus the number of attribute sets held so far, so it
        // has to be taken before the append. With a base of 5000 and 3 sets held, the next item is
        // 5003.
        const UINT id = static_cast<UINT>(*baseId + static_cast<int>(attrs.size()));
        AppendMenuAttributeItem(sub, item, attrs, *baseId, text, own);
        CheckMenuItem(sub, id, MF_BYCOMMAND | MF_CHECKED);
    }
    AppendMenuAttributeItem(sub, item, attrs, *baseId, L"选择叠加品种", { { L"Identity", L"选择叠加品种" } });
    AppendMenuAttributeItem(sub, item, attrs, *baseId, L"清空叠加品种", { { L"Identity", L"清空叠加品种" } });
    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    // Without the shortcut service the title falls back to a fixed Ctrl+O, separated by the same
    // two tabs.
    const std::wstring title = shortcuts ? shortcuts->FormatMenuText(L"商品叠加", L"Ctrl+O", L"\t\t") : L"商品叠加\t\tCtrl+O";
    attr[L"Identity"] = L"商品叠加";
    AppendMenuAttributeItem(*parent, item, attrs, *baseId, title, attr, sub);
}

}  // namespace

// Adds the instruments chosen in the dialog to those already overlaid; nothing is removed here.
// The result is 1 on every path, so a caller can't tell a cancelled dialog from a completed one.
int CKLineWindowSingleGraph::AddOverlayStocks(WPARAM, LPARAM)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return 1;
    const Json::Value answer =
        instructions->Execute(L"AddOvlpStk", { { L"CurrentBlock", m_activeBlock } }, Veko::Interface::InstructParams());
    // Null is the cancelled dialog; an answer of any other shape carries nothing to read.
    if (!answer.isObject()) return 1;
    const Json::Value& relative = answer[L"RelativeCord"];
    // Only an explicit false turns the relative mode off. A missing member or a value of another
    // type turns it on. This is taken over even if the answer then lists no instruments.
    m_relativeCoord = relative.isBool() ? (relative.asBool() ? 1 : 0) : 1;
    if (!answer.isMember(L"SelStks")) return 1;
    const Json::Value& chosen = answer[L"SelStks"];
    if (chosen.isArray() || chosen.isObject())
        for (const Json::Value& entry : chosen) {
            if (!entry.isString()) continue;
            Veko::STKPTR stock;
            stock.FromText(entry.asString());
            // A text that names no instrument is not overlaid as an empty key.
            if (stock.MarketID < 0 || stock.VKCode.empty()) continue;
            // Each accepted instrument is pushed at once, so this test also catches one that
            // appears twice in the same answer. The chart's own instrument is left out as well.
            if (KLineOverlaySame(stock, m_dataKey.Stock) || KLineOverlayHolds(m_overlayStocks, stock)) continue;
            m_overlayStocks.push_back(stock);
            // After the loop this holds the last instrument added; if every entry was skipped it
            // keeps its former value.
            m_pendingOverlay = stock;
        }
    // These steps run even when no entry was accepted, so a changed relative mode alone still
    // leads to a repaint.
    ResubscribeData();
    UpdateIndexRequests();
    Render(0);
    return 1;
}

// The parameter has the opposite sense of the member: 0 switches the relative mode on, anything
// else switches it off. Without overlays the call changes nothing. The indexes are recalculated
// before the value range, and both before the drawing.
int CKLineWindowSingleGraph::SetRelativeCoord(WPARAM absolute, LPARAM)
{
    if (GetOverlayStockCount() == 0) return 1;
    m_relativeCoord = absolute == 0 ? 1 : 0;
    RecalcIndexes();
    UpdateValueRange();
    Render(0);
    return 1;
}

int CKLineWindowSingleGraph::DeleteOverlayStocks(WPARAM, LPARAM)
{
    ClearOverlayStocks();
    return 1;
}

int CKLineWindowSingleGraph::ClearOverlayStocks()
{
    // A market of -1 is the form of "no instrument" that the checks on MarketID in this code look
    // for.
    m_pendingOverlay = Veko::STKPTR(-1, L"", -1, -1);
    m_overlayStocks.clear();
    ResubscribeData();
    ResetView();
    UpdateIndexRequests();
    Render(0);
    return 1;
}

// Builds the menu, waits for the choice and carries it out. Identifier 100 opens the selection
// dialog, 101 clears, and from 102 on come first the candidates and then the current overlays.
// With two candidates and one overlay, 102 and 103 are m_quickOverlayCandidates[0] and [1], and
// 104 is found in listed.
int CKLineWindowSingleGraph::ShowQuickOverlayMenu(WPARAM point, LPARAM)
{
    // The casts to short keep the sign: a packed half of 0xFFFF is -1, not 65535, as a point left
    // of or above the client area needs.
    POINT at { static_cast<short>(point & 0xFFFF), static_cast<short>((point >> 16) & 0xFFFF) };
    const HWND owner = m_host ? m_host->hwnd : HWND();
    if (owner) ClientToScreen(owner, &at);
    HMENU menu = CreatePopupMenu();
    if (!menu) return 1;
    // The check marks and the lower list are both built from this one copy, so they describe the
    // same state of the overlays.
    const std::vector<Veko::STKPTR> snapshot = m_overlayStocks;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    UINT nextId = 102;
    m_quickOverlayCandidates.clear();
    const Json::Value& setting = GetUIPropertyMgr()->settings.quickOverlayItems;
    const Veko::STKPTR own = m_dataKey.Stock;
    if (setting.isArray() && quotes)
        for (const Json::Value& entry : setting) {
            if (!entry.isObject()) continue;
            const std::wstring prefix = KLineOverlayText(entry, L"快速叠加品种前缀");
            Veko::STKPTR underlying;
            underlying.FromText(KLineOverlayText(entry, L"快速叠加标的"));
            const std::wstring markets = KLineOverlayText(entry, L"叠加市场ID");
            // An empty prefix would match every code and make the entry apply to every instrument,
            // hence the test for it. An entry without a prefix can still apply through its
            // underlying.
            const bool byPrefix = !prefix.empty() && KLineOverlayPrefixed(own.VKCode, prefix);
            const bool byUnderlying = underlying.MarketID >= 0 && KLineOverlaySame(own, underlying);
            if (!byPrefix && !byUnderlying) continue;
            // The own instrument is never a candidate: it would be overlaid on itself.
            if (!KLineOverlaySame(underlying, own))
                if (const auto data = underlying.MarketID >= 0 ? quotes->GetItemData(underlying) : nullptr) {
                    m_quickOverlayCandidates.push_back(underlying);
                    KLineOverlayInsert(menu, nextId++, data->Name, KLineOverlayHolds(snapshot, underlying));
                }
            std::size_t start = 0;
            // Splits the market list at commas; "1,,3" gives "1", an empty part and "3". The start
            // is moved on before any continue can skip a part, so a bad part can't stall the loop.
            // After the last part it becomes size() + 1, which ends the loop even for an empty
            // list.
            while (start <= markets.size()) {
                const std::size_t comma = markets.find(L',', start);
                const std::wstring part = markets.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
                start = comma == std::wstring::npos ? markets.size() + 1 : comma + 1;
                wchar_t* end = nullptr;
                const long market = std::wcstol(part.c_str(), &end, 10);
                // A part without leading digits is skipped rather than read as market 0.
                if (part.empty() || end == part.c_str()) continue;
                const auto stocks = quotes->GetMarketStocks(static_cast<std::int32_t>(market));
                if (!stocks) continue;
                for (const Veko::STKPTR& stock : *stocks) {
                    // The prefix also narrows the list when the entry applied through its
                    // underlying. If the entry has no prefix, the whole market is offered.
                    if (!KLineOverlayPrefixed(stock.VKCode, prefix) || KLineOverlaySame(stock, own)) continue;
                    // Without item data it is no candidate: the identifiers stay aligned.
                    const auto data = quotes->GetItemData(stock);
                    if (!data) continue;
                    m_quickOverlayCandidates.push_back(stock);
                    KLineOverlayInsert(menu, nextId++, data->Name, KLineOverlayHolds(snapshot, stock));
                }
            }
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
    // The current overlays, each item standing for its instrument.
    std::vector<std::pair<UINT, Veko::STKPTR>> listed;
    // Overlays without item data get no item, so an identifier can't be turned back into a
    // position in the snapshot. The pairs in listed keep the link instead.
    for (const Veko::STKPTR& stock : snapshot) {
        const auto data = quotes ? quotes->GetItemData(stock) : nullptr;
        if (!data) continue;
        listed.emplace_back(nextId, stock);
        KLineOverlayInsert(menu, nextId++, data->Name, true);
    }
    if (!snapshot.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 100, L"选择商品");
    if (GetOverlayStockCount() != 0) AppendMenuW(menu, MF_STRING, 101, L"取消叠加");

    // TPM_RETURNCMD makes the call return the chosen identifier instead of sending a command
    // message. A dismissed menu returns 0, which matches none of the branches below.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, at.x, at.y, owner, nullptr));
    DestroyMenu(menu);
    // The menu takes the mouse input while it is open, so the release of a button pressed before
    // it may not reach the window.
    m_leftDown = false;
    if (chosen == 100) {
        KLineOverlayCount(234);
        AddOverlayStocks(0, 0);
    } else if (chosen == 101) {
        KLineOverlayCount(235);
        ClearOverlayStocks();
    } else if (chosen >= 102) {
        const std::size_t index = chosen - 102;
        if (index < m_quickOverlayCandidates.size()) {
            const Veko::STKPTR candidate = m_quickOverlayCandidates[index];
            // Choosing a candidate toggles it: an overlaid one is removed, another one is added.
            if (!KLineOverlayRemove(m_overlayStocks, candidate)) m_overlayStocks.push_back(candidate);
        } else {
            // The items of the lower list are all current overlays, so choosing one can only
            // remove it.
            for (const auto& [id, stock] : listed)
                if (id == chosen) KLineOverlayRemove(m_overlayStocks, stock);
        }
        ResubscribeData();
        ResetView();
        UpdateIndexRequests();
        Invalidate();
    }
    return 1;
}

void BuildOverlayStockMenu(CKLineWindowSingleGraph& chart, HMENU* parent, MENUITEMINFOW* item,
                           std::vector<MenuAttributes>& attrs, int* baseId, MenuAttributes& attr)
{
    std::vector<Veko::STKPTR> stocks;
    chart.GetOverlayStocks(stocks);
    KLineOverlaySubmenu(parent, item, attrs, baseId, attr, stocks, false);
}

// The caller supplies the overlays here instead of a chart, and the items carry the instrument's
// key text besides its displayed code.
void BuildTrendOverlayStockMenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                                MenuAttributes& attr, const std::vector<Veko::STKPTR>& overlays)
{
    KLineOverlaySubmenu(parent, item, attrs, baseId, attr, overlays, true);
}

// Lists the indexes of a single calculation group and ticks those present in the chart's first
// pane. If there is no such group, the parent menu gets no entry at all.
void BuildMainPatternMenu(CKLineWindowSingleGraph& chart, HMENU* parent, MENUITEMINFOW* item,
                          std::vector<MenuAttributes>& attrs, int* baseId, MenuAttributes& attr)
{
    if (CalcInterface::GetGroupNum(1) <= 0) return;
    HMENU sub = CreatePopupMenu();
    if (!sub) return;
    // "套利分析" in GBK, compared with its terminator: a longer name that begins with it is listed.
    static const char arbitrage[] = "\xCC\xD7\xC0\xFB\xB7\xD6\xCE\xF6";
    const int group = CalcInterface::GetGroupID(1, 0);
    // Index numbers start at 1 and include the count itself. The same number is compared with
    // indexId below to set the check mark.
    for (int number = 1; number <= CalcInterface::GetIndexCount(); ++number) {
        const tag_INDEXINFO* info = CalcInterface::GetIndexInfo(number);
        // The mask 0x14 covers two bits, 0x04 and 0x10; either of them keeps the index out of the
        // menu.
        if (!info || info->group != group || info->listed != 1 || (info->flags & 0x14) != 0) continue;
        // The name fills a fixed array and may lack a terminator, so its length is sought within
        // the array only. The description is handled the same way.
        const void* nameEnd = std::memchr(info->name, 0, sizeof(info->name));
        const std::string name(info->name, nameEnd ? static_cast<const char*>(nameEnd) - info->name : sizeof(info->name));
        if (name == arbitrage) continue;
        const void* descEnd = std::memchr(info->desc, 0, sizeof(info->desc));
        const std::string desc(info->desc, descEnd ? static_cast<const char*>(descEnd) - info->desc : sizeof(info->desc));
        const std::wstring wideName = AnsiToWide(name);
        // Taken before the append for the same reason as in KLineOverlaySubmenu: the append is
        // given the same list, whose size yields the identifier.
        const UINT id = static_cast<UINT>(*baseId + static_cast<int>(attrs.size()));
        AppendMenuAttributeItem(sub, item, attrs, *baseId, wideName + L"\t\t" + GbkToWide(desc.c_str()),
                                { { L"Identity", wideName }, { L"Type", L"指标" } });
        if (!chart.m_panes.empty())
            for (const GraphIndexEntry& entry : chart.m_panes[0].entries)
                if (entry.indexId == number) {
                    CheckMenuItem(sub, id, MF_BYCOMMAND | MF_CHECKED);
                    break;
                }
    }
    attr[L"Identity"] = L"主图形态";
    AppendMenuAttributeItem(*parent, item, attrs, *baseId, L"主图形态", attr, sub);
}
