// CWNewsInfo: the content window of type "NewsInfo", one news category (its persistent data,
// the function tree's news record) as a list over the selected article. A shell around its
// display CDCNewsInfo, made on the page window of "PageHwnd": the page's "NewParam" lists the
// category, the page window's 11025 brings the answers and 11026 code 4 the theme's change.
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/DoI.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CDCNewsInfo;

class CWNewsInfo : public Veko::Kernel::ContentWindow, public Veko::Interface::DoI {
public:
    explicit CWNewsInfo(const Veko::Interface::ContentWindowParams& params);
    ~CWNewsInfo() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // "NewParam" lists the category; "SaveParam" keeps nothing.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    // The "Function" commands: read and left; the result stays empty.
    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;

    CDCNewsInfo* Display() const { return m_display.get(); }

private:
    std::unique_ptr<CDCNewsInfo> m_display;
    HWND m_parent {};
};

}  // namespace zrfunc
