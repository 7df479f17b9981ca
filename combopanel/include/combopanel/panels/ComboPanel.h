// CWComboPanel: the content window "CWComboPanel" ("组合面板"), a combination panel that a cell of
// the frame shows: its dialog CComboPanelDlg (a docking container with a title strip of layouts,
// float and close). "Hide" "TRUE" (exactly) among the creation parameters reads the layout list
// at the first showing, else at once. A "ChangeStock" request (Do2I) stores the stock and posts
// it to the dialog, which hands it to every pane that takes a stock.
//
// The dialog holds a handle back to the panel (its owner) until PreDestroy. User-interface thread
// only, but for the stock store (ContentWindow); every operation runs in the library's module
// state.
#pragma once

#include <memory>

#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/window/ContentWindow.h"

namespace vktframe {

class CComboPanelDlg;

class CWComboPanel : public Veko::Kernel::ContentWindow,
                     public Veko::Kernel::MsgHandler,
                     public Veko::Interface::Do2I,
                     public Veko::Interface::StockCommunicatorI {
public:
    // Without the frame's main window the panel has no dialog.
    explicit CWComboPanel(const TextMap& params);
    ~CWComboPanel() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    // Showing reads the layout list first, once.
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // "ChangeStock": the request's "ActiveStock" and "ActiveBlock" go to OnStockChange and a copy
    // of the request comes back; any other function answers an empty text.
    Json::Value Do(const Json::Value& input) override;
    // Stored as the active stock and posted to the dialog (ComboActiveStockMsg).
    void OnStockChange(const Veko::STKPTR& stock, const std::wstring& block, const Json::Value& extra) override;

    CComboPanelDlg* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<CComboPanelDlg> m_dialog;
};

}  // namespace vktframe
