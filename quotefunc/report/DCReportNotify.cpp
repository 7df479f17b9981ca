// The report's message-centre and quote callbacks, which only post notices to the report
// window, and the actions those notices run on the user-interface thread.
#include <set>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "platform/afx/afxctrls.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/quote/Block.h"
#include "shell/QuoteOptions.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT DCReportNotifyNoticeMsg = 11026;
constexpr UINT DCReportNotifyQuoteMsg = 11027;
constexpr std::int32_t DCReportNotifyQuoteKind = 1;
constexpr std::uint32_t DCReportNotifyMarketsMsg = 30007;
constexpr std::uint32_t DCReportNotifyOptionsMsg = 10000704;
const wchar_t DCReportNotifyPositionBlock[] = L"CUSTOM_BLOCK_DEF_POSITION";

// Gives an empty text when the value is no object, the member is missing or it is not a string.
// Callers can compare the result directly without checking the payload first.
std::wstring DCReportNotifyText(const Json::Value& object, const wchar_t* key)
{
    if (!object.isObject()) return {};
    const Json::Value value = object.get(key, Json::Value());
    return value.isString() ? value.asString() : std::wstring();
}

// The trade answer's function number, element 0's text member "3" of "RawContent".
bool DCReportNotifyPositionAnswer(const Json::Value& payload)
{
    const Json::Value raw = payload.isObject() ? payload.get(L"RawContent", Json::Value()) : Json::Value();
    if (!raw.isArray() || raw.empty()) return false;
    const std::wstring function = DCReportNotifyText(raw[0u], L"3");
    return function == L"6014" || function == L"56006" || function == L"56005" || function == L"56103";
}

// Window handles compare by their 32-bit value, the width the message carries.
std::uint32_t DCReportNotifyHandleWord(HWND window)
{
    // Keeps the low 32 bits, so both sides of the comparison in OnVekoNotify have the same width.
    return static_cast<std::uint32_t>(window);
}

}  // namespace

// The kind selects the case in OnReportNotice, and data is a single number. Anything larger has to
// wait in a pool and travel as its number there.
bool CDCReport::PostReportNotice(std::int32_t kind, std::int32_t data)
{
    return PostContentWindowMsgEx(parentWnd, DCReportNotifyNoticeMsg, kind, data, 0, ownerHandle);
}

// ---- Worker threads ----

void CDCReport::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // Several messages fold into one notice kind: those that concern positions all become notice
    // 8. The work is done later, when OnReportNotice receives the kind.
    switch (msgId) {
    case 10000003: {
        // A notice that does not go leaves its payload to the pool's next Take.
        CPostPool<Json::Value>::Posting posting(m_jsonPool, payload);
        PostReportNotice(10, posting.Number());
        break;
    }
    case 10000103:
        // Only the login of the quote session counts, and only when the payload has no Data
        // member. Notice 6 then locates the restore stock in the shown block.
        if (DCReportNotifyText(payload, L"SessionType") == L"QuoteSession" &&
            DCReportNotifyText(payload, L"State") == L"Login" && !payload.isMember(L"Data"))
            PostReportNotice(6, 0);
        break;
    case 10000704: PostReportNotice(3, 0); break;
    case 10000803: PostReportNotice(9, 0); break;
    case 10000804:
    case 58007104:
        // Its presence asks for the refresh, whatever its value.
        PostReportNotice(7, payload.isObject() && payload.isMember(L"RefreshActiveStock") ? 1 : 0);
        break;
    case 10000887: {
        if (!GridReady()) break;
        const Json::Value value = payload.isObject() ? payload.get(L"ReportGridHwnd", Json::Value()) : Json::Value();
        const std::int64_t other = value.isInt64() ? value.asInt64() : 0;
        // A report ignores the message that carries its own grid's handle and reloads for
        // another's. A missing or non-integer handle becomes 0, which differs from a real window
        // and so also leads to a reload.
        if (static_cast<std::uint32_t>(other) != DCReportNotifyHandleWord(grid->GetSafeHwnd())) PostReportNotice(12, 0);
        break;
    }
    case 58007008:
        PostReportNotice(8, 0);
        HideTradeAddinWindows();
        break;
    case 58007020:
        // This message carries trade answers of many kinds, so only the four function numbers
        // tested by the helper lead to a refresh.
        if (DCReportNotifyPositionAnswer(payload)) PostReportNotice(8, 0);
        break;
    case 58007057:
        PostReportNotice(8, 0);
        ClearTradeAddinWindows();
        break;
    case 58007001:
    case 58007009:
    case 58007055:
    case 58007056:
    case 58007159: PostReportNotice(8, 0); break;
    default: break;
    }
}

// For this message id, data must point to a std::set<int>, since the cast cannot check it. Each
// number gets its own notice, so a set of three posts three.
void CDCReport::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != DCReportNotifyMarketsMsg || !data) return;
    for (const int market : *static_cast<const std::set<int>*>(data)) PostReportNotice(2, market);
}

void CDCReport::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    if (!push) return;
    const auto subscriber = GetSubscriber();
    // Pushes for stocks the subscriber does not want are dropped before any trace, pool entry or
    // posting.
    if (!subscriber || !subscriber->IsStockWanted(push->Stock, false)) return;
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">()) {
        log->AddOrderTraceNode(0, 1, 1);
        log->AddOrderTraceRecord(0, { push->Stock.MarketID, push->Stock.VKCode, push->Stock.Market, push->Stock.Serial });
    }
    // Tested before the text enters the pool, so nothing is stored for a window that is gone.
    if (!::IsWindow(parentWnd)) return;
    // The row refresh takes the text back by its number.
    CPostPool<std::wstring>::Posting posting(m_textPool, push->Stock.ToText());
    PostContentWindowMsgEx(parentWnd, DCReportNotifyQuoteMsg, DCReportNotifyQuoteKind, posting.Number(), 0, ownerHandle);
}

// ---- User-interface thread ----

int CDCReport::OnReportNotice(const ReportNotice* notice)
{
    if (!notice) return 0;
    switch (notice->kind) {
    case 2:
    // Both kinds repeat the last tab click, so the user stays on the same tab.
    case 12: ReloadBlock(lastTabClick[0], lastTabClick[1], lastTabClick[2]); break;
    case 3: ApplyQuoteOptions(); break;
    case 4:
        MeasureCharCell();
        OnPostedCommand(ReportCmdThemeChanged, 0, nullptr, 0);
        break;
    case 6: LocateStock(restoreStock, activeBlockId); break;
    case 7: OnCustomBlocksChanged(notice->data != 0 ? 1 : 0); break;
    case 8: RefreshPositionsBlock(); break;
    case 9:
        if (GridReady()) grid->Redraw(1);
        break;
    case 10: {
        Json::Value payload;
        // Take gives the payload back by its number. If that entry is no longer there, the timer
        // step is skipped.
        if (m_jsonPool.Take(notice->data, payload)) OnTimer(payload);
        break;
    }
    case 11: RestoreState(); break;
    default: break;
    }
    return 1;
}

void CDCReport::ReloadBlock(int tab, int type, int sub)
{
    // Type 3 is accepted without a tab number, while types 1 and 2 need one. So (-1, 3, 0) selects
    // a tab again, but (-1, 1, 0) falls through to the shown block.
    if (type >= 1 && type <= 3 && (tab >= 0 || type == 3)) {
        SelectTab(tab, type, sub);
        return;
    }
    // No tab was ever selected: the shown block alone.
    if (!activeBlockId.empty()) {
        // A copy is passed, so the argument keeps its value even if the member changes while the
        // rows are shown.
        const std::wstring blockId = activeBlockId;
        ShowBlockRows(blockId);
    }
}

// The rows and fonts are refreshed first because they need no grid. The rest passes the options on
// to the grid and stops if it is not ready.
void CDCReport::ApplyQuoteOptions()
{
    for (auto& row : rows) row.display.referencePrice = 0;
    // The fonts, the selected row's among them, from the theme again.
    ApplyFontZoom(fontExpandTimes);
    if (!GridReady()) return;
    // The strip is rebuilt only when the saved type differs from the one in use.
    if (LastTabType != sheetType) {
        sheetType = LastTabType;
        if (CCustomTab* strip = grid->GetTab()) strip->ChangeTabType(sheetType);
    }
    grid->ShowGrid(ShowGridLines ? 1 : 0);
    grid->SetActiveRowSelfBK(FillSelectedRow ? 1 : 0);
    grid->SetActiveRowSelfGrid(FrameSelectedRow ? 1 : 0);
    grid->SetActiveRowSelfUnderLine(UnderlineSelectedRow ? 1 : 0);
    grid->EnableMouseWheelChangeActiveRow(MouseWheelAction == 0 ? 1 : 0);
    grid->Redraw(0);
    UpdateActiveRowAndFixedWidths();
}

void CDCReport::RefreshPositionsBlock()
{
    if (activeBlockId != DCReportNotifyPositionBlock) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const auto block = quotes->FindBlock(activeBlockId);
    if (!block) return;
    // Starts from a key that names no stock. The active stock is kept only if the block still
    // contains it, so a closed position is not selected again. This has to be settled before
    // ShowBlockRows runs.
    restoreStock = Veko::STKPTR(-1, L"", -1, -1);
    if (activeStock.MarketID >= 0 && block->Contains(activeStock)) restoreStock = activeStock;
    const std::wstring blockId = activeBlockId;
    ShowBlockRows(blockId);
    if (GridReady()) grid->Redraw(1);
    sortColumnId = 0;
    sortUp = 0;
    SubscribeVisibleRows(false, false);
    RequestVisibleRows(false, false, false);
}

void CDCReport::OnBlockComboClosed()
{
    if (daysCombo && daysCombo->GetSafeHwnd()) daysCombo->ShowWindow(SW_HIDE);
    SubscribeVisibleRows(false, false);
    RequestVisibleRows(false, false, false);
    const int position = columnLayout.sortPosition;
    const int columns = static_cast<int>(columnLayout.entries.size());
    // The position is checked against the entries before use. With 3 columns, position 4 gives the
    // id -1 instead of reading past the end.
    ApplySort(columnLayout.sortAscending, position >= 0 && position < columns ? columnLayout.entries[position].id : -1);
}

// The option is set and saved before the message goes out, so a receiver that reads it finds the
// new value. A report receiving it runs ApplyQuoteOptions through notice 3, and one that already
// has this type leaves its strip alone.
void CDCReport::SaveLastTabType()
{
    LastTabType = sheetType;
    SaveReportViewOptions();
    // Every window reads its options again.
    if (const auto centre = GetNormalMsgCenter()) centre->Post(DCReportNotifyOptionsMsg, Json::Value(), m_msgHandler.get());
}

}  // namespace zrfunc
