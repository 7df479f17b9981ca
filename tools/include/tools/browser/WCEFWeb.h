// CWCEFWeb: the content window of the types "CEFWeb" and "CEFWebNews" (and the frame's
// "VekoWeb" and "VekoWebNews"), a thin shell around its CDlgCEFWeb. Do2I's "ChangeURL" opens
// another address without storing it; the page menu gets 刷新, 向前, 后退 and 重新载入.
//
// Threads: the user-interface thread.
#pragma once

#include "tools/browser/DlgCEFWeb.h"
#include "tools/browser/WebContentWindow.h"

namespace zrtools {

class CWCEFWeb : public WebContentWindow<CDlgCEFWeb> {
public:
    using WebContentWindow::Do;
    explicit CWCEFWeb(const Veko::Interface::ContentWindowParams& params) : WebContentWindow(params) {}

    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    Json::Value Do(const Json::Value& input) override;

    CDlgCEFWeb* Dialog() const { return DialogWindow(); }
};

Veko::Kernel::ContentWindow* MakeCEFWeb(const Veko::Interface::ContentWindowParams& params);

}  // namespace zrtools
