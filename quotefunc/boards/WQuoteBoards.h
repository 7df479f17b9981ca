// CWQuoteBoards: the content window "QuoteBoard", the quote boards of the user's own stocks.
// It has no window of its own: its page (CDCQuoteBoards) draws into the page window, and the
// window hands the page its geometry, input, window messages, commands and menu. It clears the
// boards' selection when another content window becomes active and switches the boards'
// subscriptions with its own activity.
//
// Threads: the user-interface thread, except OnVekoNotify (10000008), which the content-window
// service calls on the thread that changed the active window.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "boards/DCQuoteBoards.h"
#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

inline constexpr std::uint32_t BoardsActiveWindowMsg = 10000008;

class CWQuoteBoards : public Veko::Kernel::ContentWindow,
                      public Veko::Kernel::MsgHandler,
                      public Veko::Interface::Do2I {
public:
    // "PageHwnd" (decimal) and "InChildFrame"; without a page window nothing is drawn until
    // SetParent.
    explicit CWQuoteBoards(Veko::Interface::ContentWindowParams& params);
    ~CWQuoteBoards() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    // An unchanged rectangle rebuilds nothing.
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    // "ToNextPage" and "ToLastPage"; a null value.
    Json::Value Do(const Json::Value& input) override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    CDCQuoteBoards* Page() const { return page.get(); }
    bool IsActive() const { return active; }

private:
    std::unique_ptr<CDCQuoteBoards> page;
    std::atomic<bool> active { true };
    HWND pageWnd {};
    bool inChildFrame { false };
};

// Whether "CUSTOM_BLOCK_ID_3" exists and holds an instrument.
bool OwnStocksBlockHasStocks();
// The instruction "RemoveCustomStock" of the instrument and block.
void RemoveCustomStockOf(const Veko::STKPTR& stock, const std::wstring& blockId);

}  // namespace zrfunc
