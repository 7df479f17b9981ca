// The per-row pressed, toggled and hot words of the list item controls, in both generations,
// and the repaints they ask of their list.
#include "controls/ListItemEx.h"
#include "lists_fixture.h"

namespace {

using liststest::CountOf;
namespace hl = liststest::hl;

// One driver over either generation: both keep the same words and answers.
struct Driver {
    virtual ~Driver() = default;
    virtual int Move(int row) = 0;
    virtual int Down(int row) = 0;
    virtual int Up(int row) = 0;
    virtual int Leave(int row) = 0;
    virtual int State(int row) = 0;
};

template <class Item>
struct ItemDriver : Driver {
    explicit ItemDriver(CListCtrl* list) : item(new Item(list)) {}
    ~ItemDriver() override { item->Release(); }
    int Move(int row) override { return item->OnMouseMove(row, 1, CPoint(5, 5)); }
    int Down(int row) override { return item->OnLButtonDown(row, 1, CPoint(5, 5)); }
    int Up(int row) override { return item->OnLButtonUp(row, 1, CPoint(5, 5)); }
    int Leave(int row) override { return item->OnMouseLeave(row, 1, CPoint(5, 5)); }
    int State(int row) override { return item->GetState(row, 1); }
    Item* item;
};

class ListItemStates : public liststest::Host, public testing::WithParamInterface<int> {
protected:
    ListItemStates()
    {
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 300, 200 }, &host, 7);
        list.InsertColumn(0, L"A", LVCFMT_LEFT, 100);
        list.InsertColumn(1, L"B", LVCFMT_LEFT, 100);
        for (int i = 0; i < 160; ++i) list.InsertItem(i, L"row");
        hl::PumpUntilIdle();
        if (GetParam() == 1) driver = std::make_unique<ItemDriver<CListItemCtrl>>(&list);
        else driver = std::make_unique<ItemDriver<CListItemCtrl2>>(&list);
    }
    int Redraws() const { return CountOf(recorder, list.m_hWnd, LVM_REDRAWITEMS); }

    CListCtrl list;
    std::unique_ptr<Driver> driver;
    hl::MessageRecorder recorder;
};

TEST_P(ListItemStates, PressAndReleaseTogglesAndASecondClickClearsAgain)
{
    EXPECT_EQ(driver->State(3), 0);
    EXPECT_EQ(driver->Down(3), 1);
    EXPECT_EQ(driver->State(3), 0x1);
    EXPECT_EQ(driver->Up(3), 1);
    EXPECT_EQ(driver->State(3), 0x4);
    driver->Down(3);
    driver->Up(3);
    EXPECT_EQ(driver->State(3), 0);
    EXPECT_EQ(Redraws(), 4) << "each press and release repaints the row";
}

TEST_P(ListItemStates, HoverAddsTheHotBitAndRepaintsOncePerCell)
{
    EXPECT_EQ(driver->Move(3), 1);
    EXPECT_EQ(driver->Move(3), 1);
    EXPECT_EQ(driver->Move(3), 1);
    EXPECT_EQ(Redraws(), 1);
    driver->Down(3);
    EXPECT_EQ(driver->State(3), 0x9);
    driver->Up(3);
    EXPECT_EQ(driver->State(3), 0xC);
    EXPECT_EQ(driver->Leave(3), 0);
    EXPECT_EQ(driver->State(3), 0x4) << "leaving keeps the toggle";
}

TEST_P(ListItemStates, LeavingWithTheButtonHeldClearsPressedAndHot)
{
    driver->Move(5);
    driver->Down(5);
    ASSERT_EQ(driver->State(5), 0x9);
    recorder.Clear();
    driver->Leave(5);
    EXPECT_EQ(driver->State(5), 0);
    EXPECT_EQ(Redraws(), 1);
    driver->Leave(5);
    EXPECT_EQ(Redraws(), 1) << "an unchanged word repaints nothing";
}

TEST_P(ListItemStates, RowsBeyondTheTableAreIgnored)
{
    for (int row : { 100, 150, -1 }) {
        EXPECT_EQ(driver->Down(row), 1);
        EXPECT_EQ(driver->Move(row), 1);
        EXPECT_EQ(driver->Up(row), 1);
        EXPECT_EQ(driver->Leave(row), 0);
        EXPECT_EQ(driver->State(row), 0);
    }
    EXPECT_EQ(driver->State(99), 0);
    driver->Down(99);
    EXPECT_EQ(driver->State(99), 0x1) << "row 99 is the table's last";
    EXPECT_EQ(Redraws(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ListItemStates, testing::Values(1, 2));

TEST(ListItemWithoutList, AnswersButKeepsNoState)
{
    CListItemCtrl* item = new CListItemCtrl(nullptr);
    EXPECT_EQ(item->OnLButtonDown(3, 0, CPoint()), 1);
    EXPECT_EQ(item->OnMouseLeave(3, 0, CPoint()), 0);
    EXPECT_EQ(item->GetState(3, 0), 0);
    item->Release();
    CListItemEx* plain = new CListItemEx(nullptr);
    EXPECT_EQ(plain->OnLButtonDown(3, 0, CPoint()), 0);
    CString text(L"kept");
    EXPECT_EQ(plain->GetText(3, 0, text), 0);
    EXPECT_EQ(text, CString(L"kept"));
    plain->Release();
}

}  // namespace
