// CWNewsTab: the content window of type "NewsTab", the news page with category tabs. A shell
// around its display CDCNewsTab: it makes and starts it on the page window of "PageHwnd",
// adds one tab per member of its persistent data's "NewsTabData" and hands it the
// content-window operations and the page window's notices (11025 answers, 11026 theme
// changes and timer ticks).
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/DoI.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CDCNewsTab;

class CWNewsTab : public Veko::Kernel::ContentWindow, public Veko::Interface::DoI {
public:
    // The page window asked whether it is maximised, and told to be normal again.
    static constexpr UINT PageMaximisedMsg = 30002;
    static constexpr UINT PageNormalMsg = 30001;

    explicit CWNewsTab(const Veko::Interface::ContentWindowParams& params);
    ~CWNewsTab() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // Key down and key up go on untouched; the rest is the display's mouse handling.
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Asks the page window whether it is maximised and, when it is, makes it normal; false.
    bool UndoWindow(TextMap& params) override;
    // "UpdateState": the list shows only with "State" "Active".
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    // The "Function" commands: read and left; the result stays empty.
    void Do(Json::Value& result, const std::map<std::wstring, std::wstring>& parameters) override;

    // The tabs of a persistent data value: one per object member of "NewsTabData" (an array
    // or an object), its "infoTypeName" and its compact JSON text.
    static std::vector<std::pair<std::wstring, std::wstring>> TabsOf(const Json::Value& data);

    CDCNewsTab* Display() const { return m_display.get(); }

private:
    std::unique_ptr<CDCNewsTab> m_display;
    HWND m_parent {};
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> m_dataUnit;
};

}  // namespace zrfunc
