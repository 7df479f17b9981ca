// CWCEFWeb: the content window of the types "CEFWeb" and "CEFWebNews" (and the frame's
// "VekoWeb" and "VekoWebNews"), a thin shell around its CDlgCEFWeb. Do2I's "ChangeURL" opens
// another address without storing it; the page menu gets 刷新, 向前, 后退 and 重新载入.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/DoI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

namespace zrtools {

class CDlgCEFWeb;

class CWCEFWeb : public Veko::Kernel::ContentWindow,
                 public Veko::Kernel::MsgHandler,
                 public Veko::Interface::DoI,
                 public Veko::Interface::Do2I {
public:
    explicit CWCEFWeb(const Veko::Interface::ContentWindowParams& params);
    ~CWCEFWeb() override;

    void SetParent(HWND parent) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    virtual void Activate();
    virtual void Focus();

    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;
    Json::Value Do(const Json::Value& input) override;

    CDlgCEFWeb* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<CDlgCEFWeb> m_dialog;
};

Veko::Kernel::ContentWindow* MakeCEFWeb(const Veko::Interface::ContentWindowParams& params);

}  // namespace zrtools
