// StrategyTradeCW: the content window of type "OptionStrategy" (menu name "期权策略交易"), the
// option strategy trading view of a page. It draws nothing: a thin shell around its modeless
// dialog CDlgOptStgy (template 5000), which it makes under the page window and which the page
// places through SetParent, Move and Show. The view keeps no page state, so the page's commands change
// nothing and the window offers no menu rows.
//
// The dialog keeps a plain pointer back to this window (no count: the window owns the dialog);
// the provider gives this type no handle to itself.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "options/strategy/DlgOptStgy.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/DoI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class StrategyTradeCW : public virtual Veko::Kernel::ContentWindow,
                        public Veko::Kernel::MsgHandler,
                        public Veko::Interface::DoI {
public:
    // Reads "PersistentDataID", "TransientDataID", "PageHwnd" and "InChildFrame" (decimal; a
    // missing, empty or non-numeric one is 0).
    explicit StrategyTradeCW(const Veko::Interface::ContentWindowParams& params);
    ~StrategyTradeCW() override;

    virtual void Activate();
    virtual void Focus();
    virtual void Idle();

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Null for every command: nothing of the view changes.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;

    stgy::CDlgOptStgy* Dialog() const { return m_dialog.get(); }
    HWND PageWindow() const { return m_pageWnd; }
    bool InChildFrame() const { return m_inChildFrame; }

private:
    bool Made() const { return m_dialog && m_dialog->GetSafeHwnd(); }

    std::unique_ptr<stgy::CDlgOptStgy> m_dialog;
    HWND m_pageWnd {};
    bool m_inChildFrame { false };
};

}  // namespace zrfunc
