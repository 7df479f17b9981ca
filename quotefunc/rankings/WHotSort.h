// CWHotSort: the content window of type "HotSortWindow", the rankings page. A thin shell: it
// reads its creation parameters, makes the display CDCHotSort and hands it geometry, state,
// the notices posted back to the page window, commands and menus. Every operation does
// nothing once the display is gone (after PreDestroy).
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CDCHotSort;

class CWHotSort : public Veko::Kernel::ContentWindow,
                  public Veko::Interface::Do2I,
                  public Veko::Kernel::MsgHandler {
public:
    explicit CWHotSort(const Veko::Interface::ContentWindowParams& params);
    ~CWHotSort() override;

    void SetParent(HWND parent) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    // "ChangeBlock"; always a null value.
    Json::Value Do(const Json::Value& input) override;

    CDCHotSort* Display() const { return display.get(); }
    bool CreatedSimple() const { return createdSimple; }

private:
    std::unique_ptr<CDCHotSort> display;
    bool createdSimple { false };
};

}  // namespace zrfunc
