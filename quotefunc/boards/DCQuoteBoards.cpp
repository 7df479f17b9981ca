/*
 * Keeps one board per listed instrument and pages them through a grid of equal cells.
 * LoadBlockStocks fetches the list, RebuildBoards matches the owning map to it, and LayoutPage
 * gives the current page's boards their cells. The page DC and the back buffer must both exist
 * before a board can be created, and when either is replaced SetTargets hands the new handles to
 * the boards. Clicks and arrow keys find their board in the cells of the last layout. The cell
 * map, the id map and the selected board are plain pointers into the owning map, valid only while
 * it holds the board.
 */
#include "boards/DCQuoteBoards.h"

#include <algorithm>
#include <set>

#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "shell/CMsg.h"
#include "shell/QuoteTheme.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

void BoardsFillBackground(HDC dc, const RECT& rect)
{
    // The theme's brush is shared and must outlive this call; only the brush created below is
    // deleted here.
    if (QuoteTheme.backgroundBrush) {
        ::FillRect(dc, &rect, QuoteTheme.backgroundBrush);
        return;
    }
    const HBRUSH brush = ::CreateSolidBrush(QuoteTheme.background);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

CDCQuoteBoards::CDCQuoteBoards(const OwnerHandle& owner, HWND pageWndIn, bool inChildFrameIn)
    : inChildFrame(inChildFrameIn), pageWnd(pageWndIn), ownerHandle(owner)
{
    const DpiScale scale;
    // The products are cut to whole pixels: at a factor of 1.5 a board is 238 by 169, from 238.5
    // and 169.5. The height takes the horizontal factor as well, which keeps the proportions.
    boardWidth = static_cast<int>(159 * scale.factorX);
    boardHeight = static_cast<int>(113 * scale.factorX);
    if (pageWnd) pageDC = ::GetDC(pageWnd);
    if (ownerHandle) CMsg::GetInstance()->AddWindow(pageWnd, ownerHandle);
}

CDCQuoteBoards::~CDCQuoteBoards()
{
    DetachHandler();
    // The boards go before the buffer and the page DC, since SetTargets gave them both handles.
    DestroyBoards();
    ReleaseBackBuffer();
    ReleasePageDC();
}

void CDCQuoteBoards::Start()
{
    AttachHandler();
    // Registered before the first load, so that a change of the block during the load still brings
    // a notice.
    m_msgHandler->AddMsg(BoardsBlocksChangedMsg);
    started = true;
    LoadBlockStocks();
    RebuildBoards();
}

void CDCQuoteBoards::SetOwnerHandle(const OwnerHandle& owner)
{
    std::lock_guard guard(postLock);
    ownerHandle = owner;
}

void CDCQuoteBoards::SetPageWindow(HWND window)
{
    // This has to precede the new handle: ReleasePageDC reads PageWindow(), and a DC must be
    // released with the window it was taken from.
    ReleasePageDC();
    {
        std::lock_guard guard(postLock);
        pageWnd = window;
    }
    if (window && ::IsWindow(window)) pageDC = ::GetDC(window);
    for (const auto& [stock, board] : boards) board->SetTargets(pageDC, backDC, pageRect);
}

// Takes postLock, which is not recursive, so it must not be called with the lock held.
HWND CDCQuoteBoards::PageWindow()
{
    std::lock_guard guard(postLock);
    return pageWnd;
}

void CDCQuoteBoards::LoadBlockStocks()
{
    // Cleared first, so a missing service or block leaves an empty list rather than the previous
    // one.
    stocks.clear();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    if (const auto block = quotes->FindBlock(BoardsBlockId)) stocks = block->GetStocks();
}

// The caller owns the result. Null until both the page DC and the back buffer exist.
CDCQuoteBoard* CDCQuoteBoards::CreateBoard()
{
    if (!pageDC || !backDC) return nullptr;
    OwnerHandle owner;
    {
        std::lock_guard guard(postLock);
        owner = ownerHandle;
    }
    // 0 stays unused, so that a zeroed record names no board.
    if (++nextBoardId == 0) ++nextBoardId;
    auto* board = new CDCQuoteBoard(PageWindow(), owner, this, inChildFrame, nextBoardId);
    board->LoadBoardTheme();
    board->SetTargets(pageDC, backDC, pageRect);
    return board;
}

void CDCQuoteBoards::RebuildBoards()
{
    // Uses the map's own ordering, so two keys that differ only in the case of the code count as
    // one instrument here too.
    std::set<Veko::STKPTR, BoardKeyLess> listed;
    for (const Veko::STKPTR& stock : stocks) {
        listed.insert(stock);
        // Covers a kept instrument and a duplicate in the list alike.
        if (boards.count(stock)) continue;
        std::unique_ptr<CDCQuoteBoard> board(CreateBoard());
        // A stock skipped here never enters the map, so the next rebuild tries it again.
        if (!board) continue;
        board->SetStock(stock);
        boardsById[board->Id()] = board.get();
        boards.emplace(stock, std::move(board));
    }
    for (auto it = boards.begin(); it != boards.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        if (selectedBoard == it->second.get()) selectedBoard = nullptr;
        // The id is read from the board itself, so this entry goes before the erase that destroys
        // the board.
        boardsById.erase(it->second->Id());
        it = boards.erase(it);
    }
    LayoutPage();
}

void CDCQuoteBoards::LayoutPage()
{
    const int width = pageRect.right - pageRect.left;
    const int height = pageRect.bottom - pageRect.top;
    // The page's repaint comes here: without boards to copy the buffer, the buffer itself goes
    // (the hint of an empty block, or the ground), or the repaint would leave the page blank.
    if (boards.empty()) CopyBackBuffer();
    columns = boardWidth > 0 ? width / boardWidth : 0;
    rows = boardHeight > 0 ? height / boardHeight : 0;
    const int perPage = columns * rows;
    if (perPage <= 0) return;
    const int n = static_cast<int>(boards.size());
    // Rounds up: 13 boards at 6 to a page give 3 pages.
    pageCount = n / perPage + (n % perPage != 0 ? 1 : 0);
    // The order of the two clamps matters: without boards pageCount is 0, so the first sets -1 and
    // the second brings it back to 0. HandleKey relies on them when it steps past either end.
    if (currentPage > pageCount - 1) currentPage = pageCount - 1;
    if (currentPage < 0) currentPage = 0;
    // Skipped without boards, as it would wipe the hint that ResetBackBuffer wrote.
    if (n != 0 && backDC) BoardsFillBackground(backDC, { 0, 0, width, height });

    cells.clear();
    const int first = currentPage * perPage;
    int i = 0;
    for (const auto& [stock, board] : boards) {
        const int index = i++;
        if (index < first || index >= first + perPage) continue;
        // Cells fill downwards first: with 3 rows, the fifth board of a page (offset 4) lands in
        // column 1, row 1.
        const int column = (index - first) / rows;
        const int row = (index - first) % rows;
        board->SetCellRect(column * boardWidth, row * boardHeight, boardWidth, boardHeight);
        if (board->HasSurface()) board->Draw();
        cells[CellKey(row, column)] = board.get();
    }
}

void CDCQuoteBoards::ResetBackBuffer()
{
    const HWND window = PageWindow();
    if (!window || !::IsWindow(window) || !pageDC) return;
    ReleaseBackBuffer();
    const int width = pageRect.right - pageRect.left;
    const int height = pageRect.bottom - pageRect.top;
    backDC = ::CreateCompatibleDC(pageDC);
    // Made from the page DC, because a new memory DC holds a monochrome bitmap and would pass that
    // format on. The minimum of 1 keeps a real bitmap when the page rectangle is empty.
    backBitmap = ::CreateCompatibleBitmap(pageDC, std::max(width, 1), std::max(height, 1));
    // The original bitmap is kept because ReleaseBackBuffer must select it back; a bitmap cannot
    // be deleted while a DC holds it.
    oldBackBitmap = ::SelectObject(backDC, backBitmap);
    const RECT all { 0, 0, width, height };
    BoardsFillBackground(backDC, all);
    ::SetBkMode(backDC, TRANSPARENT);
    if (stocks.empty()) {
        RECT text = all;
        ::SetTextColor(backDC, QuoteTheme.text);
        ::DrawTextW(backDC, BoardsEmptyHint, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    CopyBackBuffer();
    // The boards draw into the new buffer.
    for (const auto& [stock, board] : boards) board->SetTargets(pageDC, backDC, pageRect);
}

void CDCQuoteBoards::CopyBackBuffer()
{
    if (!pageDC || !backDC) return;
    ::BitBlt(pageDC, pageRect.left, pageRect.top, pageRect.right - pageRect.left, pageRect.bottom - pageRect.top, backDC, 0, 0,
             SRCCOPY);
}

bool CDCQuoteBoards::HandleInput(const MSG* message)
{
    if (!message) return false;
    // The virtual key codes from VK_PRIOR to VK_DOWN are contiguous: the two page keys, End, Home
    // and the four arrows.
    if (message->message == WM_KEYDOWN && message->wParam >= VK_PRIOR && message->wParam <= VK_DOWN)
        return HandleKey(message->wParam);
    if (message->message != WM_LBUTTONDOWN) return false;

    const HWND window = PageWindow();
    if (!window) return false;
    POINT point = message->pt;
    ::ScreenToClient(window, &point);
    // From client to page coordinates, then below to the board's own: with the page at x 10 and
    // boards 159 wide, client x 200 is page x 190, which is x 31 of the board in column 1.
    point.x -= pageRect.left;
    point.y -= pageRect.top;
    for (const auto& [key, board] : cells) {
        if (!::PtInRect(&board->cellRect, point)) continue;
        board->selected = true;
        board->Draw();
        board->OnClick({ point.x - board->cellRect.left, point.y - board->cellRect.top });
        // The handle is copied under the lock and the message posted after it is released.
        OwnerHandle owner;
        {
            std::lock_guard guard(postLock);
            owner = ownerHandle;
        }
        PostContentWindowMsg(window, BoardsActivateMsg, 0, 0, owner);
        break;
    }
    // A click is reported as not consumed even when it hit a board, so the message goes on to its
    // window.
    return false;
}

bool CDCQuoteBoards::HandleKey(WPARAM key)
{
    switch (key) {
    case VK_PRIOR:
        // May step to -1; LayoutPage brings the page back into range.
        --currentPage;
        LayoutPage();
        return true;
    case VK_NEXT:
        ++currentPage;
        LayoutPage();
        return true;
    case VK_END:
    case VK_HOME:
        return false;
    default:
        break;
    }
    // The selected row and column belong to the page they were recorded on, so the arrows do
    // nothing after paging away from it.
    if (selectedPage != currentPage) return false;
    switch (key) {
    case VK_LEFT:
        selectedColumn = std::max(selectedColumn - 1, 0);
        break;
    case VK_UP:
        selectedRow = std::max(selectedRow - 1, 0);
        break;
    case VK_RIGHT:
        if (selectedColumn + 1 < columns) ++selectedColumn;
        break;
    case VK_DOWN:
        if (selectedRow + 1 < rows) ++selectedRow;
        break;
    default:
        return false;
    }
    const auto found = cells.find(CellKey(selectedRow, selectedColumn));
    // Left and Up need no such step back: cells fill down each column, so whatever lies left of or
    // above a filled cell is filled.
    if (found == cells.end()) {
        // An empty cell of the last page: Right and Down take their step back.
        if (key == VK_RIGHT) --selectedColumn;
        if (key == VK_DOWN) --selectedRow;
        return true;
    }
    CDCQuoteBoard* board = found->second;
    board->selected = true;
    board->Draw();
    board->SendLinkage();
    UnselectOtherBoards(board);
    return true;
}

int CDCQuoteBoards::OnBoardsNotice(const std::int32_t* record)
{
    if (!record) return 0;
    if (record[0] == BoardsThemeKind) {
        // The new buffer comes first and the theme second, so that the drawing in RebuildBoards
        // uses both.
        ResetBackBuffer();
        for (const auto& [stock, board] : boards) board->LoadBoardTheme();
        RebuildBoards();
    } else if (record[0] == BoardsBlockKind) {
        LoadBlockStocks();
        RebuildBoards();
        // The old buffer still shows the last boards, and only ResetBackBuffer writes the hint.
        if (stocks.empty()) {
            ResetBackBuffer();
            RebuildBoards();
        }
    }
    return 1;
}

void CDCQuoteBoards::SetBoardsSubscribed(bool subscribed)
{
    for (const auto& [stock, board] : boards) board->SetSubscribed(subscribed);
}

void CDCQuoteBoards::UnselectAllBoards() { UnselectOtherBoards(nullptr); }

// A null `keep` matches no board, so every one is unselected. The recorded selection stays as it
// is.
void CDCQuoteBoards::UnselectOtherBoards(const CDCQuoteBoard* keep)
{
    for (const auto& [stock, board] : boards) {
        if (board.get() == keep) continue;
        board->selected = false;
        if (board->HasSurface()) board->Draw();
    }
}

void CDCQuoteBoards::RecordSelection(CDCQuoteBoard* board)
{
    selectedBoard = board;
    selectedPage = currentPage;
    for (const auto& [key, shown] : cells) {
        if (shown != board) continue;
        // Undoes CellKey: row 2, column 1 is stored as 0x20001. A board without a cell on this
        // page leaves the previous row and column.
        selectedRow = static_cast<int>(key >> 16);
        selectedColumn = static_cast<int>(key & 0xFFFF);
        break;
    }
}

Veko::STKPTR CDCQuoteBoards::GetSelectedStock() const
{
    if (!selectedBoard) return Veko::STKPTR(-1, L"", -1, -1);
    return selectedBoard->GetStock();
}

// Drops the plain pointers before the map that owns the boards. `started` keeps a repeated call
// from removing the message twice.
void CDCQuoteBoards::DestroyBoards()
{
    if (started && m_msgHandler) m_msgHandler->RemoveMsg(BoardsBlocksChangedMsg);
    started = false;
    cells.clear();
    selectedBoard = nullptr;
    boardsById.clear();
    boards.clear();
}

CDCQuoteBoard* CDCQuoteBoards::FindBoard(std::uint32_t id) const
{
    const auto found = boardsById.find(id);
    return found == boardsById.end() ? nullptr : found->second;
}

void CDCQuoteBoards::CloseOtherAddinWindows(const std::wstring& addin)
{
    for (const auto& [stock, board] : boards) board->CloseOtherAddinWindows(addin);
}

void CDCQuoteBoards::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId != BoardsBlocksChangedMsg) return;
    // Held through the post, so once SetOwnerHandle or SetPageWindow has returned, no notice is
    // still being posted with the old handle.
    std::lock_guard guard(postLock);
    PostContentWindowMsgEx(pageWnd, BoardsNoticeMsg, BoardsBlockKind, 0, 0, ownerHandle);
}

void CDCQuoteBoards::ReleaseBackBuffer()
{
    if (!backDC) return;
    ::SelectObject(backDC, oldBackBitmap);
    ::DeleteObject(backBitmap);
    ::DeleteDC(backDC);
    backDC = nullptr;
    backBitmap = nullptr;
    oldBackBitmap = nullptr;
}

void CDCQuoteBoards::ReleasePageDC()
{
    if (!pageDC) return;
    ::ReleaseDC(PageWindow(), pageDC);
    pageDC = nullptr;
}

}  // namespace zrfunc
