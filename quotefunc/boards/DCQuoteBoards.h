// CDCQuoteBoards: the quote boards page of the user's own stocks ("CUSTOM_BLOCK_ID_3"). It keeps
// one board per instrument, ordered by MarketID and then by code without case, lays the boards
// of the current page out column by column in cells of one board's size, draws through a back
// buffer into the page window, follows changes of the block, and turns a click or an arrow key
// into the selected board whose instrument the link group follows.
//
// Boards live from the rebuild that first lists their instrument to the one that no longer
// does, so unchanged instruments keep their subscriptions. Each board has a 32-bit id from the
// page's serial; 11027 names a board by it and FindBoard answers only boards still here.
//
// Threads: the user-interface thread, except OnVekoNotify (the normal message centre's
// thread), which only posts 11026 {7, 0, 0}; `postLock` guards the page window handle and the
// owner handle that it reads, which the UI thread changes only under it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "boards/DCQuoteBoard.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"

struct MSG;

namespace zrfunc {

inline constexpr UINT BoardsNoticeMsg = 11026;
inline constexpr UINT BoardsActivateMsg = 11028;
inline constexpr std::int32_t BoardsThemeKind = 4;
inline constexpr std::int32_t BoardsBlockKind = 7;
inline constexpr std::uint32_t BoardsBlocksChangedMsg = 10000804;
inline constexpr const wchar_t* BoardsBlockId = L"CUSTOM_BLOCK_ID_3";
inline constexpr const wchar_t* BoardsEmptyHint = L"请先将合约添加至我的自选";

// MarketID, then the code without case; Market and Serial take no part.
struct BoardKeyLess {
    bool operator()(const Veko::STKPTR& a, const Veko::STKPTR& b) const
    {
        if (a.MarketID != b.MarketID) return a.MarketID < b.MarketID;
        return Veko::CompareStockCode(a.VKCode, b.VKCode) < 0;
    }
};

class CDCQuoteBoards : public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using BoardMap = std::map<Veko::STKPTR, std::unique_ptr<CDCQuoteBoard>, BoardKeyLess>;

    // `pageWnd` may be null: nothing is drawn until SetPageWindow.
    CDCQuoteBoards(const OwnerHandle& owner, HWND pageWnd, bool inChildFrame);
    ~CDCQuoteBoards() override;

    // The block's notices, the block and the boards.
    void Start();
    // The owner handle; empty at pre-destroy, after which nothing is posted.
    void SetOwnerHandle(const OwnerHandle& owner);
    void SetPageWindow(HWND pageWnd);
    void LoadBlockStocks();
    void RebuildBoards();
    void LayoutPage();
    void ResetBackBuffer();
    // Whether the message was consumed.
    bool HandleInput(const MSG* message);
    bool HandleKey(WPARAM key);
    // 11026's record {kind, data, extra}; 0 without one.
    int OnBoardsNotice(const std::int32_t* record);
    void SetBoardsSubscribed(bool subscribed);
    void UnselectAllBoards();
    void UnselectOtherBoards(const CDCQuoteBoard* keep);
    void RecordSelection(CDCQuoteBoard* board);
    // The empty key {-1, "", -1, -1} while no board was selected.
    Veko::STKPTR GetSelectedStock() const;
    void DestroyBoards();
    // The board of an 11027 record, or null when it is gone.
    CDCQuoteBoard* FindBoard(std::uint32_t id) const;
    // Every board's CloseOtherAddinWindows.
    void CloseOtherAddinWindows(const std::wstring& addin);
    static std::uint32_t CellKey(int row, int column)
    {
        return (static_cast<std::uint32_t>(row & 0xFFFF) << 16) | static_cast<std::uint32_t>(column & 0xFFFF);
    }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // ---- State (the UI thread's) ----
    std::vector<Veko::STKPTR> stocks;
    BoardMap boards;
    std::map<std::uint32_t, CDCQuoteBoard*> cells;
    CDCQuoteBoard* selectedBoard { nullptr };
    HDC pageDC {};
    HDC backDC {};
    HBITMAP backBitmap {};
    HGDIOBJ oldBackBitmap {};
    RECT pageRect {};
    int boardWidth { 159 };
    int boardHeight { 113 };
    int currentPage { 0 };
    int pageCount { 1 };
    int columns { 0 };
    int rows { 0 };
    int selectedPage { 0 };
    int selectedColumn { 0 };
    int selectedRow { 0 };
    bool inChildFrame { false };
    std::wstring currentAddin;

private:
    CDCQuoteBoard* CreateBoard();
    void SelectCell();
    void ReleaseBackBuffer();
    // The whole back buffer to the page window at the page rectangle's corner.
    void CopyBackBuffer();
    void ReleasePageDC();
    HWND PageWindow();

    std::mutex postLock;
    HWND pageWnd {};        // written under postLock
    OwnerHandle ownerHandle;  // written under postLock
    std::uint32_t nextBoardId { 0 };
    // The boards of the map by id, for the 11027 records.
    std::unordered_map<std::uint32_t, CDCQuoteBoard*> boardsById;
    bool started { false };
};

}  // namespace zrfunc
