// CVekoForm: the frame of one pane of a docking container (a plain class, no window of its own).
// It creates and owns the pane's one content window (any type a component offers, through the
// content-window service), gives it two data units and its linkage group, places it in the
// pane's rectangle, shows the pane's fold buttons (children of the container), paints a hint
// while the pane is empty and writes the content's parameters back for the layout's saving.
//
// The content lives in the frame's host window: the container, or the pane's pop-out window
// while the pane is popped out. The container owns its frames; a frame borrows its pane's node.
// User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindowI.h"

class CSkinButton2;

namespace vktframe {

struct DockNode;

// The fold buttons' control ids, in the order of the table of edges (bottom, top, right, left).
inline constexpr UINT FoldButtonBottomId = 105;
inline constexpr UINT FoldButtonTopId = 106;
inline constexpr UINT FoldButtonRightId = 107;
inline constexpr UINT FoldButtonLeftId = 108;

inline constexpr const wchar_t* EmptyPaneHint = L"点击鼠标右键，在弹出的菜单中指定窗口内容。";

class CVekoForm {
public:
    using TextMap = std::map<std::wstring, std::wstring>;

    // The node and the container window; creates the buttons, the content and the theme.
    CVekoForm(DockNode* node, HWND container);
    virtual ~CVekoForm();
    CVekoForm(const CVekoForm&) = delete;
    CVekoForm& operator=(const CVekoForm&) = delete;

    // The content window's answer; false without content.
    virtual bool PreTranslateMessage(MSG* msg);
    // The pop-out window's context menu: the frame adds no entries.
    virtual bool FillContextMenu(HMENU menu);
    virtual void OnContextMenuCommand(UINT command);
    // 58007226: a non-zero integer "BkColor" (a colour up to 0xFFFFFF) becomes fold button
    // 105's background.
    virtual void OnNotify(std::uint32_t msgId, const Json::Value& payload);

    // From the node's "contentWins"; only while the frame has no content.
    void CreateContents();
    void CreateContent(const std::wstring& type, const TextMap& params);
    void SetRect(int x, int y, int width, int height);
    void SetHostWindow(HWND window);
    void PaintEmpty();
    void SaveParam();
    Json::Value GetSavedParams();
    // The node's first entry's "data" into the persistent unit, then "UpdateWindowData".
    void UpdateWindowData();
    void ShowContent();
    // The content's Do2I answer; null without one.
    Json::Value DoJson(const Json::Value& input);
    // The parameters as a JSON object when the content took the step; null otherwise.
    Json::Value NavigateBack(TextMap params);
    Json::Value NavigateForward(TextMap params);
    // A press on a fold button posts the fold message to the host window: true.
    bool FilterButtonClick(MSG* msg);
    void ApplyTheme();
    void LayoutButtons();

    DockNode* Node() const { return m_node; }
    void SetNode(DockNode* node) { m_node = node; }
    HWND HostWindow() const { return m_hostWindow; }
    const RECT& Rect() const { return m_rect; }
    int LinkageGroup() const { return m_linkageGroup; }
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& ContentWindow() const { return m_contentWindow; }
    const std::wstring& PersistentDataId() const { return m_persistentDataId; }
    const std::wstring& TransientDataId() const { return m_transientDataId; }
    // The fold button of that id (105 to 108).
    CSkinButton2& FoldButton(UINT id);
    // Where the empty pane's hint box lies.
    RECT HintBox() const;

private:
    void ReleaseContent();

    int m_linkageGroup { 1002 };
    RECT m_rect {};
    std::array<CSkinButton2*, 4> m_foldButtons {};
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_contentWindow;
    std::wstring m_transientDataId;
    std::wstring m_persistentDataId;
    COLORREF m_frameColor { RGB(16, 20, 24) };
    Json::Value m_savedParams { Json::objectValue };
    COLORREF m_hintTextColor { RGB(200, 204, 210) };
    COLORREF m_hintFrameColor { RGB(90, 96, 104) };
    DockNode* m_node { nullptr };
    HBRUSH m_frameBrush;
    HWND m_hostWindow;
};

}  // namespace vktframe
