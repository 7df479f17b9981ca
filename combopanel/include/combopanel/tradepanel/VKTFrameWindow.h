// CWVKTFrame: the content window "CWVKTFrame" ("组合下单面板"), the combination trade panel: a
// trade container dialog (CContainerDlg: the docking container with the trade panes, and the
// screen lock) under the frame's main window, whose layouts come from the layout file
// (TradeLayoutFile.h). Layouts are chosen by tag or cycled ("ChangeLayout" through Do2I, also
// from the docking container); switchable splits follow the trade configuration's "版面设置";
// "SaveParam" keeps the arrangement shown in the user's copy; showing and hiding tell the trade
// engine ("TradeMainShow") and the container (40158).
//
// Threads: the user-interface thread, but for the message-centre notifications, which arrive on
// the centre's workers under the receiver's lock and only post to the container dialog: the
// trade notices as 40158, the frame's start and the configuration change as 40159, which the
// container hands back to OnMsg on the user-interface thread (so the layout data needs no lock,
// and no synchronous send leaves a worker). m_windowLock guards the container's handle for them.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "sdk/component/Do2I.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/MsgReceiver.h"

namespace vktframe::trade {
class CContainerDlg;
}

namespace vktframe::tradepanel {

// What 40159's wParam asks of the window.
enum class PanelNotice : WPARAM { FrameReady = 1, ConfigChanged = 2 };

class CWVKTFrame : public Veko::Kernel::ContentWindow, public Veko::Kernel::MsgReceiver, public Veko::Interface::Do2I {
public:
    // Reads the layout file and makes the container; without the frame's main window there is no
    // container.
    explicit CWVKTFrame(const TextMap& params);
    ~CWVKTFrame() override;

    // The window's own operations: the keyboard focus and activation go to the visible container.
    virtual void FocusContainer();
    virtual void ActivateContainer();

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // "NewParam" and "SaveParam"; an empty result.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    // {"Function": "ChangeLayout", "LayoutTag"}: another layout, or the next one without a tag.
    Json::Value Do(const Json::Value& input) override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    const std::wstring& CurrentLayout() const { return m_currentLayout; }
    const std::wstring& LatestVersion() const { return m_latestVersion; }
    const Json::Value& LayoutCfgs() const { return m_layoutCfgs; }
    int LayoutModeSetting() const { return m_layoutModeSetting; }
    trade::CContainerDlg* Container() const { return m_container.get(); }

private:
    void ChangeLayout(const Json::Value& params);
    // The layout object of the tag; null when there is none (never made by asking).
    Json::Value* StoredLayout(const std::wstring& tag);
    // The container's arrangement, kept as the current layout's.
    void KeepShownLayout();
    void CheckLayoutMode();
    void OnFrameReady();
    void SaveParam();
    void NewParam();
    // The user's copy's path; empty while the user's data folder is unknown.
    static std::wstring UserLayoutPath();
    HWND ContainerWindow() const;
    bool ContainerVisible() const;
    // Posts to the container dialog when it has a window (any thread).
    void PostToContainer(UINT message, WPARAM wParam);

    std::wstring m_latestVersion;
    std::wstring m_currentLayout;
    Json::Value m_config;
    Json::Value m_layoutCfgs;
    Json::Value m_layoutTypes;
    int m_layoutIndex { 0 };
    int m_layoutModeSetting { 0 };
    std::unique_ptr<trade::CContainerDlg> m_container;
    std::mutex m_windowLock;
    HWND m_containerWindow {};
};

}  // namespace vktframe::tradepanel
