// The main frame's rules for notices, the collapse button's offsets, cloud results and alerts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ShellStage.h"
#include "frame/main/FrameMessageRules.h"
#include "frame/main/FrameNotices.h"
#include "platform/codec.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

namespace {

Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    // A failed parse is reported with its text but does not stop the test; the caller goes on with
    // whatever value the reader left.
    EXPECT_TRUE(Json::Reader().parse(text, value)) << platform::WideToUtf8(text);
    return value;
}

TEST(FrameNotices, DeliveryBecomesAList)
{
    // A list passes through with its two entries, while a single notice object is wrapped into a
    // list of one, so the code after it handles one form only.
    EXPECT_EQ(NoticeList(Parse(LR"([{"id": "1"}, {"id": "2"}])")).size(), 2u);
    const Json::Value one = NoticeList(Parse(LR"({"id": "1"})"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0u][L"id"].asString(), L"1");
}

TEST(FrameNotices, OnlySafeShortIdsNameAFile)
{
    const std::wstring folder = L"/data/Notice";
    // An id of exactly MostNoticeIdChars characters is still accepted; the case after it adds one
    // more and is refused.
    const std::wstring longest(MostNoticeIdChars, L'a');
    struct Case {
        std::wstring notice;
        std::wstring path;
    } cases[] = {
        { LR"({"id": "91"})", L"/data/Notice/91.json" },
        { LR"({"id": 7})", L"/data/Notice/7.json" },
        { L"{\"id\": \"" + longest + L"\"}", L"/data/Notice/" + longest + L".json" },
        { L"{\"id\": \"" + longest + L"a\"}", L"" },
        { LR"({"id": "../x"})", L"" },
        { LR"({"id": "a/b"})", L"" },
        { LR"({"id": "/etc/passwd"})", L"" },
        { LR"({"id": ".."})", L"" },
        { LR"({"id": ""})", L"" },
        { LR"({"id": ["1"]})", L"" },
        { LR"({"title": "no id"})", L"" },
        { LR"("text")", L"" },
    };
    // A number is taken as its digits, so 7 names 7.json. An id that holds a separator, is "..",
    // or is neither text nor number yields no path, and so does a notice that is not an object.
    for (const Case& c : cases)
        EXPECT_EQ(NoticeFilePath(folder, Parse(c.notice)), c.path) << platform::WideToUtf8(c.notice);
    // A good id is not enough: without a folder there is no path, rather than one starting at the
    // root.
    EXPECT_EQ(NoticeFilePath(L"", Parse(LR"({"id": "1"})")), L"");
}

TEST(FrameNotices, StoreWritesIntoTheNoticeFolderOnly)
{
    frametest::ScratchFolder scratch("frame_notices");
    // The test does not create this folder; StoreNotice has to make it and the Notice folder
    // inside.
    const std::wstring data = (scratch.Path() / "user").wstring();
    EXPECT_TRUE(StoreNotice(data, Parse(LR"({"id": "5", "title": "t", "content": "c"})")));
    const Json::Value stored = Veko::Utility::ReadJsonFile(data + L"/Notice/5.json", {});
    EXPECT_EQ(stored[L"title"].asString(), L"t");

    EXPECT_FALSE(StoreNotice(data, Parse(LR"({"id": "../x"})")));
    // From user/Notice, the id "../x" would lead to user/x.json, so that is the place to look for
    // a stray file.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "user" / "x.json"));
    EXPECT_FALSE(StoreNotice(data, Parse(LR"({"title": "no id"})")));
    EXPECT_FALSE(StoreNotice(L"", Parse(LR"({"id": "6"})")));
    int files = 0;
    // The iterator counts folders as well as files, so a total of three also shows that the
    // refused notices left nothing behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Path())) ++files;
    EXPECT_EQ(files, 3);  // user, Notice, 5.json
}

TEST(CollapseOffsets, FollowTheNavigationBar)
{
    // Different in every member, so that each result can be traced to the bar, to these start
    // values or to the fixed x of a folded bar.
    const CollapseOffsets start { 1, 5, 30 };
    const CollapseOffsets shown = CollapseOffsetsFromBar(
        Parse(LR"({"left": 0, "right": 230, "top": 40, "bottom": 700})"), 12, start);
    EXPECT_EQ(shown.x, 220);
    EXPECT_EQ(shown.y, 40);
    // The height is the bar's bottom less its top: 700 - 40 = 660.
    EXPECT_EQ(shown.height, 660);

    // Zero width, sides that are not numbers and no object at all count alike as a folded bar.
    for (const wchar_t* folded : { LR"({"left": 30, "right": 30, "top": 1, "bottom": 9})",
                                   LR"({"left": 0, "right": 0})", LR"({"left": "a", "right": "b"})", L"null" }) {
        // The offsets of the shown bar go in as the previous ones. A folded bar replaces x by 1
        // but keeps y and height, even in the first case, whose own top and bottom are 1 and 9.
        const CollapseOffsets offsets = CollapseOffsetsFromBar(Parse(folded), 12, shown);
        EXPECT_EQ(offsets.x, 1) << platform::WideToUtf8(folded);
        EXPECT_EQ(offsets.y, 40);
        EXPECT_EQ(offsets.height, 660);
    }
}

TEST(CloudResult, OnlyAFailedKind17OfNoWindowShowsItsMessage)
{
    struct Case {
        std::wstring result;
        bool shows;
        std::wstring tip;
    } cases[] = {
        { LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{\"code\": \"0\", \"msg\": \"ok\"}"})", false, L"" },
        { LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{\"code\": 0, \"msg\": \"ok\"}"})", false, L"" },
        { LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{\"code\": \"1002\", \"msg\": \"过期\"}"})", true, L"过期" },
        { LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "not json"})", true, L"" },
        { LR"({"MsgId": 17, "HWnd": 0})", true, L"" },
        { LR"({"MsgId": 17, "HWnd": 0, "MsgContent": "{\"msg\": \"x\"}"})", true, L"x" },
        { LR"({"MsgId": 17, "HWnd": 4, "MsgContent": "{\"code\": \"9\", \"msg\": \"x\"}"})", false, L"" },
        { LR"({"MsgId": 17, "MsgContent": "{\"code\": \"9\", \"msg\": \"x\"}"})", false, L"" },
        { LR"({"MsgId": 16, "HWnd": 0, "MsgContent": "{\"code\": \"9\", \"msg\": \"x\"}"})", false, L"" },
        { LR"({"MsgId": "17", "HWnd": 0, "MsgContent": "{\"code\": \"9\"}"})", false, L"" },
    };
    // MsgId must be the number 17, not the text "17", and HWnd must be present and 0. The code
    // counts as success both as "0" and as 0; content that is missing, unreadable or without a
    // code counts as failed, so the message still shows.
    for (const Case& c : cases) {
        const auto tip = CloudResultTip(Parse(c.result));
        EXPECT_EQ(tip.has_value(), c.shows) << platform::WideToUtf8(c.result);
        // No value means that nothing is shown; a value without text means a message that has no
        // words. The two must not be mixed up.
        if (tip) {
            EXPECT_EQ(*tip, c.tip) << platform::WideToUtf8(c.result);
        }
    }
    // A hundred thousand open brackets would exhaust the stack of a parser that recurses without a
    // limit. The parse has to fail like any other bad content.
    const std::wstring deep(100000, L'[');
    Json::Value nested(Json::objectValue);
    nested[L"MsgId"] = 17;
    nested[L"HWnd"] = 0;
    nested[L"MsgContent"] = deep;
    // The "?" stands in for a missing tip, which keeps that case apart from a tip without text.
    EXPECT_EQ(CloudResultTip(nested).value_or(L"?"), L"");
}

std::wstring Alert(const std::string& file, bool enabled = true)
{
    // The path goes into the JSON without escaping, so a file name with a quote or a backslash
    // would break the text.
    return L"{\"Condition\": {\"AlertAction\": {\"PlaySound\": {\"Enabled\": " +
           std::wstring(enabled ? L"true" : L"false") + L", \"File\": \"" + platform::Utf8ToWide(file) + L"\"}}}}";
}

TEST(ConditionAlert, PlaysRegularFilesOnly)
{
    frametest::ScratchFolder scratch("frame_alerts");
    const std::string wave = (scratch.Path() / "alert.wav").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is examined. Its four bytes are no playable sound; only the kind of file matters here.
    std::ofstream(wave) << "RIFF";
    const std::string fifo = (scratch.Path() / "pipe.wav").string();
    // Opening a pipe for reading waits for a writer, so a check that simply opened this file could
    // hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (scratch.Path() / "zero.wav").string();
    // The link has a sound file's name but leads to a device that never ends; the kind of the
    // target decides, not that of the link.
    std::filesystem::create_symlink("/dev/zero", link);

    struct Case {
        std::wstring alert;
        bool hasCondition;
        std::string sound;
    } cases[] = {
        { Alert(wave), true, wave },
        { Alert(wave, false), true, "" },
        { Alert((scratch.Path() / "missing.wav").string()), true, "" },
        { Alert(fifo), true, "" },
        { Alert("/dev/zero"), true, "" },
        { Alert(link), true, "" },
        { Alert(scratch.Path().string()), true, "" },
        { LR"({"Condition": {}})", true, "" },
        { LR"({"Condition": null})", false, "" },
        { LR"({"Other": 1})", false, "" },
    };
    // An empty Condition object still counts as a condition, a null one does not. A refused sound
    // file leaves hasCondition as it is.
    for (const Case& c : cases) {
        const AlertAction action = AlertActionOf(Parse(c.alert));
        EXPECT_EQ(action.hasCondition, c.hasCondition) << platform::WideToUtf8(c.alert);
        EXPECT_EQ(platform::WideToUtf8(action.soundFile), c.sound) << platform::WideToUtf8(c.alert);
    }
}

}  // namespace
