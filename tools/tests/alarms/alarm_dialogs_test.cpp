// The alarm editors and the fired-alarm list over the alarm services of this library and the
// shared cloud-service double: what the editors load, refuse, send and show of the cloud's
// answer; the live quote of the one-contract editor; the spread editor's hand-over to the
// manager; the list's rows and buttons.
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../../login/tests/support/ModalScript.h"
#include "AlarmStage.h"
#include "controls/VKTCtrlConfig2.h"
#include "support/RecordingServices.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/windlg.h"
#include "sdk/component/AlarmMgrI.h"
#include "tools/alarms/DlgAddAlertArbi.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/alarms/DlgAlertList.h"

namespace alarmtest {

namespace {

namespace hl = platform::headless;
using zrtools::CDlgAddAlertArbi;
using zrtools::CDlgAddAlertNormal;

// The stage's item table holds this contract with PriceRate 1000 and no decimals, so an editor
// opened on it finds a name and codes unless a test puts another item under the same key.
const Veko::STKPTR Rebar(2000, L"rb2705");

// The buffer starts zeroed, so a call that writes nothing reads as empty text. Text beyond 511
// characters is cut.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

// Asks the control's own style bits, so a test sees the lock the user would meet and not what the
// editor believes it set.
bool ReadOnly(HWND edit) { return (::GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0; }

// A record choosing its first condition set, with the given limits.
Json::Value Record(std::initializer_list<std::tuple<const wchar_t*, bool, double>> limits, int chosen = 1)
{
    // The limits are keyed by name in one object, so they form a single condition set whatever
    // their number, and a key given twice keeps its last value.
    Json::Value conditions(Json::objectValue);
    for (const auto& [key, enabled, value] : limits) {
        conditions[key][L"Enabled"] = enabled;
        conditions[key][L"Value"] = value;
    }
    Json::Value record(Json::objectValue);
    record[L"ConditionList"].append(conditions);
    // The choice counts from 1: 1 means element 0 of ConditionList, and with one set stored, 0 or
    // 2 points at nothing.
    record[L"ConditionChoiced"] = chosen;
    return record;
}

// Scripted answers and shown boxes belong to the program, not to a dialog. They are dropped before
// and after each test so that a leftover answer can't close another test's box.
class AlarmDialogs : public AlarmStage {
protected:
    AlarmDialogs()
    {
        cloud->SetLoggedIn(true);
        platform::ClearDialogAnswers();
    }
    ~AlarmDialogs() override { platform::ClearDialogAnswers(); }

    // The editor made modeless on the record, for the stock.
    std::unique_ptr<CDlgAddAlertNormal> Editor(const Json::Value& record, const Veko::STKPTR& stock = Rebar, int mode = 0)
    {
        // Stock, caption and mode are set before the window is created, so that whatever the
        // editor loads at creation already sees them. The pump then delivers the messages creation
        // left queued, before the test looks at any control.
        auto editor = std::make_unique<CDlgAddAlertNormal>(record);
        editor->SetStock(stock);
        editor->SetCaption(L"添加预警条件");
        editor->m_mode = mode;
        EXPECT_TRUE(editor->CreateIndirect(&CDlgAddAlertNormal::Template(), nullptr));
        hl::PumpUntilIdle();
        return editor;
    }
    static HWND Control(CDialog& dialog, int id) { return ::GetDlgItem(dialog.GetSafeHwnd(), id); }
    // Setting the check state by message does not notify the dialog, so the click notification
    // follows by hand. The order matters: the handler must find the box already checked.
    static void Tick(CDialog& dialog, int box)
    {
        ::SendMessageW(Control(dialog, box), BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), LPARAM(Control(dialog, box).value));
    }
    // Replaces the whole text, and works on a read-only input too. That is how a test gets a value
    // into an input whose box is not ticked.
    static void Type(CDialog& dialog, int id, const wchar_t* text) { ::SetWindowTextW(Control(dialog, id), text); }
    // The command is sent, not posted, so a refusal's message box runs inside this call. Its
    // answer has to be scripted before calling.
    static void Confirm(CDialog& dialog)
    {
        ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    // The alarm the last add or modify carried, from its body's condition value.
    Json::Value SentValue()
    {
        // Taking the requests also empties the queue, so a second call finds nothing new and
        // returns null. The condition value is JSON text inside a JSON body, which is why it is
        // parsed a second time.
        const auto requests = TakeRequests();
        if (requests.empty()) return {};
        return Json(BodyOf(requests.back())[L"conditionValue"].asString());
    }
    // The boxes shown since the last look.
    static std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        // Joined as caption, colon, text, which lets one string check both. Clearing afterwards
        // also drops any scripted answer that was not used, so script the next one after this
        // call.
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.caption + L":" + box.text);
        platform::ClearDialogAnswers();
        return texts;
    }
};

TEST_F(AlarmDialogs, TheEditorLoadsOnlyAChosenConditionSet)
{
    // With one stored set these are just below the first, negative, and past the end. Each must
    // leave the editor as if there were no limits, without indexing the list.
    for (const int chosen : { 0, -1, 5 }) {
        SCOPED_TRACE(chosen);
        const auto editor = Editor(Record({ { L"PriceUpLimit", true, 3520 } }, chosen));
        for (const auto& limit : zrtools::AlarmLimits) {
            EXPECT_EQ(::IsDlgButtonChecked(editor->GetSafeHwnd(), limit.box), BST_UNCHECKED);
            EXPECT_TRUE(ReadOnly(Control(*editor, limit.input)));
            EXPECT_EQ(TextOf(Control(*editor, limit.input)), L"");
        }
        // The sound input is not left blank with the limits: it falls back to the default file.
        EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertNormal::SoundId)), L"./Sound/alarm.wav");
        editor->DestroyWindow();
    }
    // A disabled 0 shows nothing; an enabled one, and any on an item with decimals, shows them.
    {
        // This item has no decimals, so an unticked 0 is taken as "no value" and its input stays
        // empty.
        const auto whole = Editor(Record({ { L"PriceUpLimit", false, 0 }, { L"CurVolUpLimit", false, 0 } }));
        EXPECT_EQ(TextOf(Control(*whole, 20017)), L"");
        EXPECT_EQ(TextOf(Control(*whole, 20019)), L"");
        whole->DestroyWindow();
    }
    // Put under the same key, this replaces the stage's own cu2702. It must happen before the
    // editor opens, because the decimals decide how the loaded limits are written.
    Veko::BaseItemData cents = Item(3000, L"cu2702", L"CU2702", L"沪铜2702");
    cents.Deci = 2;
    items->Put(cents);
    const auto editor = Editor(Record({ { L"PriceUpLimit", false, 0 }, { L"PriceDownLimit", true, 0 }, { L"VolumeUpLimit", true, 7 } }),
                               Veko::STKPTR(3000, L"cu2702"));
    // With two decimals even the disabled 0 is written out, but its input stays locked: what is
    // shown and what can be edited are decided separately.
    EXPECT_EQ(TextOf(Control(*editor, 20017)), L"0.00");
    EXPECT_TRUE(ReadOnly(Control(*editor, 20017)));
    EXPECT_EQ(TextOf(Control(*editor, 20018)), L"0.00");
    EXPECT_FALSE(ReadOnly(Control(*editor, 20018)));
    // A volume takes no decimals from the item: 7 stays "7" where a price would read "7.00".
    EXPECT_EQ(TextOf(Control(*editor, 20020)), L"7");
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertNormal::CodeId)), L"CU2702");
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertNormal::NameId)), L"沪铜2702");
    // Clearing a box empties its input and locks it.
    ::SendMessageW(Control(*editor, 20010), BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageW(editor->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(20010, BN_CLICKED), 0);
    EXPECT_EQ(TextOf(Control(*editor, 20018)), L"");
    EXPECT_TRUE(ReadOnly(Control(*editor, 20018)));
    editor->DestroyWindow();
}

TEST_F(AlarmDialogs, ConfirmingRefusesEmptyLimitsAndSendsWhatWasTyped)
{
    struct Case {
        const char* name;
        std::vector<int> ticked;
        std::vector<std::pair<int, const wchar_t*>> typed;
        const wchar_t* sound;
        const wchar_t* refusal;  // null: sent
    };
    // Two different refusals. In the first case no input holds a value, so the complaint is that
    // no limit is set at all, although a box is ticked. In the second, 3520 satisfies that check
    // and the ticked 20010 fails on its empty input 20018. A value without its box is no error and
    // goes out disabled.
    const Case cases[] = {
        { "nothing typed", { 20009 }, {}, L"", L"错误:必须设定至少一项报警条件。" },
        { "a ticked box without its value", { 20009, 20010 }, { { 20017, L"3520" } }, L"", L"错误:勾选项不能为空" },
        { "a value without its box", {}, { { 20019, L"15" } }, L"C:\\Sounds\\ring.wav", nullptr },
        { "a ticked value", { 20009 }, { { 20017, L"3520.5" } }, L"", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto editor = Editor(Json::Value());
        for (const int box : c.ticked) Tick(*editor, box);
        for (const auto& [input, text] : c.typed) Type(*editor, input, text);
        Type(*editor, CDlgAddAlertNormal::SoundId, c.sound);
        // Drops whatever was queued while the editor opened, so that what is read later comes from
        // the confirmation alone.
        TakeRequests();
        if (c.refusal) platform::ScriptDialogAnswers({ { IDOK } });
        Confirm(*editor);
        if (c.refusal) {
            EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { c.refusal });
            EXPECT_TRUE(TakeRequests().empty());
            EXPECT_TRUE(editor->GetSafeHwnd()) << "the editor stays open";
            editor->DestroyWindow();
            continue;
        }
        // The double has not answered, so the editor's window is still open here and is destroyed
        // at the end of the round.
        const Json::Value sent = SentValue();
        ASSERT_TRUE(sent.isObject());
        const Json::Value& limits = sent[L"ConditionList"][0u];
        for (const auto& [input, text] : c.typed) {
            // Knows the two inputs the cases type into. A case that types into another input needs
            // its key here, or it is checked against CurVolUpLimit.
            const wchar_t* key = input == 20017 ? L"PriceUpLimit" : L"CurVolUpLimit";
            // Enabled follows the box, not the presence of a value: 20017 is sent with box 20009
            // ticked, 20019 with none, so its 15 travels with Enabled false.
            EXPECT_EQ(limits[key][L"Enabled"].asBool(), input == 20017) << platform::WideToUtf8(key);
            EXPECT_DOUBLE_EQ(limits[key][L"Value"].asDouble(), zrtools::LeadingValue(text));
        }
        // The path goes out with forward slashes: C:\Sounds\ring.wav is sent as
        // C:/Sounds/ring.wav.
        std::wstring expected = c.sound;
        for (wchar_t& ch : expected)
            if (ch == L'\\') ch = L'/';
        const Json::Value file = sent[L"AlertAction"][L"PlaySound"][L"File"];
        // Reading a missing member as a string would also give empty text, so the type is checked
        // first. A record without the member shows as "(none)" and fails.
        EXPECT_EQ(file.isString() ? file.asString() : L"(none)", expected) << "an empty input goes out empty";
        editor->DestroyWindow();
    }
}

// Mode 1 turns the confirmation into a modify. The record's ConditionID becomes the last part of
// the address, and the request carries the editor's window handle so that the answer can be
// matched to it.
TEST_F(AlarmDialogs, AModifyAddressesTheRecordsOrder)
{
    Json::Value record = Record({ { L"PriceUpLimit", true, 3520 } });
    record[L"ConditionID"] = 57;
    const auto editor = Editor(record, Rebar, 1);
    TakeRequests();
    Confirm(*editor);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].msgId, zrtools::ModifyConditionOrderRequest);
    EXPECT_EQ(AfterBase(requests[0]), "condition//detail//57");
    EXPECT_EQ(requests[0].hwnd, static_cast<int>(editor->GetSafeHwnd().value));
    editor->DestroyWindow();
}

TEST_F(AlarmDialogs, ABurstOfQuotesIsDrawnOnce)
{
    // Quote prices are scaled by the item's PriceRate of 1000: 3530000 shows as 3530, the change
    // from LastClear is 3530 - 3500 = 30, and 30 / 3500 = 0.857 rounds to 0.86%.
    Veko::DynItemData quote;
    quote.Now = 3530000;
    quote.LastClear = 3500000;
    quote.Volume = 1200;
    items->PutQuote(Rebar, quote);
    Veko::BaseItemData item = Item(2000, L"rb2705", L"RB2705", L"螺纹2705");
    // Volume is shown in this unit, so with 1 the 1200 appears unchanged.
    item.VolShowUnit = 1;
    items->Put(item);
    const auto editor = Editor(Json::Value());
    EXPECT_EQ(editor->CellText(CDlgAddAlertNormal::NowId, 0), L"最新：");
    EXPECT_EQ(editor->CellText(CDlgAddAlertNormal::NowId, 1), L"3530");
    EXPECT_EQ(editor->CellText(CDlgAddAlertNormal::ChangeId, 1), L"30");
    EXPECT_EQ(editor->CellText(CDlgAddAlertNormal::PercentId, 1), L"0.86%");
    EXPECT_EQ(editor->CellText(CDlgAddAlertNormal::VolumeId, 1), L"1200");
    // Opening the editor draws too, so the burst is measured against the count reached by now and
    // not against zero.
    const int before = editor->Refreshes();
    // The window's thread is busy while the worker pushes.
    const auto subscriber = editor->Subscriber();
    std::thread worker([&] {
        Veko::QuotePush push;
        push.Stock = Rebar;
        push.IsNewQuote = true;
        for (int i = 0; i < 10000; ++i) subscriber->OnQuoteUpdate(&push, Json::Value());
    });
    // The worker is joined before anything is pumped, so all 10000 pushes arrive while the window
    // handles no message and must fold into one refresh. Pumping during the burst would allow more
    // than one and make the count depend on timing.
    worker.join();
    hl::PumpUntilIdle();
    EXPECT_EQ(editor->Refreshes(), before + 1);
    // No last price: every value cell shows "---".
    items->PutQuote(Rebar, Veko::DynItemData());
    // The push names the stock and carries no prices. The editor reads the quote again from the
    // item table, where the empty one now stands.
    Veko::QuotePush push;
    push.Stock = Rebar;
    subscriber->OnQuoteUpdate(&push, Json::Value());
    hl::PumpUntilIdle();
    for (const int cell : { CDlgAddAlertNormal::NowId, CDlgAddAlertNormal::ChangeId, CDlgAddAlertNormal::PercentId,
                            CDlgAddAlertNormal::VolumeId })
        EXPECT_EQ(editor->CellText(cell, 1), L"---") << cell;
    editor->DestroyWindow();
}

// The last price is set, so this is not the "---" case of a missing quote. PriceRate and
// VolShowUnit, the divisors for prices and volume, are both 0, and the cells must show the shorter
// "--" for a value that can't be worked out.
TEST_F(AlarmDialogs, ABadItemRecordShowsDashesInsteadOfDividingByZero)
{
    Veko::DynItemData quote;
    quote.Now = 3530;
    items->PutQuote(Rebar, quote);
    Veko::BaseItemData item = Item(2000, L"rb2705", L"RB2705", L"螺纹2705");
    item.PriceRate = 0;
    item.VolShowUnit = 0;
    items->Put(item);
    const auto editor = Editor(Json::Value());
    for (const int cell : { CDlgAddAlertNormal::NowId, CDlgAddAlertNormal::ChangeId, CDlgAddAlertNormal::PercentId,
                            CDlgAddAlertNormal::VolumeId })
        EXPECT_EQ(editor->CellText(cell, 1), L"--") << cell;
    editor->DestroyWindow();
}

TEST_F(AlarmDialogs, TheCloudsAnswerIsShownAndClosesTheEditor)
{
    struct Case {
        const char* name;
        WPARAM id;
        Json::Value answer;
        const wchar_t* shown;  // null: ignored
    };
    // An answer comes in one of two shapes: a transport failure has Error with its text, while a
    // reply from the cloud has MsgContent, itself JSON text with a code. Code "0" is success and
    // gives the hint caption, "1" the error caption.
    Json::Value failed(Json::objectValue);
    failed[L"Error"] = L"HTTP请求错误（7）";
    Json::Value added(Json::objectValue);
    added[L"MsgContent"] = LR"({"code":"0","msg":"条件单已添加"})";
    Json::Value refused(Json::objectValue);
    refused[L"MsgContent"] = LR"({"code":"1","msg":"条件单数量已满"})";
    // The message id picks the prefix of a failure, 27 for an add and 28 for a modify. In replies
    // the cloud's word 条件单 is shown as 预警单, the word the user knows from these dialogs.
    const Case cases[] = {
        { "a failed add", 27, failed, L"错误:添加预警单：HTTP请求错误（7）" },
        { "a failed modify", 28, failed, L"错误:修改预警单：HTTP请求错误（7）" },
        { "an added alarm", 27, added, L"提示:预警单已添加" },
        { "a refusal", 27, refused, L"错误:预警单数量已满" },
        { "another request's answer", 31, added, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto editor = Editor(Json::Value());
        // The answer is posted as a heap value whose pointer goes with the message. The test does
        // not free it, so it must not be touched after posting.
        platform::ScriptDialogAnswers({ { IDOK } });
        ::PostMessageW(editor->GetSafeHwnd(), CDlgAddAlertNormal::CloudAnswerMsg, c.id,
                       reinterpret_cast<LPARAM>(new Json::Value(c.answer)));
        hl::PumpUntilIdle();
        if (c.shown) {
            EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { c.shown });
        } else {
            EXPECT_TRUE(BoxTexts().empty());
            // No box used up the scripted OK in this case, so it must not stay behind for the next
            // round.
            platform::ClearDialogAnswers();
        }
        // A shown answer may already have closed the window, so it is destroyed here just when a
        // handle is left.
        if (editor->GetSafeHwnd()) editor->DestroyWindow();
    }
}

// Through the instruction's slot: modal, as the user sees it.
TEST_F(AlarmDialogs, UnattendedTheEditorEndsOnCancelAndSendsNothing)
{
    // The slot runs the editor modal, which would otherwise wait for a user. The switch is for the
    // whole program, so it is turned off again before the check.
    hl::SetUnattended(true);
    TakeRequests();
    zrtools::GetToolsMakers().alertEditor(Record({ { L"PriceUpLimit", true, 3520 } }), L"添加预警条件", Rebar, Json::Value(), 0);
    hl::SetUnattended(false);
    EXPECT_TRUE(TakeRequests().empty());
}

// The frame plays what the listen buttons hand it.
class SoundFrame : public frametest::FakeUIFrame {
public:
    std::vector<Json::Value> played;
    void PlaySound(const Json::Value& sound) override { played.push_back(sound); }
};

// A short wave file, silent.
void WriteWave(const std::filesystem::path& file)
{
    // Opening a stream does not create folders, so the parent has to be there first.
    std::filesystem::create_directories(file.parent_path());
    std::string bytes = "RIFF";
    // Wave headers are little-endian. The bytes are shifted out one by one, so the file is the
    // same whatever the machine's byte order.
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF)); };
    const auto u16 = [&](std::uint16_t v) { bytes.push_back(char(v & 0xFF)); bytes.push_back(char(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header and 800 samples make 836.
    u32(36 + 800);
    bytes += "WAVEfmt ";
    // Plain PCM, one channel, 8000 samples and 8000 bytes a second, 8 bits each. The 800 samples
    // therefore last a tenth of a second.
    u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    bytes += "data";
    u32(800);
    // Eight-bit wave samples are unsigned with their middle at 0x80, so this value is silence
    // where 0 would be full deflection.
    bytes.append(800, char(0x80));
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(AlarmDialogs, TheListenButtonPlaysOnlyAFileThatIsThere)
{
    const Handle<SoundFrame> frame(new SoundFrame);
    registry->CountingAPIMgr::RegisterAPI(frame);
    const std::filesystem::path bin = root.Root() / "bin";
    // Relative sound paths are resolved against the program's folder, so the program is placed in
    // this test's own bin folder.
    platform::SetProgramPathForTesting((bin / "Veko").wstring());
    WriteWave(bin / "Sound" / "alarm.wav");
    // A folder with a wave file's name: the path exists but can't be played, so a bare existence
    // check would let it through.
    std::filesystem::create_directories(bin / "Sound" / "folder.wav");
    struct Case {
        std::wstring typed;
        std::wstring played;  // empty: refused
    };
    // Empty text stands for the default sound, and backslashes, slashes and full paths are all
    // accepted. The path with ".." is refused although it leads to a file that exists, and so is a
    // name of 300 characters.
    const Case cases[] = {
        { L"", (bin / "Sound" / "alarm.wav").wstring() },
        { L".\\Sound\\alarm.wav", (bin / "Sound" / "alarm.wav").wstring() },
        { (bin / "Sound" / "alarm.wav").wstring(), (bin / "Sound" / "alarm.wav").wstring() },
        { L"./Sound/missing.wav", L"" },
        { L"./Sound/folder.wav", L"" },
        { L"./Sound/../Sound/alarm.wav", L"" },
        { std::wstring(300, L'a'), L"" },
    };
    const auto editor = Editor(Json::Value());
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.typed));
        frame->played.clear();
        Type(*editor, CDlgAddAlertNormal::SoundId, c.typed.c_str());
        if (c.played.empty()) platform::ScriptDialogAnswers({ { IDOK } });
        ::SendMessageW(editor->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgAddAlertNormal::ListenId, BN_CLICKED), 0);
        hl::PumpUntilIdle();
        if (c.played.empty()) {
            EXPECT_TRUE(frame->played.empty());
            EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"提示:指定的声音文件不存在。" });
        } else {
            ASSERT_EQ(frame->played.size(), 1u);
            // The played path may still hold a "./" or mixed separators from joining, so both
            // sides are normalised before they are compared.
            EXPECT_EQ(std::filesystem::path(frame->played[0][L"SoundPath"].asString()).lexically_normal(),
                      std::filesystem::path(c.played).lexically_normal());
        }
    }
    editor->DestroyWindow();
    // The program path outlives the stage, so it is put back for the tests that follow.
    platform::SetProgramPathForTesting(L"");
}

TEST(AlarmSound, TheShippedSoundIsAShortWave)
{
    std::ifstream in(std::filesystem::path(std::wstring(STAGED_ALARM_SOUND)), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::WaveSound wave;
    // The checks below read what ReadWave filled in, so the test stops here if it fails.
    ASSERT_TRUE(platform::ReadWave(bytes, wave));
    EXPECT_EQ(wave.channels, 1u);
    EXPECT_GT(wave.DurationMs(), 200u);
    EXPECT_LT(wave.DurationMs(), 2000u);
}

// The file chooser takes its result from the same script as the message boxes: an answer of IDOK
// with a path is a choice, IDCANCEL leaves the input alone. The chosen path goes in as a full
// path, not relative to the program.
TEST_F(AlarmDialogs, BrowsingTakesTheChosenFileAndCancellingKeepsTheText)
{
    const auto editor = Editor(Json::Value());
    Type(*editor, CDlgAddAlertNormal::SoundId, L"kept.wav");
    const std::filesystem::path chosen = root.Root() / "ring.wav";
    WriteWave(chosen);
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    ::SendMessageW(editor->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgAddAlertNormal::BrowseId, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertNormal::SoundId)), L"kept.wav");
    platform::ScriptDialogAnswers({ { IDOK, chosen.wstring() } });
    ::SendMessageW(editor->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgAddAlertNormal::BrowseId, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertNormal::SoundId)), chosen.wstring());
    editor->DestroyWindow();
}

class SpreadEditor : public AlarmDialogs {
protected:
    std::unique_ptr<CDlgAddAlertArbi> Open(const Json::Value& record)
    {
        auto editor = std::make_unique<CDlgAddAlertArbi>(record);
        editor->SetStock(Rebar);
        EXPECT_TRUE(editor->CreateIndirect(&CDlgAddAlertArbi::Template(), nullptr));
        hl::PumpUntilIdle();
        return editor;
    }
    // Reads the selected entry's text and not its index, so the test holds to what the user sees.
    // With nothing selected the zeroed buffer gives empty text.
    std::wstring PriceType(CDlgAddAlertArbi& editor)
    {
        const HWND list = Control(editor, CDlgAddAlertArbi::PriceTypeId);
        const LRESULT at = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
        wchar_t text[64] {};
        ::SendMessageW(list, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_F(SpreadEditor, AStoredAlarmShowsItsValuesAndIsReplacedByANewRecord)
{
    Json::Value stored = Record({ { L"PriceUpLimit", true, 12.5 }, { L"PriceDownLimit", true, 0 } });
    stored[L"ConditionList"][0u][L"PriceUpLimit"][L"PriceType"] = 3;
    stored[L"Id"] = L"stored-1";
    stored[L"Stock"][L"MarketID"] = 2000;
    stored[L"Stock"][L"VKCode"] = L"rb2705";
    // The outside manager that keeps spreads has stored it.
    database->OpenStorage(L"AlarmList", Json::Value())->OpenUnit(L"stored-1")->SetData(stored);
    // Proves that the manager finds the record now; without it, the null expected after confirming
    // could just mean that it was never found.
    ASSERT_FALSE(alarmMgr->GetAlarm(stored, 0).isNull());
    const auto editor = Open(stored);
    EXPECT_EQ(PriceType(*editor), L"最新价价差");
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertArbi::UpInputId)), L"12.5");
    // Differs from the one-contract editor, where an enabled 0 is written out. Here the box stays
    // ticked over an empty input, which is why the first confirmation below is refused.
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertArbi::DownInputId)), L"") << "an enabled 0 shows nothing";
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertArbi::TitleId)), L"螺纹2705(rb2705)");
    EXPECT_EQ(TextOf(Control(*editor, CDlgAddAlertArbi::SoundId)), L"") << "a record without a file empties the input";
    // The enabled lower limit needs its value.
    platform::ScriptDialogAnswers({ { IDOK } });
    Confirm(*editor);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"错误:勾选项不能为空" });
    ASSERT_TRUE(editor->GetSafeHwnd());
    // A spread can be negative, so the sign must survive from the input into the record.
    Type(*editor, CDlgAddAlertArbi::DownInputId, L"-3");
    // Called for its side effect: it throws away every post kept so far, so the next look sees
    // just what the confirmation posts.
    PostsOf(0);
    Confirm(*editor);
    const auto announced = PostsOf(58007166);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(alarmMgr->GetAlarm(stored, 0).isNull()) << "the stored alarm was removed";
    const Json::Value& record = announced[0];
    // Changing a stored spread alarm removes it and announces a new record under a fresh id. Code
    // that holds the old id finds nothing afterwards.
    EXPECT_NE(record[L"Id"].asString(), L"stored-1");
    EXPECT_FALSE(record[L"Id"].asString().empty());
    // The stored type 3 was shown as 最新价价差 and goes out as 1, so the old number is not carried
    // over.
    EXPECT_EQ(record[L"ConditionList"][0u][L"PriceUpLimit"][L"PriceType"].asInt(), 1);
    EXPECT_DOUBLE_EQ(record[L"ConditionList"][0u][L"PriceDownLimit"][L"Value"].asDouble(), -3);
    // 19 characters is the length of a full date and time such as 2023-11-15 06:13:21.
    EXPECT_EQ(record[L"CreateTime"].asString().size(), 19u);
    EXPECT_EQ(record[L"UpdateTime"].asString().size(), 19u);
    EXPECT_EQ(record[L"Stock"][L"VKCode"].asString(), L"rb2705");
}

// The window is opened after the base stage has registered its services and closed before the
// stage stops them, so the list does not outlive what it reads.
class AlertList : public AlarmDialogs {
protected:
    AlertList()
    {
        EXPECT_TRUE(list.CreateIndirect(&zrtools::CDlgAlertList::Template(), nullptr));
        hl::PumpUntilIdle();
    }
    ~AlertList() override
    {
        if (list.GetSafeHwnd()) list.DestroyWindow();
    }
    // Held orders of rb2705 (or `code`), by number, status and update time.
    void Hold(std::initializer_list<std::tuple<int, const wchar_t*, long long, int>> orders, const wchar_t* code = L"rb2705")
    {
        // A range whose first number is above its last gives a valid answer with an empty list,
        // ready to be filled.
        Json::Value answer = ListAnswer(1, 0);
        for (const auto& [id, status, updated, chosen] : orders) {
            Json::Value value = Record({ { L"PriceUpLimit", true, 3520 } }, chosen);
            value[L"Stock"][L"MarketID"] = 2000;
            value[L"Stock"][L"VKCode"] = code;
            Json::Value entry = Entry(id, status, value.toFastString());
            // Replaces the time Entry derives from the number, so that a test can give two orders
            // the same one.
            entry[L"updateTime"] = Json::Int64(updated);
            entry[L"note"] = L"{\"text\":\"原因" + std::to_wstring(id) + L"\"}";
            answer[L"result"][L"list"].append(entry);
        }
        // Hands the answer straight to the service, without the cloud double or routing. Orders
        // held by an earlier call stay, so calls add up.
        alarmSvc->OnQueryReply(answer);
    }
    std::vector<std::wstring> Rows(int column)
    {
        std::vector<std::wstring> rows;
        for (int row = 0; row < list.List().GetItemCount(); ++row)
            rows.push_back(list.List().GetItemText(row, column).GetString());
        return rows;
    }
    void Click(int id)
    {
        ::SendMessageW(list.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    void Select(int row)
    {
        list.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    zrtools::CDlgAlertList list;
};

TEST_F(AlertList, FiredAlarmsComeNewestFirstAndTheLaterOfEqualTimesFirst)
{
    const long long at = 1700000000000LL;
    // Orders 3 and 4 share a time and 4, the later one, comes first; 1 is oldest. Order 2 is left
    // out for its status 22, 5 and 6 for choices 0 and 3 with one set stored. Orders 5, 6 and 7
    // have the newest time, so any that slipped through would head the list.
    Hold({ { 1, L"24", at, 1 }, { 2, L"22", at + 5000, 1 }, { 3, L"25", at + 1000, 1 }, { 4, L"24", at + 1000, 1 },
           { 5, L"24", at + 9000, 0 }, { 6, L"24", at + 9000, 3 } });
    Hold({ { 7, L"24", at + 9000, 1 } }, L"xx9999");
    list.Refresh();
    EXPECT_EQ(Rows(2), (std::vector<std::wstring> { L"原因4", L"原因3", L"原因1" }))
        << "running, unchosen, out-of-range and unknown-contract alarms are left out";
    EXPECT_EQ(Rows(0), (std::vector<std::wstring> { L"螺纹2705", L"螺纹2705", L"螺纹2705" }));
    // Order 4's time is 1700000001 seconds, 22:13:21 on the 14th in UTC. The stage fixes the zone
    // at eight hours ahead, which gives 06:13:21 on the 15th.
    EXPECT_EQ(Rows(1)[0], L"2023-11-15 06:13:21");
    EXPECT_EQ(TextOf(list.GetSafeHwnd()), L"预警列表");
    // The rows are drawn: the first holds dark text on its white, also under a theme whose
    // dialog texts are light.
    const COLORREF themed = CVKTCtrlConfig2::m_sclrPopDlgText;
    CVKTCtrlConfig2::m_sclrPopDlgText = RGB(184, 190, 198);
    list.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    RECT first {};
    ASSERT_TRUE(list.List().GetItemRect(0, &first, LVIR_BOUNDS));
    ::MapWindowPoints(list.List().GetSafeHwnd(), list.GetSafeHwnd(), reinterpret_cast<POINT*>(&first), 2);
    const platform::PixelBuffer shot = hl::CaptureWindow(list.GetSafeHwnd());
    RECT frame {};
    ::GetWindowRect(list.GetSafeHwnd(), &frame);
    // The row's rectangle is in client coordinates while the captured picture starts at the
    // window's outer corner. The client origin less the frame's corner is the shift between them;
    // without it the scan would hit the caption or the wrong row.
    POINT origin {};
    ::ClientToScreen(list.GetSafeHwnd(), &origin);
    int ink = 0;
    for (int y = first.top; y < first.bottom; ++y)
        for (int x = first.left; x < std::min<LONG>(first.left + 300, first.right); ++x) {
            const std::uint32_t p = shot.at(x + origin.x - frame.left, y + origin.y - frame.top);
            // Counts a pixel as dark when its three channels sum to less than 384. The light theme
            // text sums to 184 + 190 + 198 = 572 and white to 765, so neither is counted.
            ink += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128 ? 1 : 0;
        }
    CVKTCtrlConfig2::m_sclrPopDlgText = themed;
    EXPECT_GT(ink, 30) << "rows at " << first.top << ".." << first.bottom;
}

TEST_F(AlertList, TheChartButtonsNeedAChoiceAndAnActiveWindowTheDoubleClickOnlyAChoice)
{
    // An empty list: nothing at all.
    Click(zrtools::CDlgAlertList::TrendId);
    EXPECT_TRUE(BoxTexts().empty());
    Hold({ { 1, L"24", 1700000000000LL, 1 } });
    list.Refresh();
    platform::ScriptDialogAnswers({ { IDOK } });
    Click(zrtools::CDlgAlertList::TrendId);
    // With rows but no selection the button asks for a choice, whereas over the empty list above
    // it stayed silent.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"提示:请先选择一个预警!" });
    Select(0);
    // No active window: the buttons do nothing, the double click still changes the stock.
    Click(zrtools::CDlgAlertList::KLineId);
    EXPECT_TRUE(instructions->Named(L"ChangeStock").empty());
    // The notification is built by hand and sent to the dialog, the list's parent, as a real
    // double click would arrive.
    NMHDR header { list.List().GetSafeHwnd(), zrtools::CDlgAlertList::ListId, NM_DBLCLK };
    ::SendMessageW(list.GetSafeHwnd(), WM_NOTIFY, zrtools::CDlgAlertList::ListId, reinterpret_cast<LPARAM>(&header));
    // Exactly one instruction in all: the double click's. It also shows that the button pressed
    // before it left nothing behind.
    ASSERT_EQ(instructions->jsonExecuted.size(), 1u);
    EXPECT_EQ(instructions->jsonExecuted[0].first, L"ChangeStock");
    EXPECT_EQ(instructions->jsonExecuted[0].second[L"ForceCW"].asString(), L"VekoTrend");
    EXPECT_EQ(instructions->jsonExecuted[0].second[L"ActiveStock"][L"VKCode"].asString(), L"rb2705");
}

TEST_F(AlertList, StopSoundEndsWhatThePlayerPlays)
{
    platform::UseRecordingSoundSink(true);
    const std::filesystem::path wave = root.Root() / "long.wav";
    WriteWave(wave);
    // The file lasts a tenth of a second, so it is looped. Played once, it could end by itself and
    // the test would pass without the button doing anything.
    ASSERT_TRUE(::PlaySoundW(wave.wstring().c_str(), nullptr, SND_ASYNC | SND_LOOP | SND_FILENAME));
    ASSERT_TRUE(platform::IsSoundPlaying());
    Click(zrtools::CDlgAlertList::StopSoundId);
    EXPECT_FALSE(platform::IsSoundPlaying());
}

}  // namespace

}  // namespace alarmtest
