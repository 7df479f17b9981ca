// LineKitMgr: the one manager of the drawing tools, made on first use and ended when the LineKit
// service stops. It holds the current drawing operator and the command words that switch it,
// every chart view with its chart window and the current view, the drawings being made, hovered
// and selected, the style tables read from the settings file, the registry of drawing types, the
// drawing panel's flag and the two cross-period options.
//
// Threads: everything runs on the user-interface thread except the two message deliveries. The
// option change (10000704) comes on a centre's worker thread and only rewrites the two atomic
// option flags. The active-window change (10000008) is sent on whatever thread changed the
// window; one that comes on another thread than the manager's own is posted to the manager's
// hidden window and handled there.
//
// Drawings: one list per chart key, loaded from the drawing store at start; every change to a
// drawing is written to the store at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/engine/CanvasImplI.h"
#include "drawing/engine/DrawOperatorI.h"
#include "drawing/engine/EntityI.h"
#include "drawing/engine/EntityImplI.h"
#include "drawing/manager/StyleTables.h"
#include "platform/wintypes.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Python {
class pymodule;
}

namespace Veko::LineKit {

class CDrawManageDlg;
class ChartDataList;
class DrawCustomToolBarCW;
class EntGeneral;
class LineKitDbMgr;

class LineKitMgr : public Kernel::MsgReceiver {
public:
    using ViewHandle = Utility::Handle<Interface::ChartViewI>;

    // Makes the manager on the first call; every call (re)registers the two messages.
    static LineKitMgr* GetInstance();
    // Ends and destroys the manager; nothing when there is none.
    static void ReleaseInstance();
    // The manager when it exists, without making one.
    static LineKitMgr* PeekInstance();

    // Options, settings file, built-in styles and the pick operator. Always true.
    bool OnInit();
    void OnExit();
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void ReadCrossPeriodOptions();
    bool ShowLargerPeriods() const { return m_showLargerPeriods; }
    bool ShowSmallerPeriods() const { return m_showSmallerPeriods; }

    // Views. A new view does not become current; one of the same key and context replaces the
    // earlier among the views. Each context gets a number when first seen, its part of the id.
    ViewHandle CreateChartView(void* context, const std::wstring& chartKey);
    // The view filed under that id; empty when none.
    ViewHandle GetChartView(const std::wstring& viewId) const;
    // False for an empty handle.
    bool ReleaseChartView(const ViewHandle& view);
    ViewHandle GetCurrentChartView() const { return m_currentView; }
    void SetCurrentChartView(ViewHandle view) { m_currentView = std::move(view); }
    // The given view, else the current one.
    void RepaintView(const ViewHandle& view = ViewHandle());

    // True when a mode was chosen, false after a one-shot command.
    bool SetOperator(const std::wstring& word);
    std::shared_ptr<DrawOperatorI> GetOperator() const { return m_operator; }
    void SetCurrentOperator(std::shared_ptr<DrawOperatorI> op) { m_operator = std::move(op); }
    bool GetCopyMode() const { return m_copyMode; }

    std::shared_ptr<EntityI> GetCreatingEntity() const { return m_creating; }
    void SetCreatingEntity(std::shared_ptr<EntityI> entity) { m_creating = std::move(entity); }
    std::shared_ptr<EntityI> GetHoverEntity() const { return m_hover; }
    void SetHoverEntity(std::shared_ptr<EntityI> entity) { m_hover = std::move(entity); }
    std::shared_ptr<EntityI> GetSelectedEntity() const { return m_selected; }
    void SetSelectedEntity(std::shared_ptr<EntityI> entity) { m_selected = std::move(entity); }
    // Empties each reference that holds the identity; an empty identity empties all three.
    void ClearEntityRefs(const std::wstring& identity);

    // The drawing panel.
    void TogglePanel();
    void UpdatePanel();
    void EnsureToolBar();
    bool IsChartWindowActive() const;
    void ResetToolBar(const std::wstring& tool);
    // The toolbar's colour (0x00RRGGBB), width and line-style index while its style box is ticked.
    bool GetToolBarStyle(int& color, int& width, int& style) const;
    bool IsPanelShown() const { return m_panelShown; }
    // The toolbar's content window; empty before the toolbar was first needed.
    DrawCustomToolBarCW* GetToolBar() const { return m_toolBar.get(); }

    // The dialogs.
    void ShowPropertyDialog(const std::wstring& identity);
    void ShowManageDialog();
    // The manager dialog while it runs; null otherwise.
    CDrawManageDlg* GetManageDialog() const { return m_manageDialog; }

    // Drawing lists: the key's list, made when missing; the list at a place in key order (empty
    // past the last); the first key whose list holds the identity (empty when none).
    std::shared_ptr<ChartDataList> GetChartDataList(const std::wstring& chartKey);
    std::shared_ptr<ChartDataList> GetChartDataListAt(unsigned index) const;
    bool HasChartDataList(const std::wstring& chartKey) const { return m_drawingLists.count(chartKey) != 0; }
    unsigned GetChartDataListCount() const { return static_cast<unsigned>(m_drawingLists.size()); }
    std::wstring FindChartKeyOf(const std::wstring& identity) const;
    // Held by a loaded drawing, or by a stored row that could not be read.
    bool IsIdentityTaken(const std::wstring& identity) const;
    void LoadAllDrawings();
    // False when the store holds no drawing of the key (no list is made then).
    bool LoadChartDrawings(const std::wstring& chartKey);
    void LoadPageParam(const std::wstring& chartKey, StockRecord& record);
    static Json::Value PageParamToJson(const StockRecord& record);
    static StockRecord PageParamFromJson(const Json::Value& value);
    // The store in use; null before the start and after the stop.
    LineKitDbMgr* GetStore() const { return m_store; }

    // Changes of single drawings, each stored at once.
    void AddEntity(const std::wstring& chartKey, const std::shared_ptr<EntityI>& drawing);
    void SaveEntity(const std::wstring& chartKey, const std::wstring& identity);
    void RemoveEntity(const std::wstring& chartKey, const std::wstring& identity);
    int RemoveEntityById(const std::wstring& identity);
    void SetEntityHidden(const std::wstring& chartKey, const std::wstring& identity, bool hidden);
    void SetEntityHiddenById(const std::wstring& identity, bool hidden);
    void SetEntityLocked(const std::wstring& chartKey, const std::wstring& identity, bool locked);
    void SetEntityLockedById(const std::wstring& identity, bool locked);

    // Drawing exchange files (".dt"): a JSON array of {"Id": chart key, "PageParam", "Entity"}.
    // The element of the first list holding the identity; null when none does.
    Json::Value ExportEntity(const std::wstring& identity) const;
    // Whether the file was written: nothing is written when no identity is found.
    bool ExportToFile(const std::wstring& path, const std::vector<std::wstring>& identities) const;
    // How many drawings were added, each under a fresh identity; elements that are no objects or
    // carry no drawing object are skipped.
    int ImportFromFile(const std::wstring& path);
    // A new drawing of the record's type under a fresh identity, which is also its name.
    static std::shared_ptr<EntGeneral> CloneEntityFromJson(const Json::Value& record);

    // Drawings across periods. A key's parts: market, code, period, kind (commas; the older form
    // with underscores); outputs stay as they are for a key of fewer than four parts.
    static void ParseChartKey(const std::wstring& key, std::wstring& market, std::wstring& code, std::wstring& period,
                              std::wstring& kind);
    int GetPeriodSeconds(const std::wstring& period) const;
    int ComparePeriods(const std::wstring& a, const std::wstring& b) const;
    bool CrossPeriodDisplayOn() const { return m_showLargerPeriods || m_showSmallerPeriods; }
    // Whether the list's drawings show on the view's chart; `any`: crossing periods either way.
    bool IsListShown(bool any, const std::wstring& listKey, const std::wstring& viewKey) const;
    // The list at that place in key order when it shows on the view's chart; empty otherwise.
    std::shared_ptr<ChartDataList> GetVisibleListAt(unsigned index, const std::wstring& viewKey) const;
    // The first shown list with a drawing at the point (its hit code set), else the view key's own.
    std::shared_ptr<ChartDataList> FindHitList(const std::wstring& viewKey, const EntityI::Transform& transform,
                                               const gePoint& point, int& hit);
    bool IsEntityVisible(const std::wstring& viewKey, const std::wstring& identity) const;

    // Drawings of whole chart windows and from data.
    void SetAllHidden(bool hidden);
    void DeleteAllDrawings();
    std::wstring RunEntityScript(const std::wstring& type, int anchorCount, const Interface::UsrPoint* anchors,
                                 int parameterCount, const Json::Value* parameters, bool locked);

    // Styles.
    void AddPen(const std::wstring& id, PenHandle pen) { m_styles.AddPen(id, std::move(pen)); }
    void AddBrush(const std::wstring& id, BrushHandle brush) { m_styles.AddBrush(id, std::move(brush)); }
    void AddFont(const std::wstring& id, FontHandle font) { m_styles.AddFont(id, std::move(font)); }
    void AddImage(const std::wstring& id, ImageHandle image) { m_styles.AddImage(id, std::move(image)); }
    PenHandle GetPen(const std::wstring& id) const { return m_styles.GetPen(id); }
    BrushHandle GetBrush(const std::wstring& id) const { return m_styles.GetBrush(id); }
    FontHandle GetFont(const std::wstring& id) const { return m_styles.GetFont(id); }
    ImageHandle GetImage(const std::wstring& id) const { return m_styles.GetImage(id); }
    PenHandle FindPen(const std::wstring& id) const { return m_styles.FindPen(id); }

    // Drawing types.
    void RegisterEntityImpl(const std::wstring& type, std::shared_ptr<EntityImplFactoryI> factory);
    std::shared_ptr<EntityImplFactoryI> GetEntityImplFactory(const std::wstring& type) const;
    std::shared_ptr<EntityImplI> CreateEntityImpl(const std::wstring& type) const;

    // Drawing scripts: the folders "script" and "script/LineKit" of the program folder on the
    // search path, then every script of the second imported and kept while its init answers a
    // non-zero integer. Each takes the GIL itself; nothing without an interpreter.
    bool LoadScripts();
    // The scan of one folder: each module name once, in listing order; false when it cannot be
    // listed.
    bool ImportScriptFolder(const std::wstring& folder);
    // The module when its init answered a non-zero integer (or True).
    std::shared_ptr<Python::pymodule> ImportScriptModule(const std::string& name);
    void UnloadScripts();
    // Re-runs each kept module's code; init is not called again.
    void ReloadScripts();
    std::size_t ScriptModuleCount() const { return m_scriptModules.size(); }
    // The current view's canvas; 0 without one.
    unsigned GetCanvasWidth() const;
    unsigned GetCanvasHeight() const;
    // The longest a call into a drawing script may run ("ScriptTimeLimitMs" of the settings file).
    std::uint32_t ScriptTimeLimitMs() const { return m_scriptTimeLimitMs; }

    // How often UpdatePanel ran, and on which thread it last did (0 before the first run).
    int PanelUpdatesForTesting() const { return m_panelUpdates; }
    DWORD LastPanelUpdateThreadForTesting() const { return m_lastPanelUpdateThread; }

private:
    LineKitMgr();
    ~LineKitMgr() override;
    LineKitMgr(const LineKitMgr&) = delete;
    LineKitMgr& operator=(const LineKitMgr&) = delete;

    static LRESULT HandOffProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The views of the current view's chart window; none without a current view.
    std::vector<ViewHandle> CurrentWindowViews() const;
    void ShowOnlyChartsNotice() const;
    // The page record of a view of the key, when one shows it, for the key's new list.
    void AdoptViewPageParam(const std::wstring& chartKey, ChartDataList& list);

    bool m_panelShown { false };
    std::shared_ptr<DrawOperatorI> m_operator;
    bool m_copyMode { false };
    std::map<std::wstring, std::shared_ptr<EntityImplFactoryI>> m_entityImplRegistry;
    std::vector<std::shared_ptr<Python::pymodule>> m_scriptModules;
    std::uint32_t m_scriptTimeLimitMs { 1000 };
    std::map<std::wstring, ViewHandle> m_views;
    std::map<std::wstring, std::shared_ptr<ChartDataList>> m_drawingLists;
    ViewHandle m_currentView;
    std::map<ViewHandle, void*> m_viewWindows;
    std::map<void*, unsigned> m_contextNumbers;
    StyleTables m_styles;
    Utility::Handle<DrawCustomToolBarCW> m_toolBar;
    std::shared_ptr<EntityI> m_creating;
    std::shared_ptr<EntityI> m_hover;
    std::shared_ptr<EntityI> m_selected;
    std::atomic<bool> m_showSmallerPeriods { false };
    std::atomic<bool> m_showLargerPeriods { false };
    std::map<std::wstring, int> m_periods;
    LineKitDbMgr* m_store { nullptr };
    CDrawManageDlg* m_manageDialog { nullptr };

    // The user-interface thread's hand-off window for 10000008 sent elsewhere.
    HWND m_handOff {};
    DWORD m_uiThread { 0 };
    std::atomic<int> m_panelUpdates { 0 };
    std::atomic<DWORD> m_lastPanelUpdateThread { 0 };
};

}  // namespace Veko::LineKit
