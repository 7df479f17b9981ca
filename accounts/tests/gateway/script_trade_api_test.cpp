// ScriptTradeAPI over the recording trade-API libraries: what each request hands the library,
// in order; the user's states; addresses, encryption and the log lines; and TrimSpaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/GatewayStage.h"
#include "gateway/ScriptTradeAPI.h"
#include "gateway/TrimSpaces.h"
#include "platform/crt.h"
#include "recording_library.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace scripttradeapi_test {

using accounttest::GatewayStage;
using accounttest::RecordingLibrary;
using accounttest::RecordingLog;
using Veko::Account::ScriptTradeAPI;
using Veko::Utility::Handle;
using Lines = std::vector<std::string>;

// Failure messages are narrow streams, so wide text is turned into UTF-8 before it is streamed
// into one.
std::string Narrow(const std::wstring& text) { return WideToUtf8(text); }

// Runs each test with a log service on the stage and the recording library already loaded. The
// library keeps its log and request code for as long as it stays loaded, not per test, so whatever
// one test leaves there is still present when the next begins.
class ScriptTradeAPITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The request code must go back to 0 here because a test may leave another one behind, and
        // later tests read "0" as the answered code. Loaded() is asserted first since Clear and
        // SetRequestCode call straight through the looked-up pointers.
        stage.Add(log);
        ASSERT_TRUE(rec.Loaded());
        rec.Clear();
        rec.SetRequestCode(0);
    }

    // What the library was asked between the two handles' creation and release.
    static const Lines& Around(const Lines& middle)
    {
        // One list serves every call, so the returned reference holds its contents only until the
        // next call. Compare it at once and never keep two results side by side.
        static Lines all;
        all = { "CreateRequestHandle()", "CreateResponseHandle()", "VKSTEP_Init(req)", "VKSTEP_Init(resp)" };
        all.insert(all.end(), middle.begin(), middle.end());
        // Fields 5 and 1 are read from the response before either handle is released; they come
        // back as the result's "5" and "1".
        all.insert(all.end(), { "Request(req,resp)", "GetBaseRecFieldValueINT(resp,5)", "GetBaseRecFieldValueINT(resp,1)",
                                "ReleaseMemory(req)", "ReleaseMemory(resp)" });
        return all;
    }

    GatewayStage stage;
    Handle<RecordingLog> log { new RecordingLog };
    RecordingLibrary rec;
};

TEST_F(ScriptTradeAPITest, ARequestSetsItsHeaderTextsThenTheCountsAndTheFunctionThenEachRecordsTexts)
{
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    // Cleared after Init so that the calls made while binding and creating the user stay out of
    // the expected list.
    rec.Clear();
    rec.SetRequestCode(-3);
    const Json::Value result = api.SendRequest(ParseJsonText(LR"([{"3":"x","52":"y"},{"63":"z","12":5}])"), 6012);
    // Element 0 is the header and element 1 the only record, hence one AppendRecord, while fields
    // 6 and 7 both get the element count 2. The header's own "3":"x" is set first and the function
    // number 6012 is written to the same field later, so the number wins. "12":5 is not a string
    // and is not handed over.
    EXPECT_EQ(rec.Log(), Around({ "SetBaseRecFieldValueString(req,3,x)", "SetBaseRecFieldValueString(req,52,y)",
                                  "SetBaseRecFieldValueINT(req,6,2)", "SetBaseRecFieldValueINT(req,7,2)",
                                  "SetBaseRecFieldValueINT(req,3,6012)", "AppendRecord(req)",
                                  "SetFieldValueString_StringID(req,63,z)" }));
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[L"3"], Json::Value(L"6012"));
    EXPECT_EQ(result[L"1"], Json::Value(L"-3"));
    EXPECT_GT(_wtoi(result[L"5"].asCString()), 0);

    // Each line through Reserved9: level 15, no record, the text, the element's compact JSON.
    const auto lines = log->Lines();
    // One line for the function number, then one per element. The detail shows the element with
    // its keys sorted and still includes the numeric "12" that the library never received.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, L"ScriptTradeAPI::SendRequest,nFunNo=6012");
    EXPECT_EQ(lines[0].detail, L"");
    EXPECT_EQ(lines[1].text, L"ScriptTradeAPI::SendRequest,data[0]");
    EXPECT_EQ(lines[1].detail, L"{\"3\":\"x\",\"52\":\"y\"}\n");
    EXPECT_EQ(lines[2].text, L"ScriptTradeAPI::SendRequest,data,i=1");
    EXPECT_EQ(lines[2].detail, L"{\"12\":5,\"63\":\"z\"}\n");
    for (const auto& line : lines) {
        EXPECT_EQ(line.code, 15);
        EXPECT_TRUE(line.record.isNull());
        EXPECT_EQ(line.tag, L"ZRAccount2");
    }
}

TEST_F(ScriptTradeAPITest, HeaderKeysWithoutAPositiveNumberAreSkippedAndRecordKeysGoAsTheyStand)
{
    struct Case {
        const wchar_t* data;
        Lines fields;
    };
    // In the first case " 7" and "+8" parse to 7 and 8 and are sent, while "", "-3", "abc" and "0"
    // give no positive number. Keys 9, 10 and 11 have good numbers but hold no strings, so they
    // are dropped too. In the record, "-3", "abc" and "" pass unchanged because that call takes
    // the id as text.
    const std::vector<Case> cases {
        { LR"([{"":"a","-3":"b","abc":"c","0":"d"," 7":"e","+8":"f","9":5,"10":null,"11":{"a":"b"}},{"-3":"g","abc":"h","":"i"}])",
          { "SetBaseRecFieldValueString(req,7,e)", "SetBaseRecFieldValueString(req,8,f)",
            "SetBaseRecFieldValueINT(req,6,2)", "SetBaseRecFieldValueINT(req,7,2)",
            "SetBaseRecFieldValueINT(req,3,6021)", "AppendRecord(req)", "SetFieldValueString_StringID(req,,i)",
            "SetFieldValueString_StringID(req,-3,g)", "SetFieldValueString_StringID(req,abc,h)" } },
        // Data that is not an array goes as a request of no records.
        { LR"("text")", { "SetBaseRecFieldValueINT(req,6,0)", "SetBaseRecFieldValueINT(req,7,0)",
                          "SetBaseRecFieldValueINT(req,3,6021)" } },
        { LR"(null)", { "SetBaseRecFieldValueINT(req,6,0)", "SetBaseRecFieldValueINT(req,7,0)",
                        "SetBaseRecFieldValueINT(req,3,6021)" } },
        // Elements that are not objects still count and still get their record.
        { LR"([null,"x",{"65":"1"}])",
          { "SetBaseRecFieldValueINT(req,6,3)", "SetBaseRecFieldValueINT(req,7,3)",
            "SetBaseRecFieldValueINT(req,3,6021)", "AppendRecord(req)", "AppendRecord(req)",
            "SetFieldValueString_StringID(req,65,1)" } },
        { LR"([{"54":"上期所"}])",
          { "SetBaseRecFieldValueString(req,54,上期所)", "SetBaseRecFieldValueINT(req,6,1)",
            "SetBaseRecFieldValueINT(req,7,1)", "SetBaseRecFieldValueINT(req,3,6021)" } },
    };
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    for (const auto& c : cases) {
        rec.Clear();
        api.SendRequest(ParseJsonText(c.data), 6021);
        EXPECT_EQ(rec.Log(), Around(c.fields)) << Narrow(c.data);
    }
}

TEST_F(ScriptTradeAPITest, WithoutALibraryUserNothingIsCalledAndTheCodeIsMinus8)
{
    // Four ways to have no user: a library that cannot be loaded, one that loads but yields no
    // user, a user already closed, and an object that was never initialised.
    ScriptTradeAPI missing, withoutUser, closed, never;
    missing.Init(L"VKTradeAPI_CTP.dll", L"");
    withoutUser.Init(L"VKTradeAPI_RecNoUser.dll", L"");
    closed.Init(L"VKTradeAPI_Rec.dll", L"");
    closed.Close();
    RecordingLibrary noUser(L"VKTradeAPI_RecNoUser.dll");
    // Both logs are emptied after the Init and Close calls above, so anything found later comes
    // from the loop.
    rec.Clear();
    noUser.Clear();
    for (ScriptTradeAPI* api : { &missing, &withoutUser, &closed, &never }) {
        // The answer still echoes the function number, but has no "5", since no request was made
        // to take it from.
        EXPECT_EQ(api->SendRequest(ParseJsonText(LR"([null,{"63":"rb2705"}])"), 6012),
                  ParseJsonText(LR"({"3":"6012","1":"-8"})"));
        EXPECT_EQ(api->GetUserHandle(), 0);
        api->SetAddress(L"TRADEIP", L"127.0.0.1:1");
    }
    EXPECT_EQ(rec.Log(), Lines {});
    EXPECT_EQ(noUser.Log(), Lines {});
    EXPECT_EQ(missing.EncryptValueString(L"pw", L"ana"), L"");
    // A missing library still gives a wrapper, with nothing bound.
    ASSERT_TRUE(missing.GetStepApiWrap());
    EXPECT_EQ(missing.GetStepApiWrap()->StepApi_Init, nullptr);
    EXPECT_FALSE(never.GetStepApiWrap());
}

TEST_F(ScriptTradeAPITest, CloseEndsAnOpenUserAndKeepsABoundOneAndReopenMakesANewUser)
{
    // The non-ASCII folder makes the conversion visible: the library must receive the path in the
    // ANSI code page, whereas addresses go in UTF-8.
    const std::wstring path = L"D:/交易/cfg";
    const std::string ansiPath = WideToAnsi(path.c_str());
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", path);
    const int first = api.GetUserHandle();
    EXPECT_GT(first, 0);
    const std::string user = std::to_string(first);
    EXPECT_EQ(rec.Log(), (Lines { "Init()", "SetCallBackFunc(8)", "GetApiVersion()", "CreateUser()=" + user,
                                  "SetConfigPath(" + user + "," + ansiPath + ")" }));
    rec.Clear();
    // Reopen refuses while a user is open and calls nothing, as the log checked after Close starts
    // with CloseUser.
    EXPECT_FALSE(api.Reopen());
    EXPECT_EQ(api.Close(), 1);
    // The user is ended before the wrapper's release, because CloseUser needs the library still
    // initialised.
    EXPECT_EQ(rec.Log(), (Lines { "CloseUser(" + user + ")", "Release()" }));
    EXPECT_FALSE(api.GetStepApiWrap());
    EXPECT_EQ(api.Close(), 1);
    rec.Clear();
    // Reopen takes no arguments, so the library name and the path must survive Close from the
    // earlier Init.
    EXPECT_TRUE(api.Reopen());
    const int second = api.GetUserHandle();
    EXPECT_NE(second, first);
    EXPECT_EQ(rec.Log(), (Lines { "Init()", "SetCallBackFunc(8)", "GetApiVersion()",
                                  "CreateUser()=" + std::to_string(second),
                                  "SetConfigPath(" + std::to_string(second) + "," + ansiPath + ")" }));

    // Bound without a user: Close leaves the wrapper, so Reopen has nothing to do.
    ScriptTradeAPI bound;
    bound.Init(L"VKTradeAPI_RecNoUser.dll", path);
    RecordingLibrary noUser(L"VKTradeAPI_RecNoUser.dll");
    noUser.Clear();
    EXPECT_EQ(bound.Close(), 1);
    EXPECT_TRUE(bound.GetStepApiWrap());
    EXPECT_FALSE(bound.Reopen());
    EXPECT_EQ(noUser.Log(), Lines {});
}

TEST_F(ScriptTradeAPITest, AddressesGoByTheirExactKindInUtf8)
{
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    const std::string user = std::to_string(api.GetUserHandle());
    rec.Clear();
    api.SetAddress(L"TRADEIP", L"127.0.0.1:7001");
    api.SetAddress(L"HQIP", L"行情:7002");
    // Kinds are matched case-sensitively; a lower-case or empty kind reaches neither address call.
    api.SetAddress(L"tradeip", L"x");
    api.SetAddress(L"", L"x");
    EXPECT_EQ(rec.Log(), (Lines { "SetAddr(" + user + ",127.0.0.1:7001)", "SetHQAddr(" + user + ",行情:7002)" }));
}

TEST_F(ScriptTradeAPITest, EncryptionHandsTheLibraryAKilobyteAndReadsAtMostItLessOneByte)
{
    ScriptTradeAPI api, bound;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    bound.Init(L"VKTradeAPI_RecNoUser.dll", L"");
    rec.Clear();
    EXPECT_EQ(api.EncryptValueString(L"密码", L"ana"), L"ENC(ana:密码)");
    EXPECT_EQ(rec.Log(), (Lines { "EncryptValueString(" + std::to_string(api.GetUserHandle()) + ",1024)" }));
    // An output that fills the whole buffer has no terminator of its own.
    const std::wstring cut = api.EncryptValueString(std::wstring(2000, L'p'), L"k");
    // 2000 characters overfill the 1024-byte buffer, so 1023 are kept: the six of "ENC(k:" and
    // 1017 of the value.
    EXPECT_EQ(cut.size(), 1023u);
    EXPECT_EQ(cut.substr(0, 6), L"ENC(k:");
    // A bound library without a user encrypts for user 0.
    EXPECT_EQ(bound.EncryptValueString(L"pw", L"k"), L"ENC(k:pw)");
}

TEST_F(ScriptTradeAPITest, ThePasswordReachesTheLibraryButNoLogLine)
{
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Rec.dll", L"");
    rec.Clear();
    api.SendRequest(ParseJsonText(LR"([{"58":"s3cret"},{"249":"demo","58":"s3cret","53":"VKSIM"}])"), 6011);
    // The header's password goes through SetBaseRecFieldValueString, so this prefix finds just the
    // record's one.
    EXPECT_EQ(rec.Log("SetFieldValueString_StringID(req,58,"), (Lines { "SetFieldValueString_StringID(req,58,s3cret)" }));
    const auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.text.find(L"s3cret"), std::wstring::npos) << Narrow(line.text);
        EXPECT_EQ(line.detail.find(L"s3cret"), std::wstring::npos) << Narrow(line.detail);
    }
    // Masking touches only the logged copy: the key stays and its value becomes stars, while the
    // library above got the real text.
    EXPECT_EQ(lines[2].detail, L"{\"249\":\"demo\",\"53\":\"VKSIM\",\"58\":\"******\"}\n");

    // Without the log service the request goes all the same.
    stage.Remove(log);
    log->Clear();
    rec.Clear();
    EXPECT_EQ(api.SendRequest(Json::Value(), 6012)[L"1"], Json::Value(L"0"));
    EXPECT_EQ(log->Lines().size(), 0u);
    EXPECT_EQ(rec.Log("Request(").size(), 1u);
}

TEST(TrimSpaces, TakesLeadingBlanksAndTrailingBlanksAndLineFeedsOnly)
{
    // Blanks and line feeds may alternate at the end and all go, but at the front only blanks do:
    // in "\n lead" the line feed stops the trimming, so the blank behind it stays.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "  201,VKTradeAPI_Sim.dll \n \n", "201,VKTradeAPI_Sim.dll" },
        { "plain", "plain" },
        { " inner  blanks stay ", "inner  blanks stay" },
        { "    ", "" },
        { "", "" },
        { "\ttab\r", "\ttab\r" },
        { "\n lead", "\n lead" },
    };
    for (const auto& [in, out] : cases) {
        // The text is trimmed in place, so each literal is first copied into a writable buffer,
        // which must be large enough for the longest case.
        char text[64];
        std::strcpy(text, in);
        // The returned pointer is the one passed in: leading blanks are removed by moving the text
        // to the front, not by returning a later address.
        EXPECT_EQ(Veko::Account::TrimSpaces(text), text);
        EXPECT_STREQ(text, out) << "[" << in << "]";
    }
    EXPECT_EQ(Veko::Account::TrimSpaces(nullptr), nullptr);
}

}  // namespace scripttradeapi_test
