/*
 * Runs the drawing tool as one shared object: it owns the drawing lists per chart key, the chart
 * views, the current tool, the toolbar and the styles. OnInit loads styles and scripted types
 * before the stored drawings, and OnExit takes things down and closes the store last. Tool words
 * enter through SetOperator, and changes to single drawings go to the list and then to the store.
 * Window and option changes arrive in OnVekoNotify, which moves panel work onto the thread that
 * created the manager. Lists of other periods can be shown on a chart when the options allow it.
 */
#include "drawing/manager/LineKitMgr.h"

#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "controls/VKUIFunctions.h"
#include "drawing/engine/Canvas.h"
#include "drawing/engine/DrawOperators.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/engine/ParameterSetI.h"
#include "drawing/entity/EntlImplAngleLine.h"
#include "drawing/store/LineKitDbMgr.h"
#include "drawing/toolbar/DrawCustomToolBar.h"
#include "drawing/toolbar/DrawCustomToolBarCW.h"
#include "drawing/toolbar/DrawManageDlg.h"
#include "drawing/view/ChartView.h"
#include "platform/crt.h"
#include "drawing/manager/DrawingSettings.h"
#include "drawing/property/DrawPropertyDlg.h"
#include "drawing/python/LineKitModule.h"
#include "platform/afx/afxwin.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/window/HiddenMessageWindow.h"
#include "vekopython/Gil.h"

namespace Veko::LineKit {

namespace {

using Interface::ContentWindowSvcI;
using Utility::Handle;

// Null before the first GetInstance and again after ReleaseInstance; PeekInstance hands it out as
// it is.
LineKitMgr* g_instance { nullptr };

constexpr const wchar_t* HandOffClassName = L"LineKitPanelHandOff";
// An active-window change that came on another thread, for UpdatePanel on this one.
constexpr UINT ActiveWindowChangedMsg = WM_USER + 0x308;

constexpr const wchar_t* LargerPeriodsOption = L"画线.穿越显示更大周期";
constexpr const wchar_t* SmallerPeriodsOption = L"画线.穿越显示更小周期";

// The content-window types that take drawings.
bool IsDrawingChartType(const std::wstring& type)
{
    return type == L"VekoKLine" || type == L"MultiVekoKLine" || type == L"MultiVekoTrend" || type == L"MultiCycle" ||
           type == L"VekoTrend";
}

// An empty handle when the window service is not there, so callers test the result before they ask
// for its type.
Handle<Interface::ContentWindowI> ActiveContentWindow()
{
    const auto windows = Kernel::GetNamedService<ContentWindowSvcI, L"ContentWindowSvc">();
    return windows ? windows->GetActiveWindow() : Handle<Interface::ContentWindowI>();
}

// A missing option, or one that is no boolean, counts as switched off.
bool QuoteBool(const Json::Value& section, const wchar_t* key)
{
    const Json::Value& value = JsonGetMember(section, key);
    return value.isBool() && value.asBool();
}

// Lets SetOperator keep a tool that is already current, along with its state, when the same word
// comes again.
bool IsCurrent(const std::shared_ptr<DrawOperatorI>& op, const wchar_t* name)
{
    return op && op->GetName() == name;
}

}  // namespace

// Creates the manager on first use but does not call OnInit. The two messages are registered on
// each call, so a handler that was lacking on an earlier call is picked up later.
LineKitMgr* LineKitMgr::GetInstance()
{
    if (!g_instance) g_instance = new LineKitMgr();
    // The centre keeps one registration per handler and number.
    if (g_instance->m_msgHandler) {
        g_instance->m_msgHandler->AddMsg(Interface::MsgActiveWindowChanged);
        g_instance->m_msgHandler->AddMsg(Interface::MsgGlobalOptionChanged);
    }
    return g_instance;
}

// For callers that must not bring the manager into being, such as ParameterSet::Publish. The
// result may be null.
LineKitMgr* LineKitMgr::PeekInstance()
{
    return g_instance;
}

void LineKitMgr::ReleaseInstance()
{
    LineKitMgr* const instance = g_instance;
    if (!instance) return;
    if (instance->m_msgHandler) {
        // Messages are taken off before OnExit so that no new notice is asked for while the
        // members are being emptied.
        instance->m_msgHandler->RemoveMsg(Interface::MsgActiveWindowChanged);
        instance->m_msgHandler->RemoveMsg(Interface::MsgGlobalOptionChanged);
    }
    instance->OnExit();
    delete instance;
    // Cleared after the delete, so code that runs during OnExit still finds the instance through
    // PeekInstance.
    g_instance = nullptr;
}

LineKitMgr::LineKitMgr() : m_uiThread(::GetCurrentThreadId())
{
    // Selects this module's MFC state, so that AfxGetInstanceHandle below names this module and
    // not the host program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_handOff = Kernel::CreateHiddenMessageWindow(AfxGetInstanceHandle(), HandOffClassName, &LineKitMgr::HandOffProc);
}

LineKitMgr::~LineKitMgr()
{
    // A delivery still running reads the members.
    DetachHandler();
    if (m_handOff) ::DestroyWindow(m_handOff);
}

// The order matters: styles and entity types must stand before LoadAllDrawings creates drawings
// that refer to them, and m_store must be set because the load returns at once without it.
bool LineKitMgr::OnInit()
{
    ReadCrossPeriodOptions();
    // Lengths in seconds, used to rank periods. Months and seasons are nominal: 2592000 is 30 days
    // and 7862400 is 91 days.
    m_periods = { { L"KLine_Min", 60 },         { L"KLine_3Min", 180 },      { L"KLine_5Min", 300 },
                  { L"KLine_15Min", 900 },      { L"KLine_30Min", 1800 },    { L"KLine_Hour", 3600 },
                  { L"KLine_2Hour", 7200 },     { L"KLine_4Hour", 14400 },   { L"KLine_Day", 86400 },
                  { L"KLine_Week", 604800 },    { L"KLine_Month", 2592000 }, { L"KLine_Season", 7862400 } };
    RegisterEntityImpl(L"角度线", std::make_shared<EntlImplAngleLineFactory>());
    // The file goes first, since AddBuiltInStyles fills just the tables that are still empty.
    ReadDrawingSettings(DrawingSettingsPath(), m_styles);
    m_scriptTimeLimitMs = ReadScriptTimeLimit(DrawingSettingsPath());
    AddBuiltInStyles(m_styles);
    m_operator = std::make_shared<PickEntity>();
    // Scripted types must be registered before the drawings that use them load.
    if (Python::InterpreterRuns()) {
        {
            // The inner block gives the interpreter lock back before LoadScripts is called.
            Python::GilGuard gil;
            EnsureLineKitModule();
        }
        LoadScripts();
    }
    // The store of an earlier start was closed at its stop; this start opens it again.
    LineKitDbMgr& store = LineKitDbMgr::Instance();
    if (store.IsClosed()) store.OnInit();
    m_store = &store;
    LoadAllDrawings();
    return true;
}

// Empties the manager but leaves the object alive. The toolbar goes first, the drawings before the
// scripts are unloaded, and the store is closed at the end.
void LineKitMgr::OnExit()
{
    std::fprintf(stderr, " ======= LineKitMgr::OnExit()\n");
    if (m_toolBar) {
        m_toolBar->PreDestroy({});
        m_toolBar = {};
    }
    m_operator.reset();
    m_entityImplRegistry.clear();
    m_views.clear();
    m_viewWindows.clear();
    m_drawingLists.clear();
    m_currentView = {};
    m_styles.ClearStyles();
    UnloadScripts();
    std::fprintf(stderr, " ======= LineKitMgr::OnExit() LineKitDbMgr::Release()\n");
    if (m_store) m_store->OnExit();
    // Later saves and removals test this pointer and are skipped, so nothing is sent to a closed
    // store.
    m_store = nullptr;
}

void LineKitMgr::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // Option changes are read on the thread that brings them; just the panel update is tied to the
    // manager's own thread.
    if (msgId == Interface::MsgGlobalOptionChanged) {
        ReadCrossPeriodOptions();
    } else if (msgId == Interface::MsgActiveWindowChanged) {
        // The combined windows post the change, so it can come on a worker thread.
        if (::GetCurrentThreadId() == m_uiThread)
            UpdatePanel();
        else if (m_handOff)
            ::PostMessageW(m_handOff, ActiveWindowChangedMsg, 0, 0);
    }
}

// Receives the posted change on the thread that made the window. Messages that come while the
// window is being created find g_instance still null on a first start and take the default path.
LRESULT LineKitMgr::HandOffProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ActiveWindowChangedMsg && g_instance && window == g_instance->m_handOff) {
        g_instance->UpdatePanel();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void LineKitMgr::ReadCrossPeriodOptions()
{
    const auto options = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    // Without the option service the former settings stay in force, whereas a missing section or
    // option below switches the display off.
    if (!options) return;
    bool larger = false, smaller = false;
    {
        // The block releases the reference to the option tree before the members are written.
        const auto reference = options->GetOptionDataRef(Json::Value());
        const Json::Value* tree = reference ? reference->GetValue() : nullptr;
        if (tree) {
            const Json::Value& section = JsonGetMember(*tree, L"行情配置");
            larger = QuoteBool(section, LargerPeriodsOption);
            smaller = QuoteBool(section, SmallerPeriodsOption);
        }
    }
    m_showLargerPeriods = larger;
    m_showSmallerPeriods = smaller;
}

LineKitMgr::ViewHandle LineKitMgr::CreateChartView(void* context, const std::wstring& chartKey)
{
    // A number of its own per context: printing the address as a 32-bit number would give two
    // contexts that differ above bit 31 one id.
    const auto numbered = m_contextNumbers.emplace(context, static_cast<unsigned>(m_contextNumbers.size() + 1)).first;
    // The number becomes part of what the view is built from. A context seen before keeps its
    // number, because emplace inserts nothing for a key already present.
    ViewHandle view(new ChartView(context, numbered->second, chartKey));
    m_views[view->GetViewId()] = view;
    // Views with the same context belong to one window; CurrentWindowViews groups them by this
    // entry.
    m_viewWindows[view] = context;
    return view;
}

// An unknown id gives an empty handle and creates no view.
LineKitMgr::ViewHandle LineKitMgr::GetChartView(const std::wstring& viewId) const
{
    const auto found = m_views.find(viewId);
    return found == m_views.end() ? ViewHandle() : found->second;
}

// Drops the references to drawings and resets the tool first, as both may belong to the view that
// is leaving. An empty handle returns false and changes nothing.
bool LineKitMgr::ReleaseChartView(const ViewHandle& view)
{
    if (!view) return false;
    ClearEntityRefs(L"");
    if (m_operator) m_operator->Reset();
    // A later view of the same id keeps its place.
    const auto named = m_views.find(view->GetViewId());
    if (named != m_views.end() && named->second == view) m_views.erase(named);
    m_viewWindows.erase(view);
    if (m_currentView == view) m_currentView = {};
    return true;
}

// An empty handle stands for the current view; with none, nothing is painted.
void LineKitMgr::RepaintView(const ViewHandle& view)
{
    if (view) {
        view->Repaint();
    } else if (m_currentView) {
        m_currentView->Repaint();
    }
}

// Carries out a tool word. True means that a tool is now current or was left as it was; false
// marks a command that is finished at once, such as deleting, hiding or opening a dialog. An
// unknown word changes no tool and still returns true.
bool LineKitMgr::SetOperator(const std::wstring& word)
{
    EnsureToolBar();
    bool chosen = true;
    // Makes PickEntity current if it is not, then returns it for the copy flag; both selecting and
    // copying use this tool.
    const auto pick = [this] {
        if (!IsCurrent(m_operator, PickEntityName)) m_operator = std::make_shared<PickEntity>();
        return dynamic_cast<PickEntity*>(m_operator.get());
    };
    if (word == L"None") {
        m_operator.reset();
    } else if (word == L"PickEntity") {
        m_copyMode = false;
        if (PickEntity* const op = pick()) op->SetCopyMode(false);
    } else if (word == L"复制") {
        // The word works as a switch: a second one ends copy mode.
        m_copyMode = !m_copyMode;
        if (PickEntity* const op = pick()) op->SetCopyMode(m_copyMode);
    } else if (word == L"擦除" || word == L"删除") {
        // Two words lead to the same tool, and a tool already current is kept instead of being
        // made anew.
        if (!IsCurrent(m_operator, DeleteEntityName)) m_operator = std::make_shared<DeleteEntity>();
    } else if (word == L"隐藏") {
        if (!IsCurrent(m_operator, HideEntityName)) m_operator = std::make_shared<HideEntity>();
    } else if (word == L"全部删除") {
        DeleteAllDrawings();
        ResetToolBar(L"");
        chosen = false;
    } else if (word == L"全部隐藏") {
        SetAllHidden(true);
        // Hidden drawings must not stay hovered or selected, so the references are dropped with
        // them.
        ClearEntityRefs(L"");
        ResetToolBar(L"");
        chosen = false;
    } else if (word == L"全部显示") {
        SetAllHidden(false);
        ResetToolBar(L"");
        chosen = false;
    } else if (word == L"设置") {
        // Holds its own reference, so the drawing outlives a change of m_selected while the dialog
        // runs.
        if (const auto selected = m_selected) {
            ShowPropertyDialog(selected->GetIdentity());
            ResetToolBar(L"");
        } else {
            ResetToolBar(L"");
            VKUI_MsgBox(nullptr, L"请您先选中画线实体再点击设置！", L"提示", 0, 0x40020);
        }
        chosen = false;
    } else if (word == L"画线管理") {
        ShowManageDialog();
        ResetToolBar(L"");
        chosen = false;
    } else if (!(m_operator && m_operator->GetName() == word) && m_entityImplRegistry.count(word)) {
        // Reached for the name of a registered entity type that is not yet the current tool; each
        // such type is drawn through the same creator.
        m_operator = std::make_shared<EntGeneralCreator>(word);
    }
    RepaintView();
    return chosen;
}

// Drops the drawing being created, hovered or selected when its identity matches. An empty
// identity clears the three without comparing, so callers pass L"" to forget them entirely.
void LineKitMgr::ClearEntityRefs(const std::wstring& identity)
{
    for (std::shared_ptr<EntityI>* slot : { &m_creating, &m_hover, &m_selected }) {
        if (*slot && (identity.empty() || (*slot)->GetIdentity() == identity)) slot->reset();
    }
}

bool LineKitMgr::IsChartWindowActive() const
{
    const auto active = ActiveContentWindow();
    return active && IsDrawingChartType(active->GetType());
}

void LineKitMgr::ShowOnlyChartsNotice() const
{
    const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    if (!instructions || !frame) return;
    // The values travel as text: the colour as the decimal form of 0xFFFFFF, and the window handle
    // as a 32-bit number.
    instructions->Execute(L"FlushMSGBox",
                          { { L"颜色", std::to_wstring(0xFFFFFF) },
                            { L"内容", L"画线工具仅在K线/分时图中有效！" },
                            { L"标题", L"提示" },
                            { L"窗口句柄", std::to_wstring(static_cast<std::uint32_t>(frame->GetMainWnd())) } },
                          {});
}

// Refuses with a notice when the active window is of a type that takes no drawings. With no active
// window at all the wish is still switched, though UpdatePanel keeps the panel hidden.
void LineKitMgr::TogglePanel()
{
    const auto active = ActiveContentWindow();
    if (active && !IsDrawingChartType(active->GetType())) {
        ShowOnlyChartsNotice();
        return;
    }
    EnsureToolBar();
    // Records the user's wish, not what is on screen. When another window type becomes active the
    // panel hides but this stays true, so a return to a chart shows it again.
    m_panelShown = !m_panelShown;
    UpdatePanel();
}

// Brings the toolbar in line with m_panelShown and the active window, then posts the panel
// message. The payload stays null while the panel is shown and holds PanelShow = false when it is
// hidden.
void LineKitMgr::UpdatePanel()
{
    m_lastPanelUpdateThread = ::GetCurrentThreadId();
    ++m_panelUpdates;
    if (!m_toolBar) return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Json::Value payload;
    if (m_panelShown && IsChartWindowActive()) {
        // A panel shown with no current tool takes up the one chosen on the toolbar.
        if (!m_operator) m_toolBar->ApplyCurrentTool();
        m_toolBar->Show(true);
        m_toolBar->Activate();
        if (const auto windows = Kernel::GetNamedService<ContentWindowSvcI, L"ContentWindowSvc">())
            windows->SetFocusWindow(Handle<Interface::ContentWindowI>(m_toolBar.get()), {});
    } else {
        m_toolBar->Show(false);
        // Hiding also ends the running operation, so no tool is left pressed on a toolbar that
        // cannot be seen.
        ResetToolBar(L"");
        payload = Json::Value(Json::objectValue);
        payload[L"PanelShow"] = false;
    }
    ::PostJsonMsg(Interface::MsgDrawingPanel, payload);
}

void LineKitMgr::EnsureToolBar()
{
    if (m_toolBar) return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Stored before the calls below, so that an EnsureToolBar reached from one of them returns at
    // once instead of building a second toolbar.
    m_toolBar = Handle<DrawCustomToolBarCW>(new DrawCustomToolBarCW());
    m_toolBar->PlaceToolBar();
    if (!m_operator) m_toolBar->ApplyCurrentTool();
    ReloadScripts();
}

// Does nothing before the toolbar exists, which lets SetOperator and UpdatePanel call it freely.
void LineKitMgr::ResetToolBar(const std::wstring& tool)
{
    if (m_toolBar) m_toolBar->EndOperation(tool);
}

// Fills the three values just when the toolbar is set to keep its pen; on false they are untouched
// and the caller's own defaults hold.
bool LineKitMgr::GetToolBarStyle(int& color, int& width, int& style) const
{
    if (!m_toolBar || !m_toolBar->IsKeepPenStyle() || !m_toolBar->GetToolBar()) return false;
    m_toolBar->GetToolBar()->GetCurrentPen(color, width, style);
    return true;
}

// 0 stands for no current view, a view of another class or one without a canvas, so callers must
// not divide by it unchecked.
unsigned LineKitMgr::GetCanvasWidth() const
{
    const auto* const view = dynamic_cast<const ChartView*>(m_currentView.get());
    const auto canvas = view ? view->GetMainCanvas() : nullptr;
    return canvas ? canvas->GetWidth() : 0;
}

unsigned LineKitMgr::GetCanvasHeight() const
{
    const auto* const view = dynamic_cast<const ChartView*>(m_currentView.get());
    const auto canvas = view ? view->GetMainCanvas() : nullptr;
    return canvas ? canvas->GetHeigh() : 0;
}

// Looks for the drawing in three places: the selected one when periods are mixed, the current
// chart's list, and then the list of another key. Without a view or a match no dialog opens.
void LineKitMgr::ShowPropertyDialog(const std::wstring& identity)
{
    const ViewHandle view = m_currentView;
    if (!view) return;
    // Shown across periods, the drawing may be another period's: the picked one comes first.
    std::shared_ptr<EntityI> drawing;
    // Taken by identity from the selection, but chartKey still names the current view's chart in
    // this case.
    if (CrossPeriodDisplayOn() && m_selected && m_selected->GetIdentity() == identity) drawing = m_selected;
    std::wstring chartKey = view->GetChartKey();
    if (!drawing) drawing = GetChartDataList(chartKey)->Find(identity);
    // The assignment sits inside the condition on purpose: chartKey has to follow the drawing,
    // because the dialog is given this key below.
    if (!drawing && CrossPeriodDisplayOn() && !(chartKey = FindChartKeyOf(identity)).empty())
        drawing = GetChartDataList(chartKey)->Find(identity);
    if (!drawing) return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::shared_ptr<EntityImplI> impl = drawing->GetImpl();
    const auto* base = dynamic_cast<const EntityImplBase*>(impl.get());
    // Over the frame, which takes the keyboard back when the dialog closes: the dialog ends while
    // the frame is still disabled, and the drawing toolbar would be activated in its place.
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    const HWND owner = frame ? frame->GetMainWnd() : HWND();
    CDrawPropertyDlg dialog(owner ? CWnd::FromHandle(owner) : nullptr);
    dialog.SetParameterSet(base ? base->GetParameterSet() : nullptr);
    dialog.SetEntityImpl(impl);
    dialog.SetEntity(drawing);
    dialog.SetCoordTrans(view->GetCoordTrans());
    dialog.SetChartKey(chartKey);
    dialog.SetIdentity(identity);
    dialog.SetPrecision(view->GetStockRecord().Precision);
    dialog.DoModal();
    // Activates the frame if the closing dialog left another window active; IsWindow covers a
    // frame that went away while the dialog ran.
    if (owner && ::IsWindow(owner) && ::GetActiveWindow() != owner) ::SetActiveWindow(owner);
}

void LineKitMgr::ShowManageDialog()
{
    // It is modal: an instruction that comes while it runs opens no second one.
    if (m_manageDialog) return;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDrawManageDlg dialog;
    dialog.LoadRows();
    // Marks the dialog as open for the time of DoModal. It points at a local object, so it has to
    // be cleared before this function returns.
    m_manageDialog = &dialog;
    dialog.DoModal();
    m_manageDialog = nullptr;
}

// Collects the views that share a context with the current one, the current view included. With no
// current view, or one not registered, the list is empty.
std::vector<LineKitMgr::ViewHandle> LineKitMgr::CurrentWindowViews() const
{
    std::vector<ViewHandle> grouped;
    const auto current = m_currentView ? m_viewWindows.find(m_currentView) : m_viewWindows.end();
    if (current == m_viewWindows.end()) return grouped;
    for (const auto& [view, context] : m_viewWindows)
        if (context == current->second) grouped.push_back(view);
    return grouped;
}

void LineKitMgr::SetAllHidden(bool hidden)
{
    // Memory only: the next start shows them again.
    for (const ViewHandle& view : CurrentWindowViews()) GetChartDataList(view->GetChartKey())->SetAllHidden(hidden);
}

// Clears the charts of the current window in memory and in the store, page records included. The
// references go first, so that no deleted drawing stays selected.
void LineKitMgr::DeleteAllDrawings()
{
    if (!m_currentView) return;
    ClearEntityRefs(L"");
    for (const ViewHandle& view : CurrentWindowViews()) {
        const std::wstring key = view->GetChartKey();
        GetChartDataList(key)->Clear();
        if (m_store) {
            m_store->RemoveChartEntities(key);
            m_store->RemovePageParam(key);
        }
        RepaintView(view);
    }
}

// Builds a drawing from anchors and parameters as if it had been drawn by hand, adds it to the
// current chart and returns its identity. An empty text means failure; the reason is on stderr and
// nothing was added.
std::wstring LineKitMgr::RunEntityScript(const std::wstring& type, int anchorCount, const Interface::UsrPoint* anchors,
                                         int parameterCount, const Json::Value* parameters, bool locked)
{
    auto drawing = std::make_shared<EntGeneral>(type);
    if (!m_currentView) {
        std::fprintf(stderr, "ptrChartView is null pointer.\n");
        return {};
    }
    const EntityImplI::Transform transform = m_currentView->GetCoordTrans();
    if (!transform) {
        std::fprintf(stderr, "ptrTrans is null pointer.\n");
        return {};
    }
    const std::shared_ptr<EntityImplI> impl = drawing->GetImpl();
    if (!impl) {
        std::fprintf(stderr, "ptrEntityImpl is null pointer.\n");
        return {};
    }
    // Replays the steps of drawing for each anchor: turn it into bar coordinates, set it as the
    // current point, accept it, and move on to the next step. A null array gives no anchors.
    for (int i = 0; anchors && i < anchorCount; ++i) {
        gePoint point;
        transform->Ucs2Bar(anchors[i], point);
        impl->OnSetCurrPoint(transform, point);
        impl->OnAcceptPoint(transform, point);
        impl->IncreaseStep();
    }
    if (const auto* base = dynamic_cast<EntityImplBase*>(impl.get()))
        for (int i = 0; parameters && i < parameterCount; ++i) base->GetParameterSet()->Update(parameters[i]);
    // The lock is set before AddEntity, which saves the drawing, so the stored record can include
    // it.
    drawing->SetStateBits(EntityLocked, locked);
    AddEntity(m_currentView->GetChartKey(), drawing);
    return drawing->GetIdentity();
}

// Drawing lists.

std::shared_ptr<ChartDataList> LineKitMgr::GetChartDataList(const std::wstring& chartKey)
{
    // The map creates an entry for a key not seen before, so this never returns null, and a mere
    // lookup leaves an empty list behind. Callers that must not do that use HasChartDataList or
    // FindChartKeyOf.
    std::shared_ptr<ChartDataList>& list = m_drawingLists[chartKey];
    if (!list) list = std::make_shared<ChartDataList>();
    return list;
}

// Walks the map to the given position, so an index is valid just until a list is added or removed.
std::shared_ptr<ChartDataList> LineKitMgr::GetChartDataListAt(unsigned index) const
{
    if (index >= m_drawingLists.size()) return nullptr;
    return std::next(m_drawingLists.begin(), index)->second;
}

// Searches the lists for the drawing and creates none. An empty key means not found.
std::wstring LineKitMgr::FindChartKeyOf(const std::wstring& identity) const
{
    for (const auto& [key, list] : m_drawingLists)
        if (list->Find(identity)) return key;
    return {};
}

bool LineKitMgr::IsIdentityTaken(const std::wstring& identity) const
{
    for (const auto& [key, list] : m_drawingLists)
        if (list->Find(identity)) return true;
    // Records that the store holds but could not read keep their identity too, so a new drawing
    // does not take it.
    return m_store && m_store->IsUnreadIdentity(identity);
}

void LineKitMgr::LoadAllDrawings()
{
    if (!m_store) return;
    for (const std::wstring& key : m_store->GetChartKeys()) LoadChartDrawings(key);
}

bool LineKitMgr::LoadChartDrawings(const std::wstring& chartKey)
{
    if (!m_store) return false;
    Json::Value records;
    // A key whose rows could not be read loads nothing.
    if (m_store->LoadEntities(chartKey, records) != 0 || records.isNull()) return false;
    const std::shared_ptr<ChartDataList> list = GetChartDataList(chartKey);
    // The page record is set whether or not the drawings loaded, and the result speaks for the
    // drawings alone.
    const bool loaded = list->LoadFromJson(records, chartKey);
    StockRecord record;
    LoadPageParam(chartKey, record);
    list->SetStockRecord(record);
    return loaded;
}

// Without a store, or when nothing is stored, the record gets the defaults of PageParamFromJson.
void LineKitMgr::LoadPageParam(const std::wstring& chartKey, StockRecord& record)
{
    Json::Value stored;
    if (m_store) m_store->LoadPageParam(chartKey, stored);
    record = PageParamFromJson(stored);
}

// Writes the members that PageParamFromJson reads; a field added to one has to be added to the
// other.
Json::Value LineKitMgr::PageParamToJson(const StockRecord& record)
{
    Json::Value value(Json::objectValue);
    value[L"Precision"] = record.Precision;
    value[L"Code"] = record.Code;
    value[L"Name"] = record.Name;
    value[L"IndexPeriod"] = record.IndexPeriod;
    return value;
}

StockRecord LineKitMgr::PageParamFromJson(const Json::Value& value)
{
    StockRecord record;
    // Two decimals hold when the member is missing or does not fit. The text fields stay empty in
    // the same case.
    record.Precision = 2;
    const Json::Value& precision = JsonGetMember(value, L"Precision");
    // An integer, or a real without a fraction, within 32 bits.
    if (precision.isInt()) record.Precision = precision.asInt();
    const auto text = [&value](const wchar_t* name, std::wstring& field) {
        const Json::Value& member = JsonGetMember(value, name);
        if (member.isString()) field = member.asString();
    };
    text(L"Code", record.Code);
    text(L"Name", record.Name);
    text(L"IndexPeriod", record.IndexPeriod);
    return record;
}

// Drawings across periods.

void LineKitMgr::ParseChartKey(const std::wstring& key, std::wstring& market, std::wstring& code, std::wstring& period,
                               std::wstring& kind)
{
    // A comma in the key decides for the newer form. "A,B,KLine_Day,K" is split at the commas, so
    // the underscore inside the period does no harm.
    const wchar_t separator = key.find(L',') != std::wstring::npos ? L',' : L'_';
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = key.find(separator, start);
        parts.push_back(key.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    // With fewer than four parts the four outputs keep what the caller put in them.
    if (parts.size() < 4) return;
    market = parts[0];
    code = parts[1];
    // The older underscore form splits a period such as "KLine_Day" in two.
    if (separator == L'_' && parts.size() > 4) {
        // "A_B_KLine_Day_K" gives five parts, of which the third and fourth are joined again to
        // "KLine_Day" and the fifth is the kind.
        period = parts[2] + L"_" + parts[3];
        kind = parts[4];
        return;
    }
    period = parts[2];
    kind = parts[3];
}

// Looks the period up in the table, then tries the forms with a free count: "KLine_AnyMin 7" gives
// 7 * 60 = 420. An unknown period gives 0.
int LineKitMgr::GetPeriodSeconds(const std::wstring& period) const
{
    const auto found = m_periods.find(period);
    if (found != m_periods.end()) return found->second;
    const auto count = [&period](long long unit) {
        // The count follows the first blank; a period without one has no length.
        const std::size_t blank = period.find(L' ');
        if (blank == std::wstring::npos) return 0;
        // A count that does not fit gives no length rather than a wrapped one.
        const long long seconds = static_cast<long long>(_wtoi(period.c_str() + blank + 1)) * unit;
        return seconds > INT32_MAX || seconds < INT32_MIN ? 0 : static_cast<int>(seconds);
    };
    if (period.find(L"KLine_AnyMin") != std::wstring::npos) return count(60);
    if (period.find(L"KLine_AnyDay") != std::wstring::npos) return count(86400);
    return 0;
}

// Returns -1, 0 or 1 by length. Unknown periods count as 0 seconds, so they rank below the known
// ones and equal to each other.
int LineKitMgr::ComparePeriods(const std::wstring& a, const std::wstring& b) const
{
    const int x = GetPeriodSeconds(a), y = GetPeriodSeconds(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Tells whether the drawings of one key appear on the chart of another. The same key always does;
// otherwise market, code and kind must agree and the options decide by period. With any set, one
// option switched on is enough, whatever the periods are.
bool LineKitMgr::IsListShown(bool any, const std::wstring& listKey, const std::wstring& viewKey) const
{
    if (listKey == viewKey) return true;
    std::wstring listParts[4], viewParts[4];
    ParseChartKey(listKey, listParts[0], listParts[1], listParts[2], listParts[3]);
    ParseChartKey(viewKey, viewParts[0], viewParts[1], viewParts[2], viewParts[3]);
    if (listParts[0] != viewParts[0] || listParts[1] != viewParts[1] || listParts[3] != viewParts[3]) return false;
    const bool larger = m_showLargerPeriods, smaller = m_showSmallerPeriods;
    if (any) return larger || smaller;
    if (larger && smaller) return true;
    // Negative when the view's period is the shorter one. For a KLine_Hour view and a KLine_Day
    // list it is -1, so the list shows under the option for larger periods.
    const int order = ComparePeriods(viewParts[2], listParts[2]);
    if (larger) return order < 0;
    if (smaller) return order > 0;
    return false;
}

// Null can mean a list that is not shown as well as an index past the end, so a loop has to run
// over the list count and skip nulls.
std::shared_ptr<ChartDataList> LineKitMgr::GetVisibleListAt(unsigned index, const std::wstring& viewKey) const
{
    if (index >= m_drawingLists.size()) return nullptr;
    const auto at = std::next(m_drawingLists.begin(), index);
    return IsListShown(false, at->first, viewKey) ? at->second : nullptr;
}

// Tests the lists shown on this chart and returns the one that was hit, so that a change can be
// made under the right period.
std::shared_ptr<ChartDataList> LineKitMgr::FindHitList(const std::wstring& viewKey, const EntityI::Transform& transform,
                                                       const gePoint& point, int& hit)
{
    hit = 0;
    for (const auto& [key, list] : m_drawingLists) {
        if (!IsListShown(false, key, viewKey)) continue;
        std::shared_ptr<EntityI> drawing;
        int anchor = -1;
        hit = list->HitTestAll(transform, point, drawing, anchor);
        // The first list with a result of 1 or 2 wins, in the order of the map. Other results let
        // the search go on.
        if (hit == 1 || hit == 2) return list;
    }
    // Without such a hit the chart's own list is returned, made if need be, and hit keeps the
    // result of the last list tested.
    return GetChartDataList(viewKey);
}

// The drawing must be in a list that this chart shows; hidden state is not looked at here.
bool LineKitMgr::IsEntityVisible(const std::wstring& viewKey, const std::wstring& identity) const
{
    for (const auto& [key, list] : m_drawingLists)
        if (IsListShown(false, key, viewKey) && list->Find(identity)) return true;
    return false;
}

// Single drawings.

void LineKitMgr::AddEntity(const std::wstring& chartKey, const std::shared_ptr<EntityI>& drawing)
{
    // Asked before GetChartDataList, which creates the list and would make the answer true each
    // time.
    const bool fresh = !HasChartDataList(chartKey);
    const std::shared_ptr<ChartDataList> list = GetChartDataList(chartKey);
    // The chart gave its page record to its view before the key had a list: the first drawing's
    // list takes it from there, else it would list and export the record's defaults.
    if (fresh) AdoptViewPageParam(chartKey, *list);
    if (!drawing) return;
    // The owner is set before the drawing enters the list and is saved, so both see it with its
    // chart.
    drawing->SetOwnerChart(chartKey);
    list->Add(drawing);
    SaveEntity(chartKey, drawing->GetIdentity());
}

// Copies the record of the first view on this chart to the new list and to the store. With no such
// view the list keeps what it has.
void LineKitMgr::AdoptViewPageParam(const std::wstring& chartKey, ChartDataList& list)
{
    for (const auto& [id, view] : m_views) {
        if (view->GetChartKey() != chartKey) continue;
        list.SetStockRecord(view->GetStockRecord());
        if (m_store) m_store->SavePageParam(chartKey, PageParamToJson(view->GetStockRecord()));
        return;
    }
}

// Writes the drawing as it stands in the list, so callers change it first and save afterwards. An
// identity not in the list saves nothing.
void LineKitMgr::SaveEntity(const std::wstring& chartKey, const std::wstring& identity)
{
    const std::shared_ptr<EntityI> drawing = GetChartDataList(chartKey)->Find(identity);
    if (!drawing) return;
    Json::Value record = drawing->ToJson();
    // Runs after ToJson so that the implementation can add its own data to the finished record.
    if (const auto impl = drawing->GetImpl()) impl->PyOnSaveParam(record);
    if (m_store) m_store->SaveEntity(chartKey, identity, record);
}

// References, list and store are cleared in that order, then the view is painted, so the picture
// no longer contains the drawing.
void LineKitMgr::RemoveEntity(const std::wstring& chartKey, const std::wstring& identity)
{
    ClearEntityRefs(identity);
    GetChartDataList(chartKey)->Remove(identity);
    if (m_store) m_store->RemoveEntity(chartKey, identity);
    RepaintView();
}

// An identity that no list holds changes nothing (and makes no list).
int LineKitMgr::RemoveEntityById(const std::wstring& identity)
{
    const std::wstring key = FindChartKeyOf(identity);
    if (!key.empty()) {
        RemoveEntity(key, identity);
        return 0;
    }
    ClearEntityRefs(identity);
    RepaintView();
    return 0;
}

// Stores the hidden state, in contrast to hiding a whole window through SetAllHidden. The
// references are dropped for showing as well as for hiding.
void LineKitMgr::SetEntityHidden(const std::wstring& chartKey, const std::wstring& identity, bool hidden)
{
    ClearEntityRefs(identity);
    // The state bits belong to EntityBase, so a drawing of another class, like a missing one, is
    // left alone.
    const auto drawing = std::dynamic_pointer_cast<EntityBase>(GetChartDataList(chartKey)->Find(identity));
    if (!drawing) return;
    drawing->SetStateBits(EntityHidden, hidden);
    SaveEntity(chartKey, identity);
    RepaintView();
}

// Finds the chart by identity first; with no match it does nothing and creates no list.
void LineKitMgr::SetEntityHiddenById(const std::wstring& identity, bool hidden)
{
    const std::wstring key = FindChartKeyOf(identity);
    if (!key.empty()) SetEntityHidden(key, identity, hidden);
}

// Unlike hiding, locking keeps the drawing hovered or selected. The state is saved, then painted.
void LineKitMgr::SetEntityLocked(const std::wstring& chartKey, const std::wstring& identity, bool locked)
{
    const auto drawing = std::dynamic_pointer_cast<EntityBase>(GetChartDataList(chartKey)->Find(identity));
    if (!drawing) return;
    drawing->SetStateBits(EntityLocked, locked);
    SaveEntity(chartKey, identity);
    RepaintView();
}

void LineKitMgr::SetEntityLockedById(const std::wstring& identity, bool locked)
{
    const std::wstring key = FindChartKeyOf(identity);
    if (!key.empty()) SetEntityLocked(key, identity, locked);
}

// A type registered again replaces its factory. Its name is also the tool word that SetOperator
// accepts for drawing it.
void LineKitMgr::RegisterEntityImpl(const std::wstring& type, std::shared_ptr<EntityImplFactoryI> factory)
{
    m_entityImplRegistry[type] = std::move(factory);
}

std::shared_ptr<EntityImplFactoryI> LineKitMgr::GetEntityImplFactory(const std::wstring& type) const
{
    const auto found = m_entityImplRegistry.find(type);
    return found == m_entityImplRegistry.end() ? nullptr : found->second;
}

// Null for a type without a factory, so callers test the result, as RunEntityScript does with the
// implementation it gets.
std::shared_ptr<EntityImplI> LineKitMgr::CreateEntityImpl(const std::wstring& type) const
{
    const auto factory = GetEntityImplFactory(type);
    return factory ? factory->Create() : nullptr;
}

}  // namespace Veko::LineKit
