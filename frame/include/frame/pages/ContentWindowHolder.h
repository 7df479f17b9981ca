// ContentWindowHolder: the one link between a leaf cell of a layout tree and the content window
// shown in it. It creates the window through the content-window service from the cell's
// description, shares two data units with it through the container, places it below the cell's
// tab bar, draws the cell's maximise button, routes clicks, gives the window the focus,
// registers it in its linkage group, changes its type with undo and redo, and keeps the entry
// the page file stores for the cell: {"data": the window's parameters, "moduleName": its type}.
//
// Page cells (the node's contentWins an array or object) are made by the page desktop with a
// button; frame cells (contentWins null) by the frame layout without one. The owner creates
// the holder with new, copies its page values into it, calls CreateWindow once and deletes it
// at the end; the node, the page window and the theme pictures belong to others.
//
// Every operation runs on the user-interface thread; the only lock taken is a data unit's own,
// while its keys are read or written. Coordinates are the page window's client coordinates.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Gdiplus {
class Bitmap;
}
namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}
class CSkinButton;
class CellTabBar;
class ContentWindowHolder;
struct LayoutNode;
struct MSG;

// Sent with SendMessage to the page window: a click in the cell, wParam the holder, lParam 0.
inline constexpr UINT CellClickedMsg = 10000;
// Posted to the content window's own window: wParam 1 popped out, 0 pushed back in.
inline constexpr UINT PopStateMsg = 10001;
// The maximise button's control id.
inline constexpr UINT MaxButtonId = 102;

// What the page desktop does for its holders; either may be null.
struct HolderPageHooks {
    // Paints the hint of an empty cell into the page window.
    void (*paintEmptyCell)(HWND pageWindow, const RECT& cell) { nullptr };
    // The holder is going: a page desktop whose current holder it is forgets it.
    void (*holderGone)(HWND pageWindow, ContentWindowHolder* holder) { nullptr };
};
void SetHolderPageHooks(const HolderPageHooks& hooks);

class ContentWindowHolder {
public:
    using Window = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using TextMap = std::map<std::wstring, std::wstring>;

    // With a button, the button window is made at once, with the default pictures.
    ContentWindowHolder(LayoutNode* node, HWND pageWindow, bool hasButton);
    ~ContentWindowHolder();
    ContentWindowHolder(const ContentWindowHolder&) = delete;
    ContentWindowHolder& operator=(const ContentWindowHolder&) = delete;

    // What a page desktop copies from itself before CreateWindow.
    void SetPageId(int pageId) { m_pageId = pageId; }
    void SetSetsCurrentGroup(bool sets) { m_setsCurrentGroup = sets; }
    void SetInChildFrame(bool inChildFrame) { m_inChildFrame = inChildFrame; }
    // Read for "ActiveBlock" and "ActiveStock"; null for none.
    void SetPageContext(const Json::Value& context) { m_pageContext = context; }

    // The cell's window from the node: the first page entry that yields one, or the frame
    // cell's module with its ExData.
    void CreateWindow();
    // Nothing while the holder has a window.
    void CreateCW(const std::wstring& type, const TextMap& params);
    void SetRect(const RECT& rect);
    void Repaint();
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void NotifyPage();
    // Activates the window and gives it the focus, unless the focus is in an "Edit" inside it.
    void SetFocusWindow();
    void ActivateWindow();
    // True only when the window answers exactly 1.
    bool PreTranslateMessage(MSG* msg);
    void DoCommand(const std::wstring& command, const TextMap& params);
    void CycleReport();
    void NotifyPopState(int poppedOut);
    // Frame cells: a popped-out cell goes back into the frame, any other prepares its window.
    void Close();
    Window GetWindow() const;
    HWND GetWindowHwnd() const;
    std::wstring GetWindowType() const;
    void ModifyWindowStyle(DWORD remove, DWORD add);
    void SaveState();
    Json::Value GetSavedEntry();
    // The cell's records as its page file keeps them: [{"data", "moduleName"}] for the window
    // shown, else the records it was loaded with; an empty array for none.
    Json::Value GetContentWindowRecords();
    // The cell's own data is the persistent unit its windows share: empty while it has no unit
    // or the unit holds null. Setting it makes the units when there are none yet.
    bool IsDataEmpty() const;
    void SetData(const Json::Value& data);
    // Saves and destroys the window, leaves "CFC" when it names this holder, releases the
    // data units.
    void Destroy();

    // The maximise button.
    void UpdateMaxButton(bool noMove, bool relative);
    void ShowMaxButton(bool show);
    void ReloadButtonImages();
    void SetMaximized(bool maximized);

    // Linkage groups.
    void CreateLinkage(int group, Window window);
    void DestroyLinkage(Window window);
    // From a menu identity ("Identity"): "联动分组N", "分组1关联组", "独立分组".
    void SetLinkGroup(const TextMap& params);

    // Type change, undo, redo and cycling.
    void ChangeCW(const std::wstring& type, const TextMap& params);
    // False when there is nothing to undo.
    bool UndoCW(const TextMap& params);
    void RedoCW(const TextMap& params);
    void CycleCW();
    void ReplaceWindow(const TextMap& params, const std::wstring& from, const std::wstring& to);
    void PushUndoType(const std::wstring& type);
    void StoreUndoRedoLists();
    void ClearRedo();

    // The tab bar from tabData, parented to the page window.
    void BuildTabBar(HWND pageWindow);

    LayoutNode* GetNode() const { return m_node; }
    HWND GetPageWindow() const { return m_pageWindow; }
    const std::wstring& GetPersistentDataId() const { return m_persistentDataId; }
    const std::wstring& GetTransientDataId() const { return m_transientDataId; }
    int GetLinkageGroup() const { return m_linkageGroup; }
    // The group as the window's data unit last recorded it.
    void RefreshLinkageGroup(int group) { m_linkageGroup = group; }
    bool IsMaximized() const { return m_maximized; }
    const RECT& GetCellRect() const { return m_cellRect; }
    const RECT& GetButtonRect() const { return m_buttonRect; }
    int GetCaptionHeight() const { return m_captionHeight; }
    int GetContentId() const { return m_contentId; }
    const Json::Value& GetTabData() const { return m_tabData; }
    CellTabBar* GetTabBar() const { return m_tabBar.get(); }
    // Null for a holder without a button.
    CSkinButton* GetMaxButton() const { return m_maxButton.get(); }
    const std::vector<Gdiplus::Bitmap*>& GetButtonImages() const { return m_buttonImages; }
    const std::vector<std::wstring>& GetUndoTypes() const { return m_undoTypes; }
    const std::vector<std::wstring>& GetRedoTypes() const { return m_redoTypes; }
    const std::vector<Json::Value>& GetUndoPersistent() const { return m_undoPersistent; }
    const std::vector<Json::Value>& GetUndoTransient() const { return m_undoTransient; }
    const std::vector<Json::Value>& GetRedoPersistent() const { return m_redoPersistent; }
    const std::vector<Json::Value>& GetRedoTransient() const { return m_redoTransient; }

private:
    using Unit = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>;

    bool IsPageCell() const;
    void CreatePageWindow(const Json::Value& entries);
    void CreateFrameWindow();
    void CreateDataUnits(const Json::Value& persistent);
    void ReleaseDataUnits();
    // The holder's own unit of that key, found in the container.
    Unit FindUnit(const std::wstring& key) const;
    // The units a step writes into: the window's, or the holder's own while the cell is empty.
    Unit PersistentUnitOf(const Window& window) const;
    Unit TransientUnitOf(const Window& window) const;
    // The parameters every creation adds to the caller's.
    TextMap CreationParams(const TextMap& params, bool withLinkage) const;
    Window CreateByService(const std::wstring& type, TextMap params) const;
    void PlaceWindow();
    void FocusWindowOrPage();
    void PaintEmptyCell();
    void SaveAndDestroyWindow();
    void ApplyChangeParams(const TextMap& params);
    // Undo and redo in one: back from the first lists, the window left onto the second.
    struct History;
    bool StepHistory(const TextMap& params, History from, History onto, bool isRedo);
    void MergeDominantContracts();
    void RunProductSelect();
    void CreateMaxButton();
    void LoadDefaultButtonImages();
    void LoadWindowButtonImages();
    RECT ComputeButtonRect() const;

    Window m_window;
    std::unique_ptr<CSkinButton> m_maxButton;
    std::unique_ptr<CellTabBar> m_tabBar;
    std::vector<std::wstring> m_undoTypes, m_redoTypes;
    std::vector<Json::Value> m_undoPersistent, m_undoTransient, m_redoPersistent, m_redoTransient;
    std::vector<Gdiplus::Bitmap*> m_buttonImages;
    std::wstring m_persistentDataId, m_transientDataId;
    LayoutNode* m_node { nullptr };
    Json::Value m_savedEntry;
    Json::Value m_pageContext;
    bool m_maximized { false };
    RECT m_buttonRect {};
    bool m_hasButton { false };
    int m_linkageGroup { 1002 };
    Json::Value m_tabData;
    int m_captionHeight { 0 };
    int m_contentId { 0 };
    bool m_setsCurrentGroup { false };
    bool m_inChildFrame { false };
    int m_pageId { 0 };
    RECT m_cellRect {};
    HWND m_pageWindow;
    std::wstring m_rememberedReportType;
};
