// CStepApiWrap over the recording trade-API libraries: binding by name, one load per file,
// Init and the callback's registration, the release, and answers read into JSON.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "gateway/CStepApiWrap.h"
#include "platform/module.h"
#include "recording_library.h"
#include "sdk/util/JsonConvert.h"

namespace stepapiwrap_test {

using accounttest::RecordingLibrary;
using Veko::Account::CStepApiWrap;
using Lines = std::vector<std::string>;

int BoundEntries(const CStepApiWrap& wrap)
{
    int bound = 0;
#define COUNT_BOUND(name) bound += wrap.name != nullptr;
    STEP_API_ENTRIES(COUNT_BOUND)
#undef COUNT_BOUND
    return bound;
}

std::string ProgramFolder()
{
    wchar_t path[4096] = {};
    ::GetModuleFileNameW(HMODULE(), path, 4096);
    std::wstring wide(path);
    return std::string(wide.begin(), wide.begin() + long(wide.rfind(L'/')));
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(CStepApiWrap, BindsEveryEntryInitialisesRegistersTheCallbackTableAndReleasesOnce)
{
    RecordingLibrary rec;
    ASSERT_TRUE(rec.Loaded());
    rec.Clear();
    {
        CStepApiWrap wrap(L"VKTradeAPI_Rec.dll");
        EXPECT_EQ(BoundEntries(wrap), 39);
        // The table holds one pointer: its size is a pointer's, not a 32-bit one's.
        EXPECT_EQ(rec.Log(), (Lines { "Init()", "SetCallBackFunc(8)", "GetApiVersion()" }));
        rec.Clear();
    }
    EXPECT_EQ(rec.Log(), (Lines { "Release()" }));
}

TEST(CStepApiWrap, TwoWrappersOfOneFileLoadItOnceAndEachInitialisesAndRegisters)
{
    RecordingLibrary rec;
    rec.Clear();
    {
        CStepApiWrap first(L"VKTradeAPI_Rec.dll");
        CStepApiWrap second(L"VKTradeAPI_Rec.dll");
        EXPECT_EQ(first.StepApi_Init, second.StepApi_Init);
        EXPECT_EQ(rec.Log(), (Lines { "Init()", "SetCallBackFunc(8)", "GetApiVersion()", "Init()", "SetCallBackFunc(8)",
                                      "GetApiVersion()" }));
        rec.Clear();
    }
    EXPECT_EQ(rec.Log(), (Lines { "Release()", "Release()" }));
    // One load in the process, however many wrappers: the module's first release is its last.
    // (The library is unloaded here; the next wrapper loads it again.)
    const HMODULE module = ::GetModuleHandleW(L"VKTradeAPI_Rec.dll");
    ASSERT_TRUE(module);
    EXPECT_TRUE(::FreeLibrary(module));
    EXPECT_FALSE(::FreeLibrary(module));
}

TEST(CStepApiWrap, AnInitThatDoesNotAnswerZeroNeverRegistersTheCallback)
{
    RecordingLibrary rec(L"VKTradeAPI_RecInitFails.dll");
    rec.Clear();
    CStepApiWrap wrap(L"VKTradeAPI_RecInitFails.dll");
    EXPECT_EQ(rec.Log(), (Lines { "Init()", "GetApiVersion()" }));
    EXPECT_EQ(BoundEntries(wrap), 39);
}

// Missing, refused and entry-less libraries bind nothing, so no user can ever be made.
TEST(CStepApiWrap, LibrariesThatAreMissingNotBareNamesOrWithoutEntriesBindNothing)
{
    for (const wchar_t* name : { L"VKTradeAPI_CTP.dll", L"VKTradeAPI_Bare.dll", L"../tests/VKTradeAPI_Rec.dll",
                                 L"sub/VKTradeAPI_Rec.dll", L"C:\\bin\\VKTradeAPI_Rec.dll", L"..VKTradeAPI_Rec.dll",
                                 L"" }) {
        CStepApiWrap wrap(name);
        EXPECT_EQ(wrap.Bind(name), 0) << std::wstring(name).size();
        EXPECT_EQ(BoundEntries(wrap), 0);
        Json::Value out(L"old");
        wrap.ReadResponse(1, out);
        EXPECT_EQ(out, Json::Value(Json::arrayValue));
    }
    // The platform table's names stay absent: their accounts take the no-library road.
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    for (const std::string& folder : { ProgramFolder(), std::string(stage ? stage : "stage") + "/bin" })
        for (const char* kind : { "CTP", "JSD", "UFX", "BRM", "KVXN", "WP", "Esunny" })
            EXPECT_FALSE(FileExists(folder + "/libVKTradeAPI_" + std::string(kind) + ".so")) << folder << " " << kind;
}

struct ReadCase {
    const char* name;
    std::vector<std::string> answer;  // header fields, then "|" before each record
    const wchar_t* json;
};

TEST(CStepApiWrap, ReadResponseGivesTheHeaderThenEveryRecordAsTheLibraryReportsThem)
{
    const std::string longId(40, '7');
    const std::string hugeValue(70000, 'v');
    const std::vector<ReadCase> cases {
        { "header and records", { "1", "0", "3", "6012", "5", "9", "|", "93", "100.00", "64", "螺纹钢", "|", "93", "1" },
          LR"([{"1":"0","3":"6012","5":"9"},{"64":"螺纹钢","93":"100.00"},{"93":"1"}])" },
        { "nothing at all", {}, LR"([null])" },
        { "odd header keys stay keys", { "", "a", "-3", "b", "abc", "c" }, LR"([{"":"a","-3":"b","abc":"c"}])" },
        // An empty record is an object once anything before it had a field.
        { "empty record after a header", { "1", "0", "|" }, LR"([{"1":"0"},{}])" },
        { "empty records before and after one", { "|", "|", "63", "x", "|" }, LR"([null,null,{"63":"x"},{}])" },
        // Records of the same ids come out as records made one by one would.
        { "same ids, another order, a repeated id, fewer ids",
          { "93", "0", "64", "h", "|", "93", "1", "64", "a", "|", "93", "2", "64", "b", "|", "64", "c", "93", "3", "|", "93",
            "4", "93", "5", "|", "93", "6", "64", "d", "|", "93", "7", "|", "93", "8", "64", "e", "65", "f" },
          LR"([{"64":"h","93":"0"},{"64":"a","93":"1"},{"64":"b","93":"2"},{"64":"c","93":"3"},{"93":"5"},)"
          LR"({"64":"d","93":"6"},{"93":"7"},{"64":"e","65":"f","93":"8"}])" },
        // Bytes that are no UTF-8 are dropped, in ids and values alike.
        { "malformed bytes", { "5\xff" "2", "\xe8\x9e\xba\xc0\x80纹", "|", "64", "\xe8\x9e" "a", "|", "64", "b\xe8\x9e", "|", "64", "c" },
          LR"([{"52":"螺纹"},{"64":"a"},{"64":"b"},{"64":"c"}])" },
    };
    CStepApiWrap wrap(L"VKTradeAPI_Rec.dll");
    RecordingLibrary rec;
    for (const auto& c : cases) {
        Json::Value out;
        wrap.ReadResponse(rec.Answer(c.answer), out);
        EXPECT_EQ(out, ParseJsonText(c.json)) << c.name << ": " << std::string(out.toFastString().begin(), out.toFastString().end());
    }
    // Texts that fill a whole buffer come without a terminator: at most the buffer less a byte.
    Json::Value out;
    wrap.ReadResponse(rec.Answer({ longId, "x", "|", "1", hugeValue, "|", longId, "y", "|", longId, "z" }), out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0u][std::wstring(31, L'7')], Json::Value(L"x"));
    EXPECT_EQ(out[1u][L"1"].asString().size(), std::size_t(CStepApiWrap::ValueBufferSize - 1));
    EXPECT_EQ(out[3u], ParseJsonText(L"{\"" + std::wstring(31, L'7') + L"\":\"z\"}"));
    // A handle the library does not know reads as an answer without fields.
    wrap.ReadResponse(987654, out);
    EXPECT_EQ(out, ParseJsonText(L"[null]"));
}

}  // namespace stepapiwrap_test
