// CWWeb: the content window of the types "Web" and "WebNews", a thin shell around its CDlgWeb.
// Do2I: "ChangeURL" (shown, not stored) and "ChangeBlock" (the quote report on a block). No menu
// rows of its own.
//
// Threads: the user-interface thread.
#pragma once

#include "tools/browser/DlgWeb.h"
#include "tools/browser/WebContentWindow.h"

namespace zrtools {

class CWWeb : public WebContentWindow<CDlgWeb> {
public:
    using WebContentWindow::Do;
    explicit CWWeb(const Veko::Interface::ContentWindowParams& params) : WebContentWindow(params) {}

    Json::Value Do(const Json::Value& input) override;

    CDlgWeb* Dialog() const { return DialogWindow(); }
};

Veko::Kernel::ContentWindow* MakeWeb(const Veko::Interface::ContentWindowParams& params);

}  // namespace zrtools
