// The strategy manager window over instances of test strategies: its rows, filters, ticks,
// buttons, their actions and its picture.
#include "StrategyWindowKit.h"

#include "golden_sample.h"
#include "manage/strategywin/StrategyDialogTemplates.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/StgyParamSetI.h"

#include <chrono>
#include <thread>

namespace strategytest {

namespace {

using Veko::Strategy::DlgStrategyMgr;
using Veko::Strategy::StrategyInst;
namespace Ids = Veko::Strategy::MgrIds;

class StrategyManagerWindow : public testing::Test {
protected:
    // The window is made before anything a case does, so that it hears every notice counted
    // after it; only what a case makes is listed: the built-in instance goes first.
    StrategyManagerWindow()
    {
        // The centre's workers deliver in no fixed order: every notice of the built-in instance
        // is counted before the window exists, or the window waits in every case for one it
        // was never sent.
        if (const auto builtin = manager->FindInstanceByStrategyName(L"B")) {
            const std::wstring id = builtin->Id();
            const bool running = builtin->GetState() == StrategyInst::Running;
            manager->RemoveInstance(id);
            notices.For(id, running ? 3 : 2);
        }
        m_heardBefore = InstanceNotices();
        manager->ShowManagerWindow();
        hl::PumpUntilIdle();
    }

    DlgStrategyMgr& Open()
    {
        manager->ShowManagerWindow();
        hl::PumpUntilIdle();
        return *manager->ManagerWindow();
    }
    // The four instance notices delivered so far.
    std::size_t InstanceNotices()
    {
        std::size_t count = 0;
        for (const auto& message : notices.All()) count += message.id >= 58007168 && message.id <= 58007171 ? 1 : 0;
        return count;
    }
    std::shared_ptr<StrategyInst> Make(const wchar_t* name, bool running = false)
    {
        const auto instance = manager->FindInstance(manager->CreateInstance(name, Json::Value()));
        if (running) instance->Start(Json::Value());
        return instance;
    }
    CVekoGrid& Grid() { return manager->ManagerWindow()->Grid(); }
    void ClickCell(int row, int col)
    {
        RECT cell {}, visible {};
        ASSERT_TRUE(Grid().GetCellRect(row, col, cell, visible)) << row << "," << col;
        ClickNear(visible);
    }
    void ClickHeaderBox()
    {
        RECT header {};
        ASSERT_TRUE(Grid().GetHeaderItemCellRect(0, header));
        ClickNear(header);
    }
    // Clicks a little off the middle, to one side and then the other, so that two clicks in a
    // row on one cell never make a double click.
    void ClickNear(const RECT& area)
    {
        m_side = -m_side;
        ClickAt(Grid().m_hWnd, (area.left + area.right) / 2 + 6 * m_side, (area.top + area.bottom) / 2);
    }
    void Press(int id)
    {
        ::SendMessageW(manager->ManagerWindow()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       static_cast<LPARAM>(::GetDlgItem(manager->ManagerWindow()->m_hWnd, id).value));
        hl::PumpUntilIdle();
    }
    std::vector<int> Ticks()
    {
        std::vector<int> ticks;
        for (int r = 0; r < Grid().GetRowCount(); ++r) ticks.push_back(Grid().GetCellCheck(r, 0) & 1);
        return ticks;
    }
    // 启动, 停止, 修改参数, 查看说明, 删除策略, 载入更多策略: enabled or not.
    std::string Buttons()
    {
        std::string states;
        for (const int id : { Ids::Start, Ids::Stop, Ids::EditParams, Ids::Explain, Ids::Delete, Ids::LoadMore })
            states += ::IsWindowEnabled(::GetDlgItem(manager->ManagerWindow()->m_hWnd, id)) ? '1' : '0';
        return states;
    }
    // Waits until the window heard every instance notice posted so far and ran the refreshes
    // they posted to it.
    void Settle()
    {
        const std::size_t posted = InstanceNotices() - m_heardBefore;
        DlgStrategyMgr* const window = manager->ManagerWindow();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (window && static_cast<std::size_t>(window->NoticesHeard()) < posted && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        hl::PumpUntilIdle();
    }

    MainWindow main;
    NoticeLog notices;
    WindowInstallation installation;
    std::shared_ptr<StrategyManager> manager = installation.manager;

private:
    std::size_t m_heardBefore { 0 };
    int m_side { 1 };
};

TEST_F(StrategyManagerWindow, WithoutInstancesShowsTheHeaderAlone)
{
    DlgStrategyMgr& window = Open();
    Settle();
    EXPECT_EQ(Grid().GetRowCount(), 0);
    EXPECT_EQ(Grid().GetColCount(), 6);
    EXPECT_EQ(Buttons(), "111101");
    wchar_t title[64] {};
    ::GetWindowTextW(window.m_hWnd, title, 63);
    EXPECT_EQ(std::wstring(title), L"\t策略管理平台");
    EXPECT_TRUE(::IsDlgButtonChecked(window.m_hWnd, Ids::All));
    Make(L"X");
    Settle();
    Press(Ids::Alarm);
    EXPECT_EQ(window.Filter(), 2);
    EXPECT_EQ(Grid().GetRowCount(), 0) << "a filter without a match";
    EXPECT_EQ(Buttons(), "111101");
}

TEST_F(StrategyManagerWindow, EachNoticeBringsARefreshPostedToItself)
{
    DlgStrategyMgr& window = Open();
    Settle();
    const int before = window.RefreshCount();
    const auto x = Make(L"X");
    x->Start(Json::Value());
    x->Stop(Json::Value());
    manager->RemoveInstance(x->Id());
    notices.Count(58007171, 1);
    hl::PumpUntilIdle();
    EXPECT_EQ(window.RefreshCount(), before + 4);
    EXPECT_EQ(Grid().GetRowCount(), 0);
}

TEST_F(StrategyManagerWindow, RowsShowNameInstrumentPeriodStateAndType)
{
    const auto running = Make(L"X", true);
    const auto chart = Make(L"G");
    Open();
    Settle();
    ASSERT_EQ(Grid().GetRowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const auto& row = manager->ManagerWindow()->Rows()[static_cast<std::size_t>(r)];
        const bool isChart = row.stgyId == chart->Id();
        EXPECT_EQ(std::wstring(Grid().GetCellText(r, 1)), isChart ? L"G" : L"X");
        EXPECT_EQ(std::wstring(Grid().GetCellText(r, 4)), isChart ? L"已停止" : L"运行中");
        EXPECT_EQ(std::wstring(Grid().GetCellText(r, 5)), isChart ? L"界面策略" : L"后台策略");
    }
    EXPECT_EQ(Grid().GetCol(1)->dwDataFormat, 0x8025u);
    EXPECT_EQ(Grid().GetCol(0)->nWidth, 26);
    EXPECT_EQ(Grid().GetItemHeight(), 30);
}

TEST_F(StrategyManagerWindow, TheHeaderBoxTicksEveryRowAndANameTicksItsRowAlone)
{
    for (int i = 0; i < 4; ++i) Make(L"X");
    Open();
    Settle();
    ASSERT_EQ(Grid().GetRowCount(), 4);
    ClickHeaderBox();
    EXPECT_EQ(Ticks(), (std::vector<int> { 1, 1, 1, 1 }));
    EXPECT_EQ(Grid().GetAllCheckState(0) & 1, 1);
    ClickCell(1, 0);
    EXPECT_EQ(Ticks(), (std::vector<int> { 1, 0, 1, 1 }));
    EXPECT_EQ(Grid().GetAllCheckState(0) & 1, 0) << "one row unticked clears the header box";
    ClickCell(2, 1);
    EXPECT_EQ(Ticks(), (std::vector<int> { 0, 0, 1, 0 }));
}

TEST_F(StrategyManagerWindow, ButtonsFollowTheFilterTheTicksAndTheFirstTickedRow)
{
    struct Case {
        const char* what;
        int filterButton;
        std::vector<std::pair<const wchar_t*, bool>> instances;  // strategy, running
        std::vector<int> ticked;
        const char* buttons;
    };
    const std::vector<Case> cases {
        { "all, none", Ids::All, { { L"X", false } }, {}, "111101" },
        { "all, one stopped", Ids::All, { { L"X", false } }, { 0 }, "101111" },
        { "all, one running", Ids::All, { { L"X", true } }, { 0 }, "011101" },
        { "all, one chart", Ids::All, { { L"G", false } }, { 0 }, "101101" },
        { "all, two", Ids::All, { { L"X", false }, { L"X", true } }, { 0, 1 }, "111001" },
        { "chart, none", Ids::Chart, { { L"G", false } }, {}, "111100" },
        { "chart, one running", Ids::Chart, { { L"G", true } }, { 0 }, "011100" },
        { "chart, two", Ids::Chart, { { L"G", false }, { L"G", false } }, { 0, 1 }, "110000" },
        { "background, one running", Ids::Background, { { L"X", true } }, { 0 }, "011101" },
        { "background, two", Ids::Background, { { L"X", false }, { L"X", true } }, { 0, 1 }, "110011" },
        { "all, a lone built-in one", Ids::All, { { L"B", true } }, { 0 }, "001101" },
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = manager->InstanceCount(); i-- > 0;) manager->RemoveInstance(manager->InstanceAt(i)->Id());
        for (const auto& [strategy, running] : c.instances) Make(strategy, running);
        Press(c.filterButton);
        Settle();
        ASSERT_EQ(Grid().GetRowCount(), static_cast<int>(c.instances.size()));
        for (const int row : c.ticked) ClickCell(row, 0);
        EXPECT_EQ(Buttons(), c.buttons);
    }
}

TEST_F(StrategyManagerWindow, EditingTheParametersOfARunningInstanceIsRefused)
{
    Make(L"X", true);
    Open();
    Settle();
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    Press(Ids::EditParams);
    ClickCell(0, 0);
    Press(Ids::EditParams);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"请选择策略！");
    EXPECT_EQ(boxes[1].text, L"请勿选择运行中策略！");
}

TEST_F(StrategyManagerWindow, EditingTheParametersOfAStoppedInstanceOpensItsDialog)
{
    const auto instance = Make(L"X");
    Json::Value item(Json::objectValue);
    item[L"Id"] = L"n";
    item[L"Caption"] = L"周期数";
    item[L"Value"] = 5;
    instance->GetStgyParamSet()->AddParam(item);
    Open();
    Settle();
    ClickCell(0, 0);
    std::wstring shown;
    {
        ModalPlayer player({ [&](HWND dialog) {
            shown = WindowTextOf(::GetDlgItem(dialog, 2602));
            ::SetDlgItemTextW(dialog, 2602, L"8");
            PostCommand(dialog, IDOK);
        } });
        Press(Ids::EditParams);
        EXPECT_TRUE(player.Done());
    }
    EXPECT_EQ(shown, L"5.000");
    EXPECT_DOUBLE_EQ(instance->GetStgyParamSet()->GetParam(L"n")[L"Value"].asDouble(), 8.0);
}

TEST_F(StrategyManagerWindow, TheExplanationShowsTheTickedStrategysDescription)
{
    Make(L"X");
    Make(L"X");
    Open();
    Settle();
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    Press(Ids::Explain);
    ClickHeaderBox();
    Press(Ids::Explain);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"请选择策略！");
    EXPECT_EQ(boxes[1].text, L"请勿选择多个策略！");
    ClickHeaderBox();
    ClickCell(1, 0);
    std::wstring title, shown;
    {
        ModalPlayer player({ [&](HWND dialog) {
            title = WindowTextOf(dialog);
            shown = WindowTextOf(::GetDlgItem(dialog, Veko::Strategy::LoadIds::ExplainText));
            PostCommand(dialog, IDOK);
        } });
        Press(Ids::Explain);
        EXPECT_TRUE(player.Done());
    }
    EXPECT_EQ(title, L"策略说明");
    EXPECT_EQ(shown, L"abc");
}

TEST_F(StrategyManagerWindow, StartStopAndDeleteActOnTheTickedRows)
{
    const auto first = Make(L"X");
    const auto second = Make(L"X");
    const auto running = Make(L"X", true);
    Open();
    Settle();
    ClickHeaderBox();
    Press(Ids::Start);
    EXPECT_EQ(first->GetState(), StrategyInst::Running);
    EXPECT_EQ(second->GetState(), StrategyInst::Running);
    // The starts' notices rebuild the rows without ticks: a refresh they post after the next
    // click would clear what it ticked.
    Settle();
    ClickHeaderBox();
    Press(Ids::Stop);
    Settle();
    EXPECT_EQ(first->GetState(), StrategyInst::Stopped);
    running->Start(Json::Value());
    Settle();
    ClickHeaderBox();
    Press(Ids::Delete);
    Settle();
    EXPECT_EQ(manager->InstanceCount(), 1u) << "the running one stays";
    EXPECT_TRUE(manager->FindInstance(running->Id()));
    ASSERT_EQ(Grid().GetRowCount(), 1);
    EXPECT_EQ(manager->ManagerWindow()->Rows().front().stgyId, running->Id());
}

TEST_F(StrategyManagerWindow, LooksAsItShould)
{
    Make(L"X", true);
    Make(L"X");
    Make(L"G");
    DlgStrategyMgr& window = Open();
    Settle();
    hl::MouseMove(0, 0);
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(window.m_hWnd);
    const std::string golden = std::string(STRATEGY_WINDOWS_GOLDEN_DIR) + "/manager_window.png";
    if (std::getenv("STRATEGY_WRITE_GOLDEN")) hl::CaptureWindowToPng(window.m_hWnd, golden);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

TEST_F(StrategyManagerWindow, CopesWithVanishedInstancesAndBursts)
{
    const auto gone = Make(L"X");
    Open();
    Settle();
    ClickCell(0, 0);
    manager->RemoveInstance(gone->Id());
    Press(Ids::Start);  // before the notice's refresh: the row's instance is not found
    Press(Ids::Stop);
    Settle();
    EXPECT_EQ(Grid().GetRowCount(), 0);

    DlgStrategyMgr& window = *manager->ManagerWindow();
    const int before = window.RefreshCount();
    for (int i = 0; i < 10000; ++i) PostJsonMsg(58007170, Json::Value());
    Settle();
    EXPECT_EQ(window.RefreshCount(), before + 10000) << "one refresh for each, on the window's thread";

    // A name of 10,000 characters: the grid keeps what it can show, with its end ellipsised.
    const auto named = Make(L"X");
    Veko::Strategy::StrategyInfo info = named->GetStgyInfo();
    info.InstName = std::wstring(10000, L'名');
    named->SetStgyInfo(info);
    Press(Ids::All);
    ASSERT_EQ(Grid().GetRowCount(), 1);
    EXPECT_EQ(std::wstring(Grid().GetCellText(0, 1)), std::wstring(CVekoGrid::TextLimit, L'名'));
    EXPECT_EQ(window.Rows().front().name.size(), 10000u);
}

TEST_F(StrategyManagerWindow, ListsThousandsOfInstances)
{
    for (int i = 0; i < 2000; ++i) Make(L"X");
    Open();
    Settle();
    EXPECT_EQ(Grid().GetRowCount(), 2000);
    EXPECT_EQ(std::wstring(Grid().GetCellText(1999, 1)).substr(0, 2), L"X_");
}

TEST(StrategyManagerWindowSkin, WithoutTheStripThereIsNoCloseButtonAndEscAndEnterStillHide)
{
    MainWindow main;
    WindowInstallation installation(false);
    installation.manager->ShowManagerWindow();
    hl::PumpUntilIdle();
    DlgStrategyMgr& window = *installation.manager->ManagerWindow();
    EXPECT_FALSE(::GetDlgItem(window.m_hWnd, Veko::Strategy::StrategyCloseButtonId));
    ::SendMessageW(window.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
    installation.manager->ShowManagerWindow();
    EXPECT_TRUE(::IsWindowVisible(window.m_hWnd));
    ::SendMessageW(window.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
}

TEST_F(StrategyManagerWindow, TheCloseButtonHidesTheWindow)
{
    DlgStrategyMgr& window = Open();
    const HWND close = ::GetDlgItem(window.m_hWnd, Veko::Strategy::StrategyCloseButtonId);
    ASSERT_TRUE(close);
    RECT rect {};
    ::GetWindowRect(close, &rect);
    POINT corner { rect.left, rect.top };
    ::ScreenToClient(window.m_hWnd, &corner);
    RECT client {};
    ::GetClientRect(window.m_hWnd, &client);
    EXPECT_EQ(corner.x, client.right - 21);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(rect.right - rect.left, 20);
    ClickAt(close, 10, 10);
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(window.m_hWnd));
}

}  // namespace

}  // namespace strategytest
