// The property dialog over the drawing manager and its store: OK stores and repaints once when the
// name, a parameter or an anchor changed and not at all otherwise, Cancel writes nothing, the two
// pages share one rectangle below the tabs (scaled with the DPI), the headings' heights, and the
// manager opening it for the current view's drawing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PropertyFixture.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/property/DrawPropertyDlg.h"
#include "drawing/property/LineCombox.h"
#include "drawing/property/PropertyTemplates.h"
#include "drawing/store/LineKitDbMgr.h"
#include "platform/afx/afxctrls.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"

namespace {

using namespace propertytest;
using drawingtest::ManagerStage;
using drawingtest::RecordingChartView;

// The fixture uses this one key to add the drawing, to label the view, to tell the dialog its
// chart and to read the store back. If one of them differed, StoredRow would not find its single
// row.
constexpr const wchar_t* Key = L"SHFE,rb2705,1D,0";
constexpr const wchar_t* Type = L"测试线";

// Each drawing of the test type starts with two anchors, priced 3070 and 3210, and one pen
// parameter "Line" of width 1. The dialog therefore has one parameter row and two anchor rows, and
// the tests compare against these start values.
class TestLineFactory : public EntityImplFactoryI {
public:
    std::shared_ptr<EntityImplI> Create() override
    {
        auto impl = std::make_shared<AnchoredImpl>();
        impl->SetAnchors({ At(2024, 3, 5, 10, 0, 0, 3070), At(2024, 3, 6, 11, 0, 0, 3210) });
        impl->GetParameterSet()->Add(
            ParseJsonText(LR"({"Id":"Line","Option":-1,"Caption":"线","Pen":{"Color":4293095680,"LineWidth":1,"LineStyle":0}})"));
        return impl;
    }
};

// A plain function pointer is installed as the reader and can capture nothing, so the value it
// reports lives at file scope. It keeps the last value set; TearDown removes the reader, not the
// number.
int g_dpi = 96;
bool ScreenDpi(int& x, int& y)
{
    x = y = g_dpi;
    return true;
}

class PropertyDialog : public PropertyTest {
protected:
    void SetUp() override
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        // The type is registered before a drawing names it, and the drawing is filed under Key
        // before the view carrying that key becomes current.
        manager->RegisterEntityImpl(Type, std::make_shared<TestLineFactory>());
        drawing = std::make_shared<EntGeneral>(Type);
        manager->AddEntity(Key, drawing);
        view->chartKey = Key;
        view->transform = bars;
        manager->SetCurrentChartView(view);
    }
    // The dialog is destroyed first, while the DPI reader it was laid out with is still installed.
    // The reader is shared by the whole process, so it is reset even after a test that never set
    // one.
    void TearDown() override
    {
        dialog.reset();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
    void UseDpi(int dpi)
    {
        g_dpi = dpi;
        Veko::Utility::SetScreenDpiReaderForTesting(&ScreenDpi);
    }
    // The dialog gets its parameters, anchors, identity and precision before CreateIndirect,
    // because a dialog fills its controls from WM_INITDIALOG, which arrives during that call. A
    // second Open replaces the earlier dialog and reads the drawing afresh.
    void Open()
    {
        dialog = std::make_unique<CDrawPropertyDlg>(&host);
        const auto impl = drawing->GetImpl();
        dialog->SetParameterSet(std::dynamic_pointer_cast<EntityImplBase>(impl)->GetParameterSet());
        dialog->SetEntityImpl(impl);
        dialog->SetEntity(drawing);
        dialog->SetCoordTrans(bars);
        dialog->SetChartKey(Key);
        dialog->SetIdentity(drawing->GetIdentity());
        dialog->SetPrecision(1);
        ASSERT_TRUE(dialog->CreateIndirect(PropertyDialogTemplate(CDrawPropertyDlg::TemplateId), &host));
        dialog->ShowWindow(SW_SHOW);
        Pump();
    }
    // SendMessage returns only after the button's handler has run, so the caller can check the
    // result at once. Pump then delivers whatever the handler left in the queue.
    void Press(int button)
    {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        Pump();
    }
    // Reads the row back from the store rather than from the drawing, so a change that reached
    // only memory is noticed. With no row or several, the expectation fails and a null value is
    // returned instead of an element that may not exist.
    Json::Value StoredRow()
    {
        Json::Value rows;
        manager->GetStore()->LoadEntities(Key, rows);
        EXPECT_EQ(rows.size(), 1u);
        return rows.size() == 1 ? rows[0u] : Json::Value();
    }
    CWnd* NameBox() { return dialog->GetDlgItem(CDrawPropertyDlg::NameId); }
    // A real click at the tab's centre, in screen coordinates, makes the control send its
    // selection notice. Setting the selection by code sends none, and the pages would not be
    // switched.
    void ChooseTab(int index)
    {
        CRect item;
        dialog->Tabs().GetItemRect(index, &item);
        dialog->Tabs().ClientToScreen(&item);
        hl::Click(item.CenterPoint().x, item.CenterPoint().y);
        Pump();
    }

    // Members are destroyed in reverse order, so the stage outlives the view, the bars, the
    // drawing and the dialog.
    ManagerStage stage;
    LineKitMgr* manager { nullptr };
    Handle<RecordingChartView> view { new RecordingChartView };
    Handle<HourlyBars> bars { new HourlyBars };
    std::shared_ptr<EntGeneral> drawing;
    std::unique_ptr<CDrawPropertyDlg> dialog;
};

TEST_F(PropertyDialog, ANameOnlyChangeSetsTheNameStoresAndRepaintsOnce)
{
    Open();
    EXPECT_EQ(Text(dialog.get()), L"画线属性");
    EXPECT_EQ(Text(dialog->GetDlgItem(CDrawPropertyDlg::NameLabelId)), L"画线名称:");
    // The drawing has been given no name yet, and the box then offers its identity.
    EXPECT_EQ(Text(NameBox()), drawing->GetIdentity());
    NameBox()->SetWindowText(L"压力线");
    Press(IDOK);
    EXPECT_EQ(drawing->GetName(), L"压力线");
    EXPECT_EQ(StoredRow()[L"Name"].asString(), L"压力线");
    EXPECT_EQ(view->repaints, 1);
}

TEST_F(PropertyDialog, OkWithoutAChangeStoresAndRepaintsNothingAndCancelWritesNothing)
{
    // A name the store has not seen: a store would write it.
    drawing->SetName(L"未存的名字");
    Open();
    Press(IDOK);
    EXPECT_NE(StoredRow()[L"Name"].asString(), L"未存的名字");
    EXPECT_EQ(view->repaints, 0);

    Open();
    NameBox()->SetWindowText(L"取消的名字");
    // Entry 2 of the list is width 5, as the next test shows, so a value that slipped through
    // Cancel would replace the 1 expected below.
    static_cast<CComboBox*>(dialog->ParamPage().Editor().RowControl(0, ParamControlKind::WidthList))->SetCurSel(2);
    dialog->PointPage().Editor().Control(dialog->PointPage().Editor().Rows()[0].price)->SetWindowText(L"1");
    Press(IDCANCEL);
    EXPECT_EQ(drawing->GetName(), L"未存的名字");
    EXPECT_EQ(std::dynamic_pointer_cast<EntityImplBase>(drawing->GetImpl())->GetParam(L"Line")[L"Pen"][L"LineWidth"].asInt(), 1);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<EntityImplBase>(drawing->GetImpl())->GetAnchors()[0].user.Price, 3070);
    EXPECT_EQ(view->repaints, 0);
}

TEST_F(PropertyDialog, APenOrAnAnchorChangeIsStoredWithTheDrawing)
{
    Open();
    static_cast<CComboBox*>(dialog->ParamPage().Editor().RowControl(0, ParamControlKind::WidthList))->SetCurSel(2);
    CDrawPropertyUspoint& anchors = dialog->PointPage().Editor();
    EXPECT_EQ(Text(anchors.Control(anchors.Rows()[1].price)), L"3210.0") << "the chart's one decimal";
    // The value has an exact binary form, so the search for its digits in the stored text does not
    // depend on rounding.
    anchors.Control(anchors.Rows()[1].price)->SetWindowText(L"3215.5");
    Press(IDOK);
    const Json::Value row = StoredRow();
    EXPECT_EQ(row[L"EntImpl"][L"ParamSet"][0u][L"Pen"][L"LineWidth"].asInt(), 5);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<EntityImplBase>(drawing->GetImpl())->GetAnchors()[1].user.Price, 3215.5);
    EXPECT_NE(JsonValueToString(row[L"EntImpl"][L"anchorList"]).find(L"3215.5"), std::wstring::npos);
    // Two changes on two pages still make one repaint.
    EXPECT_EQ(view->repaints, 1);
}

TEST_F(PropertyDialog, TheTwoPagesShowOneAtATimeInOneRectangleEachEditorOverItsPlaceholder)
{
    Open();
    DlgTabParam& params = dialog->ParamPage();
    DlgTabPoint& points = dialog->PointPage();
    EXPECT_EQ(dialog->Tabs().GetItemCount(), 2);
    const CRect page = dialog->PageRect();
    EXPECT_EQ(Placed(&params), page);
    EXPECT_EQ(Placed(&points), page);
    EXPECT_TRUE(params.IsWindowVisible());
    EXPECT_FALSE(points.IsWindowVisible());

    ChooseTab(1);
    EXPECT_EQ(dialog->Tabs().GetCurSel(), 1);
    EXPECT_FALSE(params.IsWindowVisible());
    EXPECT_TRUE(points.IsWindowVisible());
    ChooseTab(0);
    EXPECT_TRUE(params.IsWindowVisible());
    EXPECT_FALSE(points.IsWindowVisible());
    // The hidden page keeps its rectangle after the switch back, so showing it again needs no new
    // layout.
    EXPECT_EQ(Placed(&points), page);

    // A missing placeholder gives an empty rectangle, so the comparison fails without a null
    // pointer being used. EXPECT is needed here because ASSERT cannot be used in a function that
    // returns a value.
    const auto placeholder = [](CWnd& owner, int id) {
        CWnd* hidden = owner.GetDlgItem(id);
        EXPECT_TRUE(hidden && !(hidden->GetStyle() & WS_VISIBLE));
        return hidden ? Placed(hidden) : CRect();
    };
    EXPECT_EQ(Placed(&params.Editor()), placeholder(params, DlgTabParam::PlaceholderId));
    EXPECT_EQ(Placed(&points.Editor()), placeholder(points, DlgTabPoint::PlaceholderId));
    EXPECT_GT(Placed(&params.Editor()).top, Placed(&params.Heading(0)).top) << "below the headings";
    EXPECT_EQ(Text(&params.Heading(1)), L"粗细");
    EXPECT_EQ(Text(&points.Heading(1)), L"价格");
}

TEST_F(PropertyDialog, ThePagesAndTheParameterHeadingsFollowTheDpiAndTheAnchorHeadingsDoNot)
{
    struct Case {
        int dpi;
        int pageTop;
        int paramHeading;
    };
    // The sizes at 96 DPI are scaled by dpi / 96 and the fraction is dropped: at 120, 22 becomes
    // 27.5 and then 27, and 15 becomes 18.75 and then 18; at 144, 15 becomes 22.5 and then 22.
    for (const Case& c : { Case { 96, 22, 15 }, Case { 120, 27, 18 }, Case { 144, 33, 22 } }) {
        SCOPED_TRACE(c.dpi);
        UseDpi(c.dpi);
        Open();
        CRect client;
        dialog->Tabs().GetClientRect(&client);
        EXPECT_EQ(dialog->PageRect().top - client.top, c.pageTop);
        EXPECT_EQ(Placed(&dialog->ParamPage()).top, c.pageTop);
        EXPECT_EQ(Placed(&dialog->ParamPage()).left, 1);
        // The side margins, 1 on the left and 4 on the right, stay the same number of pixels at
        // all three settings, as does the first heading's left edge of 110.
        EXPECT_EQ(Placed(&dialog->ParamPage()).right, client.right - 4);
        EXPECT_EQ(Placed(&dialog->ParamPage().Heading(0)).Height(), c.paramHeading);
        EXPECT_EQ(Placed(&dialog->ParamPage().Heading(0)).left, 110);
        EXPECT_EQ(Placed(&dialog->PointPage().Heading(0)).Height(), 15);
    }
}

TEST_F(PropertyDialog, TheManagerOpensItForTheCurrentViewsDrawingAndNothingWithoutOne)
{
    // Runs modally: the dialog is driven from inside its loop.
    bool shown = false;
    // A window that runs `step` when WM_APP reaches it. The modal loop dispatches messages for the
    // thread's other windows too, which lets the test act while ShowPropertyDialog is still
    // blocking.
    class Driver : public CWnd {
    public:
        std::function<void()> step;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_APP && step) step();
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } driver;
    driver.CreateEx(0, AfxDefaultWndClass(), L"driver", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
    driver.step = [&] {
        auto* open = dynamic_cast<CDrawPropertyDlg*>(CWnd::FromHandlePermanent(hl::FindWindowByText(L"画线属性")));
        ASSERT_TRUE(open);
        shown = true;
        EXPECT_EQ(Text(open->GetDlgItem(CDrawPropertyDlg::NameId)), drawing->GetIdentity());
        open->GetDlgItem(CDrawPropertyDlg::NameId)->SetWindowText(L"改过");
        // Posted, not sent, so that this step returns to the modal loop before the dialog handles
        // OK and closes.
        open->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    // The message must be queued before the modal call, which does not return until the dialog has
    // closed.
    driver.PostMessage(WM_APP);
    manager->ShowPropertyDialog(drawing->GetIdentity());
    EXPECT_TRUE(shown);
    EXPECT_EQ(drawing->GetName(), L"改过");
    EXPECT_EQ(StoredRow()[L"Name"].asString(), L"改过");
    EXPECT_EQ(view->repaints, 1);

    shown = false;
    driver.step = [&] { shown = hl::FindWindowByText(L"画线属性") != HWND(); };
    // One queued message serves both calls: a dialog opened by either would run the step in its
    // loop and set `shown`. If neither opens, Pump delivers it and the step finds no window.
    driver.PostMessage(WM_APP);
    manager->ShowPropertyDialog(L"没有的画线");
    manager->SetCurrentChartView({});
    manager->ShowPropertyDialog(drawing->GetIdentity());
    Pump();
    EXPECT_FALSE(shown) << "no drawing of that identity, then no view";
    driver.DestroyWindow();
}

}  // namespace
