// The alarm settings window over the alarm service of this library, fed by the test as the
// cloud's list answers feed it, and the shared cloud-service double: the rows and their icons,
// what delete and clear ask and send, the clearing's answer, the chart buttons, the editors it
// opens and the sound of a fired alarm.
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../../login/tests/support/ModalScript.h"
#include "AlarmStage.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/alarms/DlgAlertSet.h"

namespace alarmtest {

namespace {

namespace hl = platform::headless;
using zrtools::CDlgAlertSet;

// A held alarm: number (-1: none), status, creation time, contract, chosen set.
struct Held {
    int id;
    const wchar_t* status;
    // Milliseconds since 1970. The window sorts its rows by this time.
    long long created;
    const wchar_t* code { L"rb2705" };
    // Counts from 1. Hold writes a single condition set, so 1 picks it, while 0 and 2 pick nothing
    // and the alarm gets no row.
    int chosen { 1 };
};

class AlertSet : public AlarmStage {
protected:
    // The sound and virtual-contract doubles are registered before the window is created, so they
    // are in place by the time it needs them. Old scripted answers are cleared and unattended mode
    // is turned off, so a message box takes the answer that the test scripts for it.
    AlertSet()
    {
        cloud->SetLoggedIn(true);
        platform::ClearDialogAnswers();
        hl::SetUnattended(false);
        Sounds()->played.clear();
        registry->CountingAPIMgr::RegisterAPI(Sounds());
        registry->CountingAPIMgr::RegisterAPI(virtuals);
        EXPECT_TRUE(window.CreateIndirect(&CDlgAlertSet::Template(), nullptr));
        hl::PumpUntilIdle();
    }
    // The window is destroyed here if a test has left it alive. Clearing the answers keeps an
    // unused one from answering a box in the next test.
    ~AlertSet() override
    {
        if (window.GetSafeHwnd()) window.DestroyWindow();
        platform::ClearDialogAnswers();
    }

    // Feeds the alarms to the service as one list reply and refreshes the window directly, so
    // tests need not wait for the notice of changed orders. The service merges by number, so a
    // second call adds to the alarms of the first.
    void Hold(std::initializer_list<Held> alarms)
    {
        Json::Value answer = ListAnswer(1, 0);
        for (const Held& held : alarms) {
            Json::Value value = PriceAlarm(L"PriceUpLimit", 3520);
            // The limit has a value but is not enabled, so its column must stay empty; showing
            // 3000 there would be wrong.
            value[L"ConditionList"][0u][L"PriceDownLimit"][L"Enabled"] = false;
            value[L"ConditionList"][0u][L"PriceDownLimit"][L"Value"] = 3000;
            value[L"ConditionList"][0u][L"VolumeUpLimit"][L"Enabled"] = true;
            // The fraction is there to check the display: the column shows 1500.
            value[L"ConditionList"][0u][L"VolumeUpLimit"][L"Value"] = 1500.4;
            value[L"ConditionChoiced"] = held.chosen;
            // Codes that begin with "cu" go to market 3000 and the rest to 2000, matching the
            // contract used for the virtual-contract row.
            value[L"Stock"][L"MarketID"] = std::wstring(held.code).starts_with(L"cu") ? 3000 : 2000;
            value[L"Stock"][L"VKCode"] = held.code;
            // The alarm goes into the entry as text, the form in which the service receives a
            // condition value and parses it.
            Json::Value entry = Entry(held.id, held.status, value.toFastString());
            // A record without an id is held with ConditionID -1, which is how a test gets an
            // alarm that cannot be deleted at the cloud.
            if (held.id < 0) entry.removeMember(L"id");
            entry[L"createTime"] = Json::Int64(held.created);
            answer[L"result"][L"list"].append(entry);
        }
        alarmSvc->OnQueryReply(answer);
        window.Refresh();
    }
    std::vector<std::wstring> Column(int column)
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < window.List().GetItemCount(); ++row)
            texts.push_back(window.List().GetItemText(row, column).GetString());
        return texts;
    }
    std::vector<int> Icons()
    {
        std::vector<int> icons;
        for (int row = 0; row < window.List().GetItemCount(); ++row) {
            // The mask asks for the image index alone; without it the control would not fill
            // iImage.
            LVITEMW item {};
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            window.List().GetItem(&item);
            icons.push_back(item.iImage);
        }
        return icons;
    }
    // The command is sent, not posted, so its handler, including a box it shows, has finished on
    // return. Pumping then runs whatever the handler posted.
    void Click(int id)
    {
        ::SendMessageW(window.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    void Select(int row)
    {
        // Item -1 means all rows in a list view. Clearing the selection first leaves exactly the
        // given row selected.
        window.List().SetItemState(-1, 0, LVIS_SELECTED);
        window.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        hl::PumpUntilIdle();
    }
    // The cloud's answer to the clearing, as the cloud service hands it to the window.
    void AnswerClearing(Json::Value* answer)
    {
        ::SendMessageW(window.GetSafeHwnd(), CDlgAlertSet::CloudAnswerMsg, zrtools::DeleteAllConditionOrdersRequest,
                       reinterpret_cast<LPARAM>(answer));
    }
    // The object is made with new because its pointer crosses as a message parameter. After the
    // send the test neither deletes nor reads it. MsgContent is text holding JSON, not a nested
    // object.
    static Json::Value* Heap(const std::wstring& content)
    {
        auto* answer = new Json::Value(Json::objectValue);
        (*answer)[L"MsgContent"] = content;
        return answer;
    }
    // Gives each box shown since the last call as "caption:text" and then clears the record
    // together with any unused scripted answers. Script answers after this call, not before it.
    // Some tests call it just to discard a box.
    static std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.caption + L":" + box.text);
        platform::ClearDialogAnswers();
        return texts;
    }

    // Declared before the window and therefore destroyed after it, so the double outlives the
    // window that may use it.
    Handle<VirtualContracts> virtuals { new VirtualContracts };
    CDlgAlertSet window;
};

constexpr long long At = 1700000000000LL;

std::wstring WindowText(HWND window)
{
    wchar_t text[512] {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

TEST_F(AlertSet, RowsComeOldestFirstWithTheirCodesLimitsAndIcons)
{
    virtuals->virtuals = { Veko::STKPTR(3000, L"cu2702") };
    // Alarms 7 and 8 choose no existing set and 9 has an unknown contract, so four rows remain. By
    // time they are 3 and 4 at the base time, 6 five seconds later and 5 nine seconds later.
    Hold({ { 5, L"22", At + 9000 }, { 3, L"25", At }, { 4, L"23", At }, { 6, L"24", At + 5000, L"cu2702" },
           { 7, L"22", At, L"rb2705", 0 }, { 8, L"22", At, L"rb2705", 2 }, { 9, L"22", At, L"xx9999" } });
    EXPECT_EQ(WindowText(window.GetSafeHwnd()), L"预警设置");
    // Equal times keep the service's order; unchosen, out-of-range and unknown contracts go.
    EXPECT_EQ(Column(1), (std::vector<std::wstring> { L"RB2705", L"RB2705", L"cu2702", L"RB2705" }))
        << "a virtual contract shows its own code";
    EXPECT_EQ(window.Rows()[0][L"ConditionID"].asInt(), 3);
    EXPECT_EQ(window.Rows()[1][L"ConditionID"].asInt(), 4);
    // The third row is alarm 6. Its contract keeps the lower-case code from the virtual contract,
    // while the ordinary ones are shown in capitals.
    EXPECT_EQ(Column(2)[2], L"沪铜2702");
    EXPECT_EQ(Column(3)[0], L"3520");
    EXPECT_EQ(Column(4)[0], L"") << "a limit not enabled shows nothing";
    EXPECT_EQ(Column(6)[0], L"1500");
    EXPECT_EQ(Column(8)[0], L"  rb2705");
    // The rows have statuses 25, 23, 24 and 22 in this order: 24 and 25 get the fired icon, 22 and
    // 23 the other one.
    EXPECT_EQ(Icons(), (std::vector<int> { CDlgAlertSet::FiredIcon, CDlgAlertSet::NotFiredIcon, CDlgAlertSet::FiredIcon,
                                          CDlgAlertSet::NotFiredIcon }));
    Select(1);
    // A selected row uses the same icon moved up by SelectedIcons, so the fired or not-fired
    // meaning is kept. Other rows must not shift.
    EXPECT_EQ(Icons()[1], CDlgAlertSet::NotFiredIcon + CDlgAlertSet::SelectedIcons);
    EXPECT_EQ(Icons()[0], CDlgAlertSet::FiredIcon);
}

// The notice of changed orders comes on a worker; the window refreshes on its own thread.
TEST_F(AlertSet, TheChangedOrdersNoticeRefreshesOnTheWindowsThread)
{
    Hold({ { 3, L"22", At } });
    Json::Value answer = ListAnswer(1, 0);
    Json::Value value = PriceAlarm(L"PriceUpLimit", 3600);
    value[L"ConditionChoiced"] = 1;
    value[L"Stock"][L"MarketID"] = 2000;
    value[L"Stock"][L"VKCode"] = L"rb2705";
    answer[L"result"][L"list"].append(Entry(3, L"22", value.toFastString()));
    answer[L"result"][L"list"].append(Entry(4, L"22", value.toFastString()));
    // The service now holds order 4 as well, but the window has not been refreshed, so its list
    // still shows the single earlier row.
    alarmSvc->OnQueryReply(answer);
    // Joining ensures that the notice has been fully handled before the count is read. A count of
    // 1 at that point shows that the refresh was passed on, and pumping on the window's thread
    // then carries it out.
    std::thread([&] {
        static_cast<Veko::Kernel::MsgReceiver&>(window).OnVekoNotify(Veko::Interface::MsgConditionOrdersChanged, Json::Value(),
                                                                      Json::Value());
    }).join();
    EXPECT_EQ(window.List().GetItemCount(), 1) << "not refreshed on the worker";
    hl::PumpUntilIdle();
    EXPECT_EQ(window.List().GetItemCount(), 2);
}

TEST_F(AlertSet, DeleteAsksWithNoAsDefaultAndSendsOnlyForANumberedAlarm)
{
    // The alarm without a number is one second younger, so it lands in row 1, the row that the
    // last case selects.
    Hold({ { 3, L"22", At }, { -1, L"22", At + 1000 } });
    ASSERT_EQ(window.List().GetItemCount(), 2);
    ASSERT_EQ(window.Rows()[1][L"ConditionID"], Json::Value(-1)) << window.Rows()[1].toFastString();
    Click(CDlgAlertSet::DeleteId);
    EXPECT_TRUE(BoxTexts().empty()) << "nothing selected: nothing asked";
    struct Case {
        const char* name;
        int row;
        int answer;  // 0: unattended
        bool sends;
    };
    const Case cases[] = {
        { "no", 0, IDNO, false },
        { "unattended", 0, 0, false },
        { "yes", 0, IDYES, true },
        { "yes without a number", 1, IDYES, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests left from an earlier case are dropped, so the count below belongs to this
        // click.
        TakeRequests();
        Select(c.row);
        // No answer is scripted for the unattended case. The box then takes its default button,
        // and since nothing is sent, that default must be No.
        if (c.answer) platform::ScriptDialogAnswers({ { c.answer } });
        hl::SetUnattended(c.answer == 0);
        Click(CDlgAlertSet::DeleteId);
        hl::SetUnattended(false);
        // The question appears in all four cases, including the alarm without a number. There a
        // Yes is accepted but sends nothing, as there is no order to name to the cloud.
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"确认:删除 RB2705" });
        const auto requests = TakeRequests();
        ASSERT_EQ(requests.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(requests[0].msgId, zrtools::DeleteConditionOrderRequest);
            // The address must end with the order's number as its last part.
            EXPECT_EQ(requests[0].url.substr(requests[0].url.size() - 3), "//3");
            // The window's own handle goes along with the request, narrowed to int as the request
            // stores it.
            EXPECT_EQ(requests[0].hwnd, static_cast<int>(window.GetSafeHwnd().value));
        }
    }
}

TEST_F(AlertSet, ClearingAsksSendsOneDeleteAndASuccessEmptiesTheListAtOnce)
{
    Hold({ { 3, L"22", At }, { 4, L"24", At } });
    TakeRequests();
    // The value 0 stands for the unattended run. Refusing and running unattended must both ask the
    // question and send nothing.
    for (const int answer : { IDNO, 0 }) {
        if (answer) platform::ScriptDialogAnswers({ { answer } });
        hl::SetUnattended(answer == 0);
        Click(CDlgAlertSet::ClearId);
        hl::SetUnattended(false);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"警告:删除所有预警设置吗？" });
        EXPECT_TRUE(TakeRequests().empty());
    }
    platform::ScriptDialogAnswers({ { IDYES } });
    Click(CDlgAlertSet::ClearId);
    // Discards the confirmation box, so that the check after the menu command can prove that no
    // further box was shown.
    BoxTexts();
    auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, 5);
    EXPECT_EQ(requests[0].msgId, zrtools::DeleteAllConditionOrdersRequest);
    EXPECT_EQ(AfterBase(requests[0]), "condition//detail?type=3&status=") << "the bulk delete's path";
    EXPECT_TRUE(requests[0].body.empty());
    // The menu's clearing does not ask.
    ::SendMessageW(window.GetSafeHwnd(), WM_COMMAND, CDlgAlertSet::ClearCommand, 0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(TakeRequests().size(), 1u);

    // Refusals are shown and keep the rows; answers of other requests and bodies that are no
    // object are dropped.
    struct Case {
        const char* name;
        Json::Value* answer;
        std::vector<std::wstring> boxes;
    };
    // This answer has an Error member and no MsgContent, the form of a request that failed before
    // the service could reply. The window puts its own prefix before the error text.
    Json::Value* failed = new Json::Value(Json::objectValue);
    (*failed)[L"Error"] = L"连接失败";
    // An answer without a code counts as a refusal and shows an empty message. An answer that is
    // text, or a null pointer, is dropped silently.
    const Case refusals[] = {
        { "error", failed, { L"错误:删除全部预警单：连接失败" } },
        { "refused", Heap(L"{\"code\":\"1\",\"msg\":\"不允许\"}"), { L"错误:不允许" } },
        { "no code", Heap(L"{}"), { L"错误:" } },
        { "no object", new Json::Value(L"text"), {} },
        { "nothing", nullptr, {} },
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        // The error box waits for an answer, so one is scripted where a box is expected.
        if (!c.boxes.empty()) platform::ScriptDialogAnswers({ { IDOK } });
        AnswerClearing(c.answer);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(window.List().GetItemCount(), 2);
    }
    ::SendMessageW(window.GetSafeHwnd(), CDlgAlertSet::CloudAnswerMsg, zrtools::DeleteConditionOrderRequest,
                   reinterpret_cast<LPARAM>(Heap(L"{\"code\":\"0\"}")));
    // The content reports success, but it was sent under the request id of a single delete, so it
    // must not empty the list.
    EXPECT_EQ(window.List().GetItemCount(), 2) << "another request's answer";
    AnswerClearing(Heap(L"{\"code\":\"0\",\"msg\":\"\"}"));
    // The rows go as soon as the success arrives, without a new list answer from the cloud.
    EXPECT_EQ(window.List().GetItemCount(), 0);
    EXPECT_TRUE(window.Rows().empty());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(AlertSet, ClearingSendsNothingLoggedOut)
{
    cloud->SetLoggedIn(false);
    // Yes is scripted, so the missing request comes from the logged-out state and not from a
    // refusal.
    platform::ScriptDialogAnswers({ { IDYES } });
    Click(CDlgAlertSet::ClearId);
    BoxTexts();
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(AlertSet, EnterNeitherClosesNorHidesIt)
{
    // The window is shown first, since the visibility check would mean nothing for a hidden one.
    // Both the OK command and the Enter key are tried because a dialog by default closes on OK,
    // and Enter leads to it.
    window.ShowWindow(SW_SHOW);
    ::SendMessageW(window.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(window.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(window.GetSafeHwnd()));
    // Its close command hides it, and it stays for the next showing.
    ::SendMessageW(window.GetSafeHwnd(), WM_COMMAND, CDlgAlertSet::CloseCommand, 0);
    EXPECT_FALSE(::IsWindowVisible(window.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(window.GetSafeHwnd()));
}

TEST_F(AlertSet, TheChartButtonsAndModifyNeedAChoice)
{
    // With no rows the click returns without a word. Once a row exists but none is selected, the
    // same button asks for a choice, as the loop below expects.
    Click(CDlgAlertSet::KLineId);
    EXPECT_TRUE(BoxTexts().empty()) << "an empty list does nothing";
    Hold({ { 3, L"22", At } });
    for (const int button : { CDlgAlertSet::KLineId, CDlgAlertSet::ModifyId }) {
        platform::ScriptDialogAnswers({ { IDOK } });
        Click(button);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"提示:请先选择一个预警!" });
    }
    Select(0);
    Click(CDlgAlertSet::TrendId);
    Click(CDlgAlertSet::KLineId);
    // The two instructions are recorded in click order, trend first. They differ in the window
    // they ask for, not in how the contract is passed.
    const auto changed = instructions->Named(L"ChangeStock");
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].params.at(L"ForceCW"), L"VekoTrend");
    EXPECT_EQ(changed[1].params.at(L"ForceCW"), L"VekoKLine");
    EXPECT_EQ(changed[1].params.at(L"Stock"), Veko::STKPTR(2000, L"rb2705").ToText());
}

TEST_F(AlertSet, ModifyOpensTheEditorOfTheRowsAlarmInItsModifyMode)
{
    Hold({ { 3, L"22", At } });
    Select(0);
    // Filled from inside the modal script. The empty caption also serves as a flag there: once it
    // is set, the condition stops matching, so the script does not start again.
    std::wstring caption, limit;
    // The click below does not return while the editor is open, so the steps that read and cancel
    // it have to be set up beforehand and run within its message loop.
    const int spy = logintest::PlayModalScript(
        [&](HWND shown) { return caption.empty() && WindowText(shown) == L"修改预警条件"; },
        { [&] {
            const HWND editor = hl::FindWindowByText(L"修改预警条件");
            caption = WindowText(editor);
            limit = WindowText(::GetDlgItem(editor, zrtools::AlarmLimits[0].input));
            ::PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
            return true;
        } },
        std::chrono::seconds(30));
    Click(CDlgAlertSet::ModifyId);
    // The script's functions refer to this test's local variables, so the spy is removed while
    // those still exist.
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(caption, L"修改预警条件");
    EXPECT_EQ(limit, L"3520") << "the editor shows the row's limit";
}

TEST_F(AlertSet, AFiredAlarmPlaysTheProgramFoldersSoundOnlyWithTheBoxTicked)
{
    const std::filesystem::path bin = root.Root() / "bin";
    // The path names the program itself; the sound is looked for in the Sound folder beside it.
    // Hence the file goes under bin and not under bin/Veko.
    platform::SetProgramPathForTesting((bin / "Veko").wstring());
    std::filesystem::create_directories(bin / "Sound");
    std::ofstream(bin / "Sound" / "alarm.wav") << "RIFF";
    Json::Value fired(Json::arrayValue);
    fired.append(PriceAlarm(L"PriceUpLimit", 3520));
    window.PlayAlarmSound(fired);
    ASSERT_EQ(Sounds()->played.size(), 1u);
    // Both paths are brought to a normal form, so a different way of joining the parts does not
    // fail the test.
    EXPECT_EQ(std::filesystem::path(Sounds()->played[0][L"SoundPath"].asString()).lexically_normal(),
              (bin / "Sound" / "alarm.wav").lexically_normal());
    ::SendMessageW(::GetDlgItem(window.GetSafeHwnd(), CDlgAlertSet::SoundBoxId), BM_SETCHECK, BST_UNCHECKED, 0);
    window.PlayAlarmSound(fired);
    // The count stays at 1 from the first playing: with the box unticked the second call adds
    // nothing.
    EXPECT_EQ(Sounds()->played.size(), 1u);
    // The path was set through a global function and not in the fixture, so it is put back for the
    // tests that follow.
    platform::SetProgramPathForTesting(L"");
}

// Records of every odd shape: what can be shown is, the rest is left out.
TEST_F(AlertSet, OddRecordsAreLeftOutAndTwoThousandAreAllListed)
{
    Json::Value answer = ListAnswer(1, 0);
    for (int id = 1; id <= 2000; ++id) {
        Json::Value value = PriceAlarm(L"PriceUpLimit", 3000 + id);
        value[L"ConditionChoiced"] = 1;
        value[L"Stock"][L"MarketID"] = 2000;
        value[L"Stock"][L"VKCode"] = L"rb2705";
        answer[L"result"][L"list"].append(Entry(id, L"22", value.toFastString()));
    }
    // In order: a condition list that is an object and not an array, a missing contract, a chosen
    // set given as text, and a value that is not JSON. None of them can be turned into a row.
    const std::wstring odd[] = {
        L"{\"ConditionChoiced\":1,\"ConditionList\":{\"a\":1},\"Stock\":{\"MarketID\":2000,\"VKCode\":\"rb2705\"}}",
        L"{\"ConditionChoiced\":1,\"ConditionList\":[{}]}",
        L"{\"ConditionChoiced\":\"x\",\"ConditionList\":[{}],\"Stock\":{\"MarketID\":2000,\"VKCode\":\"rb2705\"}}",
        L"not json",
    };
    int id = 3000;
    for (const std::wstring& value : odd) answer[L"result"][L"list"].append(Entry(++id, L"22", value));
    // The id runs on from 3000: the four odd entries take 3001 to 3004 and this one 3005. Its
    // condition set is empty, yet contract and choice are valid, so it still gets a row.
    Json::Value numbered = Entry(++id, L"22",
                                 L"{\"ConditionChoiced\":1,\"ConditionList\":[{}],\"Stock\":{\"MarketID\":2000,\"VKCode\":\"rb2705\"}}");
    // A number as status, a missing creation time and a broken note are tolerated, because a row
    // can be shown without them.
    numbered[L"status"] = 25;
    numbered.removeMember(L"createTime");
    numbered[L"note"] = L"{not json";
    answer[L"result"][L"list"].append(numbered);
    alarmSvc->OnQueryReply(answer);
    window.Refresh();
    // The 2000 regular alarms and the one numbered 3005 make 2001.
    EXPECT_EQ(window.List().GetItemCount(), 2001) << "the odd ones but the last are left out";
    EXPECT_EQ(window.Rows().front()[L"ConditionID"].asInt(), id) << "no time sorts first";
}

}  // namespace

}  // namespace alarmtest
