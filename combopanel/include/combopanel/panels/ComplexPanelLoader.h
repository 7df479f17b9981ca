// CWComplexPanelLoader: the content window "CWComplexPanelLoader" ("复杂组合窗口加载器", not
// public). A page places it like any content window; inside it shows a docking container
// (template 7006) into which "NewParam" loads the layout of a file that its persistent data
// names:
//   {"LoadMode": 0 (only 0 loads), "LoadFromFile": "full path of a JSON file"}
// of which `LayoutCfg`.`Layout` is the layout tree. "LoadSamePage" "true" (exactly) among the
// parameters makes a layout that waits for another window load at once; the file itself is
// never written.
//
// The container holds a handle back to the loader (its owner) until PreDestroy. User-interface
// thread only; every operation runs in the library's module state.
#pragma once

#include <memory>

#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

namespace vktframe {

class CDlgDockBar;

class CWComplexPanelLoader : public Veko::Kernel::ContentWindow,
                             public Veko::Kernel::MsgHandler,
                             public Veko::Interface::Do2I {
public:
    // Without the frame's main window the loader has no container and loads nothing.
    explicit CWComplexPanelLoader(const TextMap& params);
    ~CWComplexPanelLoader() override;

    // Focuses the container's active pane.
    void Reserved0() override;
    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    // Drops the registrations and the container's handle of the loader.
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Both pass to the container's active pane and answer false.
    bool UndoWindow(TextMap& params) override;
    bool RedoWindow(TextMap& params) override;
    // "NewParam" loads the file's layout; every command answers an empty pointer.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    // A copy of the rows given.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // The container's Do; null without one.
    Json::Value Do(const Json::Value& input) override;

    CDlgDockBar* Container() const { return m_container.get(); }

private:
    void LoadLayoutFile(const TextMap& params);

    std::unique_ptr<CDlgDockBar> m_container;
};

}  // namespace vktframe
