// The alarm and contract instructions with the dialogs' own slots: the editor each instruction
// opens, what it shows of what the instruction handed it, the one fired-alarm list, and what the
// contract pickers hand back.
#include "DispatchStage.h"

#include "platform/headless.h"
#include "support/base_data_service.h"
#include "tools/alarms/AlarmDialogs.h"
#include "tools/alarms/ConditionOrderRequests.h"
#include "tools/alarms/DlgAddAlertArbi.h"
#include "tools/alarms/DlgAlertList.h"
#include "tools/alarms/DlgAlertSet.h"
#include "tools/select/ContractDialogs.h"

namespace dispatchtest {

namespace {

using logintest::ModalStep;
namespace hl = platform::headless;

// The items the test puts in.
class Items : public quotetest::NullBaseQuoteDataSvc {
public:
    // Searched at each lookup, so items may be added at any time. The AlarmSlots constructor puts
    // the first one in.
    std::vector<Veko::BaseItemData> known;
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        // Hands out a fresh copy, so whatever a caller does to the item leaves the stored one
        // alone. The key is built from the market and the code only.
        for (const Veko::BaseItemData& item : known)
            if (Veko::STKPTR(item.MarketID, item.VKCode) == key) return std::make_shared<Veko::BaseItemData>(item);
        // An unknown key gives an empty pointer, not an empty item.
        return {};
    }
};

// Reads up to 255 characters. The zeroed buffer makes a window without text read as an empty
// string.
std::wstring TextOf(HWND window)
{
    wchar_t text[256] {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// What the editor showed when it opened, then closed with 取消.
struct Seen {
    // Stays empty if the script never met the dialog, so comparing it also proves that the editor
    // opened.
    std::wstring caption;
    bool upTicked { false };
    std::wstring up;
    std::wstring title;  // the spread editor's contract line
};

// Puts the real alarm dialogs and contract pickers over the recorders DispatchStage installed;
// slots that the two Fill calls and the constructor leave alone go on recording. Open and Press
// then drive the real windows by script while the instruction is running.
class AlarmSlots : public DispatchStage {
protected:
    AlarmSlots()
    {
        // The base constructor has already run, so this fetches the recording makers. It is a
        // copy, which SetToolsMakers puts in force further down.
        zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
        zrtools::FillAlarmDialogSlots(makers);
        zrtools::FillContractPickerSlots(makers);
        // Requests go to the cloud double, as the library sends them.
        makers.submitConditionOrder = [](const Json::Value& condition, const Veko::STKPTR& stock, const std::wstring& url,
                                         HWND owner, int mode) {
            // The argument order changes here: the slot gets the condition first, the sender wants
            // the stock first.
            zrtools::SendAddOrModifyConditionOrder(stock, condition, url, owner, mode);
        };
        zrtools::SetToolsMakers(makers);
        Veko::BaseItemData item;
        // The contract the tests in this file name as market 2000, rb2705. With these decimals the
        // editor is expected to show a price of 3520 as "3520.00".
        item.MarketID = 2000;
        item.VKCode = L"rb2705";
        item.BRCode = L"RB2705";
        item.Name = L"螺纹2705";
        item.PriceRate = 100;
        item.Deci = 2;
        items->known.push_back(item);
        // Done before a test body runs, so the instructions find the cloud logged in from the
        // start.
        cloud->SetLoggedIn(true);
    }

    // Runs the instruction while a script looks at the editor captioned `caption`, does `more`
    // on it and cancels it.
    Seen Open(const std::wstring& name, const Params& params, const std::wstring& caption,
              std::function<void(HWND)> more = {})
    {
        Seen seen;
        // The script must be set up before Execute, which does not return while the editor is
        // open. The caption picks the window, so an instruction that opens another editor leaves
        // the result empty.
        const int spy = logintest::PlayModalScript(
            [caption](HWND window) { return TextOf(window) == caption; },
            { [&] {
                 const HWND editor = hl::FindWindowByText(caption.c_str());
                 seen.caption = TextOf(editor);
                 // The same reads serve both kinds of editor: a control the open one lacks reads
                 // as not ticked or as empty text.
                 seen.upTicked = ::IsDlgButtonChecked(editor, 20009) == BST_CHECKED;
                 seen.up = TextOf(::GetDlgItem(editor, 20017));
                 seen.title = TextOf(::GetDlgItem(editor, zrtools::CDlgAddAlertArbi::TitleId));
                 // Runs while the editor is still open, ahead of the cancel. The cancel is posted
                 // and not sent, so this step is finished before the editor handles it.
                 if (more) more(editor);
                 ::PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
                 return true;
             } },
            std::chrono::seconds(30));
        Execute(name, params);
        // The script holds references to locals of this function, so it has to be removed before
        // they go out of scope.
        hl::RemoveMessageSpy(spy);
        return seen;
    }

public:
    // Public because Press is a free function and cannot reach the protected Execute.
    Json::Value Run(const std::wstring& name) { return Execute(name); }

protected:
    // Built after the base stage and before this constructor's body, which already fills it.
    Handle<Items> items { Add<Items>() };
};

// Direction 1 with price 3520 has to arrive as a ticked upper limit reading "3520.00", with no
// alarm order held beforehand.
TEST_F(AlarmSlots, AddAlertOpensTheEditorWithTheLimitOfItsDirection)
{
    const Seen seen = Open(L"AddAlert", { { L"Data", LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}, "LimitDirection": 1, "Price": 3520})" } },
                           L"添加预警条件");
    EXPECT_EQ(seen.caption, L"添加预警条件");
    EXPECT_TRUE(seen.upTicked);
    EXPECT_EQ(seen.up, L"3520.00");
}

// The instruction is the one of the test above; only the contract's entry in the virtual list
// sends it to the other editor.
TEST_F(AlarmSlots, AVirtualContractGetsTheSpreadEditor)
{
    virtuals->virtuals.push_back(Veko::STKPTR(2000, L"rb2705"));
    const Seen seen = Open(L"AddAlert", { { L"Data", LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}})" } }, L"修改预警条件");
    // The line is the item's name with the contract code in brackets. The code is the lower-case
    // rb2705, not the item's BRCode RB2705.
    EXPECT_EQ(seen.title, L"螺纹2705(rb2705)");
}

// Order 41 is held with an upper limit of 3600 and its line is dragged to 3650. The editor has to
// open with the new price, and confirming it has to send a single request that names order 41.
TEST_F(AlarmSlots, DraggingAnAlarmLineChangesThatOrderNeverAddsOne)
{
    HoldOrders({ { 41, LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}, "ConditionChoiced": 1, "ConditionList": [{"PriceUpLimit": {"Enabled": true, "Value": 3600}}]})" } });
    // Whatever was sent up to here must not count towards the single request expected below.
    cloud->ClearRequests();
    std::vector<Veko::Interface::CloudRequest> sent;
    const Seen seen = Open(L"DragAndModifyAlarmOrder", { { L"Data", LR"({"ConditionID": 41, "LimitDirection": 1, "Price": 3650})" } },
                           L"修改预警条件", [&](HWND editor) {
                               ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                               // SendMessageW returns once the OK click has been handled, so the
                               // request is already there. The copy is taken before Open's own
                               // cancel arrives.
                               sent = cloud->Requests();
                           });
    EXPECT_EQ(seen.up, L"3650.00");
    // Has to stop the test on failure, because the lines below read sent[0].
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].msgId, 28);
    EXPECT_NE(sent[0].url.find("//41"), std::string::npos) << sent[0].url;
}

TEST_F(AlarmSlots, TheFiredAlarmListIsOneWindow)
{
    Execute(L"ShowAlertList");
    Execute(L"ShowAlertList");
    int lists = 0;
    // The desktop's children are the top-level windows, hidden ones included, so a second list
    // that was made but not shown would be counted too. That is why visibility is checked
    // separately.
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (TextOf(w) == L"预警列表") ++lists;
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(::IsWindowVisible(hl::FindWindowByText(L"预警列表")));
}

// The windows captioned `caption` on the screen.
std::vector<HWND> WindowsTitled(const std::wstring& caption)
{
    // Hidden windows count as well, so an empty result means there is no such window at all, not
    // merely none in sight.
    std::vector<HWND> found;
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (TextOf(w) == caption) found.push_back(w);
    return found;
}

// The first half refuses to switch the alarms on and expects no settings window. The second half
// shows the settings twice with one and then two orders held, and expects a single window whose
// list has followed.
TEST_F(AlarmSlots, TheAlarmSettingsAreOneWindowRefreshedAtEachShowing)
{
    // The fired-alarm list's 设置 with alarms off and 否: nothing shows.
    Execute(L"ShowAlertList");
    // Has to be off before the click, since the question comes up only while alarms are disabled.
    alarmMgr->SetAlarmSwitch(false);
    platform::ScriptDialogAnswers({ { IDNO } });
    ::SendMessageW(hl::FindWindowByText(L"预警列表"), WM_COMMAND, MAKEWPARAM(zrtools::CDlgAlertList::SettingsId, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    // Proves that the question was really asked; without this, the missing window below could have
    // another cause.
    EXPECT_EQ(Boxes(), std::vector<std::wstring> { L"确认: 预警功能已禁用，是否启用？" });
    EXPECT_TRUE(WindowsTitled(L"预警设置").empty());
    alarmMgr->SetAlarmSwitch(true);

    const std::wstring rebar = LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}, "ConditionChoiced": 1, "ConditionList": [{"PriceUpLimit": {"Enabled": true, "Value": 3600}}]})";
    HoldOrders({ { 41, rebar } });
    Execute(L"ShowAlertSet");
    // Finds the window afresh at each call. With no window the message goes to a null handle and
    // the count is 0, so a missing window fails the comparison and does not crash.
    const auto rows = [] {
        const auto shown = WindowsTitled(L"预警设置");
        const HWND list = shown.empty() ? HWND() : ::GetDlgItem(shown[0], zrtools::CDlgAlertSet::ListId);
        return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    };
    EXPECT_EQ(rows(), 1);
    // Order 41 is passed again together with 42, and two rows are expected, not three.
    HoldOrders({ { 41, rebar }, { 42, rebar } });
    Execute(L"ShowAlertSet");
    ASSERT_EQ(WindowsTitled(L"预警设置").size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(WindowsTitled(L"预警设置")[0]));
    EXPECT_EQ(rows(), 2) << "refreshed at the showing";
}

// Runs the instruction while a script presses `button` on the dialog captioned `caption`.
Json::Value Press(AlarmSlots& stage, const std::wstring& name, const std::wstring& caption, int button)
{
    // The button is posted from inside the dialog's own message loop, so the script has to be in
    // place before Run, which returns only after the dialog has closed.
    const int spy = logintest::PlayModalScript([caption](HWND window) { return TextOf(window) == caption; },
                                               { [caption, button] {
                                                   const HWND dialog = hl::FindWindowByText(caption.c_str());
                                                   ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                                                   return true;
                                               } },
                                               std::chrono::seconds(30));
    const Json::Value result = stage.Run(name);
    hl::RemoveMessageSpy(spy);
    // What the instruction answered after the dialog closed; null is how the overlay pick reports
    // a cancel.
    return result;
}

// OK without a choice still runs ChangeStock, with a key of -1, an empty code and two more -1
// values. Cancelling must not run it.
TEST_F(AlarmSlots, SelectContractConfirmedWithoutAChoiceChangesToTheEmptyKey)
{
    Press(*this, L"SelectContract", L"选择品种", IDOK);
    const auto changed = instructions->Named(L"ChangeStock");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].params.at(L"Stock"), Veko::STKPTR(-1, L"", -1, -1).ToText());
    // Cancelled: nothing.
    Press(*this, L"SelectContract", L"选择品种", zrtools::CDlgSelect::CancelId);
    // Still the one call from the OK above; the cancelled round has added none.
    EXPECT_EQ(instructions->Named(L"ChangeStock").size(), 1u);
}

TEST_F(AlarmSlots, TheOverlayPickAnswersItsModeAndItsContracts)
{
    // The stored 0 has to come back as the boolean false in RelativeCord.
    options->SetQuoteOption(zrtools::RelativeOverlayKey, 0);
    const Json::Value answer = Press(*this, L"AddOvlpStk", L"选择商品", IDOK);
    EXPECT_EQ(answer[L"RelativeCord"], Json::Value(false));
    // Checked apart from the size, because a null value also has size 0.
    EXPECT_TRUE(answer[L"SelStks"].isArray());
    EXPECT_EQ(answer[L"SelStks"].size(), 0u);
    // Cancelling gives null, which a caller can tell from an OK with an empty contract list.
    EXPECT_TRUE(Press(*this, L"AddOvlpStk", L"选择商品", IDCANCEL).isNull());
}

}  // namespace

}  // namespace dispatchtest
