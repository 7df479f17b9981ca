/*
 * Fits a page of quote boards into the content window framework: calls, messages, commands and
 * menu picks arrive here and are mostly handed to the CDCQuoteBoards object in `page`. The
 * constructor gives the page a counted handle to this window and starts it; PreDestroy takes that
 * handle back, and the destructor deletes the page. `active`, set by the "UpdateState" command,
 * decides whether the boards are subscribed and whether a change of the active window clears their
 * selection. Menu picks for page turning go through Do, the same way as outside requests.
 */
#include "boards/WQuoteBoards.h"

#include <cstdint>

#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "platform/winmenu.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"
#include "shell/CMsg.h"

namespace zrfunc {

namespace {

using Veko::Kernel::GetNamedService;

// A missing key reads as empty text, which _wtoi turns into 0.
std::wstring WQuoteBoardsParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

void WQuoteBoardsAppendItem(HMENU menu, UINT id, int index, const wchar_t* text)
{
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
    info.wID = id;
    info.dwItemData = static_cast<ULONG_PTR>(index);
    // MENUITEMINFOW wants a writable pointer, so the text is copied; the copy has to live until
    // the insert call returns.
    std::wstring buffer = text;
    info.dwTypeData = buffer.data();
    info.cch = static_cast<UINT>(buffer.size());
    ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
}

}  // namespace

// Without the service or the block the answer is false, and BuildMenu then adds no page entries.
bool OwnStocksBlockHasStocks()
{
    const auto quotes = GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const auto block = quotes->FindBlock(BoardsBlockId);
    return block && !block->GetStocks().empty();
}

void RemoveCustomStockOf(const Veko::STKPTR& stock, const std::wstring& blockId)
{
    const auto instructions = GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    // FastWriter ends its text with a line break, which is cut off so that the parameter holds the
    // bare JSON.
    std::wstring text = Json::FastWriter().write(stock.ToJson());
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    instructions->Execute(L"RemoveCustomStock", { { L"Stock", text }, { L"BlockID", blockId } }, {});
}

CWQuoteBoards::CWQuoteBoards(Veko::Interface::ContentWindowParams& params)
{
    // Registering hands out counted handles to this window: one is held across the constructor
    // so that none of them can be the last.
    const CDCQuoteBoards::OwnerHandle self(static_cast<Veko::Interface::ContentWindowI*>(this));
    AddMsg(BoardsActiveWindowMsg);
    SetLinkGroup(2);
    const std::wstring given = WQuoteBoardsParam(params, L"PageHwnd");
    if (!given.empty()) {
        // The handle arrives as decimal text. "InChildFrame" is read just when a page window was
        // named.
        pageWnd = HWND(static_cast<std::intptr_t>(_wtoi(given.c_str())));
        inChildFrame = _wtoi(WQuoteBoardsParam(params, L"InChildFrame").c_str()) != 0;
    }
    // `pageWnd` keeps the handle as given, while the page receives a null one if no such window
    // exists.
    page = std::make_unique<CDCQuoteBoards>(self, pageWnd && ::IsWindow(pageWnd) ? pageWnd : HWND(), inChildFrame);
    page->SetOwnerHandle(self);
    page->Start();
}

// The page is deleted in the body, while this module's MFC state is still set; left to the member
// destructors, it would go after the macro had restored the caller's state.
CWQuoteBoards::~CWQuoteBoards()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    page.reset();
}

void CWQuoteBoards::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    pageWnd = parent;
    // As in the constructor, a handle that is no live window reaches the page as null, though
    // GetParent still returns it.
    if (page) page->SetPageWindow(parent && ::IsWindow(parent) ? parent : HWND());
}

HWND CWQuoteBoards::GetParent(std::int32_t) { return pageWnd; }

void CWQuoteBoards::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (page) page->RebuildBoards();
}

void CWQuoteBoards::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    // Rebuilds on showing, not on hiding.
    if (show && page) page->RebuildBoards();
}

void CWQuoteBoards::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!page) return;
    // Turns position and size into edges: x 10 with width 200 gives left 10 and right 210.
    const RECT rect { x, y, x + width, y + height };
    const RECT& old = page->pageRect;
    // An unchanged rectangle ends here, which spares the new back buffer and the rebuild when the
    // frame repeats a Move.
    if (rect.left == old.left && rect.top == old.top && rect.right == old.right && rect.bottom == old.bottom) return;
    page->pageRect = rect;
    page->ResetBackBuffer();
    page->RebuildBoards();
}

BOOL CWQuoteBoards::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // TRUE tells the message loop that the input was used up, so it is not dispatched further.
    // Without a page the message goes its normal way.
    return page && page->HandleInput(msg) ? TRUE : FALSE;
}

HWND CWQuoteBoards::GetHandle() const { return HWND(); }

void CWQuoteBoards::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    // Takes this window out of the message lists before the boards are destroyed.
    RemoveMsg(BoardsActiveWindowMsg);
    CMsg::GetInstance()->RemoveWindow(keep);
    SetAttachedHandle({});
    if (page) {
        page->DestroyBoards();
        // The page's handle counts as a reference to this window, which in turn owns the page;
        // unless it is dropped here, neither would be freed. The page object itself stays until
        // the destructor.
        page->SetOwnerHandle({});
    }
}

int CWQuoteBoards::OnMsg(UINT message, WPARAM, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // `lParam` carries the address of a record of 32-bit numbers. For a quote message number 0 is
    // the kind and number 1 the board id, so the sender must supply at least two.
    const auto* record = reinterpret_cast<const std::int32_t*>(lParam);
    if (message == BoardsNoticeMsg) {
        if (page) page->OnBoardsNotice(record);
        return 1;
    }
    if (message == BoardQuoteMsg) {
        if (!record) return 0;
        if (record[0] != BoardQuoteKind || !page) return 1;
        // A board that is no longer on the page is not found, and its late notice is dropped but
        // still answered with 1.
        if (CDCQuoteBoard* board = page->FindBoard(static_cast<std::uint32_t>(record[1]))) board->OnQuoteNotice();
        return 1;
    }
    return 1;
}

std::shared_ptr<std::wstring> CWQuoteBoards::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (command == L"UpdateState") {
        const auto state = params.find(L"State");
        // Any state other than "Active", a missing one included, makes the window inactive and
        // ends the subscription.
        active = state != params.end() && state->second == L"Active";
        if (page) page->SetBoardsSubscribed(active);
    }
    return std::make_shared<std::wstring>();
}

Json::Value CWQuoteBoards::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!page || !input.isObject()) return {};
    const std::wstring function = JsonGetWString(input, L"Function", L"");
    if (function == L"ToNextPage") {
        ++page->currentPage;
        page->LayoutPage();
    } else if (function == L"ToLastPage") {
        // "ToLastPage" goes back by one page, not to the final one: from page 3 it leads to page
        // 2.
        --page->currentPage;
        page->LayoutPage();
    }
    return {};
}

void CWQuoteBoards::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId != BoardsActiveWindowMsg || !active) return;
    const auto windows = GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return;
    const auto current = windows->GetActiveWindow();
    // The cast gives both sides the same base type, so the addresses can be compared. The
    // selection stays when this window itself is active or when none is.
    if (!current || current.get() == static_cast<Veko::Interface::ContentWindowI*>(this)) return;
    if (page) page->UnselectAllBoards();
}

std::shared_ptr<CWQuoteBoards::MenuRows> CWQuoteBoards::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t,
                                                                  std::int32_t, const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto items = std::make_shared<MenuRows>(rows);
    if (!menu || !OwnStocksBlockHasStocks()) return items;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const auto& [text, identity] : { std::pair { L"上翻页面", L"ToLastPage" }, std::pair { L"下翻页面", L"ToNextPage" } }) {
        // The row's index gives the command id: with 3 rows handed in and `firstId` 100, the
        // entries get 103 and 104. Row and menu item must be added in step; the separator has no
        // row and uses up no number.
        const int index = static_cast<int>(items->size());
        items->push_back({ { L"Identity", identity } });
        WQuoteBoardsAppendItem(menu, static_cast<UINT>(firstId + index), index, text);
    }
    return items;
}

int CWQuoteBoards::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto found = row.find(L"Identity");
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    if (identity == L"ZoomIn" || identity == L"ZoomOut" || identity == L"ToNextPage" || identity == L"ToLastPage") {
        Json::Value command(Json::objectValue);
        command[L"Function"] = identity;
        Do(command);
        return 1;
    }
    if (identity == L"板块管理") {
        if (const auto instructions = GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">()) {
            Json::Value extra;
            instructions->ExecuteJson(L"SelfBlockMgr", Json::Value(), extra);
        }
        return 1;
    }
    if (identity == L"从板块中删除" && page) {
        const Veko::STKPTR selected = page->GetSelectedStock();
        // A selection with a negative MarketID is passed over, so no instruction is sent for it.
        if (selected.MarketID >= 0) RemoveCustomStockOf(selected, BoardsBlockId);
    }
    return 0;
}

// The rectangle last set by Move, kept in the page; all zeros without a page.
RECT CWQuoteBoards::GetRect() { return page ? page->pageRect : RECT {}; }

}  // namespace zrfunc
