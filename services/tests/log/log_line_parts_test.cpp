#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "LogTestSupport.h"
#include "log/LoggerMgr.h"
#include "log/LogService.h"
#include "log/OrderTrace.h"
#include "sdk/component/LogLineParts.h"
#include "sdk/util/JsonConvert.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace log_line_parts_test {

using namespace logtest;
using Veko::Interface::LogLineParts;
using Veko::Log::RecordQueue;

namespace {

// Records of the kinds the order road logs: wide texts, extreme numbers, nesting, and values that
// are no object at all.
std::vector<Json::Value> Records()
{
    std::vector<Json::Value> records;
    for (const wchar_t* text :
         { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "130": "1", "129": "3650.5"})",
           LR"({"63": "螺纹钢2705", "名称": "期货户·一", "note": "tab\tquote\" backslash\\ 𝄞"})",
           LR"({"big": 9223372036854775807, "small": -9223372036854775808, "u": 18446744073709551615,
                "tiny": 1e-300, "huge": 1.7976931348623157e308, "half": 0.1, "zero": -0.0})",
           LR"({"legs": [{"63": "rb2705", "130": 1}, {"63": "rb2710", "130": [1, [2, {"x": null}]]}],
                "opt": {"PositionStop": {"on": true, "off": false}}})",
           LR"([])", LR"({})", LR"("a text")", LR"(12)", LR"(null)" })
        records.push_back(ParseJsonText(text));
    return records;
}

// The order line as the panel formatted it on its own thread.
std::pair<std::wstring, std::wstring> OrderLineOf(const wchar_t* entry, const std::wstring& suffix,
                                                  const Json::Value& request)
{
    std::wstring extra = request.toFastString();
    while (!extra.empty() && (extra.back() == L'\n' || extra.back() == L'\r')) extra.pop_back();
    return { entry + suffix, extra };
}

// The panel's parts: its entry name and suffix outlive the write, as they do in the panel.
LogLineParts OrderPartsOf(const wchar_t* entry, const std::wstring& suffix, const Json::Value& request)
{
    LogLineParts parts;
    parts.Add(entry).Add(suffix).Extra().Add(request).OneLineExtra();
    return parts;
}

// The virtual account's line as it was formatted on the caller's thread.
std::wstring AccountLineOf(const Json::Value& accountId, const wchar_t* middle, const Json::Value& objectId)
{
    return L"虚拟账号[" + accountId.toFastString() + middle + objectId.toFastString() + L"]";
}

std::pair<std::wstring, std::wstring> Joined(const LogLineParts& parts)
{
    std::wstring text, extra;
    parts.Join(text, extra);
    return { text, extra };
}

Json::Value TextConfig(const ScratchFolder& folder, bool sync, bool binary)
{
    Json::Value configuration = Config(folder);
    configuration[L"Sync"] = sync;
    configuration[L"Binary"] = binary;
    configuration[L"Level"] = 40;
    return configuration;
}

}  // namespace

// The parts join to exactly what the callers concatenated, and what a logger keeps of them no
// longer depends on anything the caller lent: the request may change or go right after the call.
TEST(LogLineParts, JoinAsTheCallersFormattedAndKeepNothingLent)
{
    const std::vector<Json::Value> records = Records();
    for (std::size_t at = 0; at < records.size(); ++at) {
        SCOPED_TRACE(at);
        const Json::Value& record = records[at];
        const auto expected = OrderLineOf(L"闪电下单", L"：撤单", record);

        std::optional<Json::Value> lent(record);
        std::optional<std::wstring> suffix(L"：撤单");
        // Texts given as temporaries are the parts' own.
        LogLineParts parts = OrderPartsOf(L"闪电下单", *suffix, *lent);
        parts.Text().Add(std::wstring(L"·temporary"));
        EXPECT_EQ(Joined(parts), std::make_pair(expected.first + L"·temporary", expected.second));
        const LogLineParts kept = std::move(parts).Kept();
        *lent = Json::Value(L"changed");
        lent.reset();
        suffix.reset();
        EXPECT_EQ(Joined(kept), std::make_pair(expected.first + L"·temporary", expected.second));

        const Json::Value accountId(L"V·1");
        LogLineParts account;
        account.Add(L"虚拟账号[").Add(Json::Value(accountId)).Add(L"] 添加持仓明细[").Add(record).Add(L"]");
        const LogLineParts accountKept = std::move(account).Kept();
        EXPECT_EQ(Joined(accountKept), std::make_pair(AccountLineOf(accountId, L"] 添加持仓明细[", record), std::wstring()));
    }
}

// More pieces than the parts hold inline, line breaks inside the extra text and at its end, and
// empty and null pieces: the same texts as concatenating them.
TEST(LogLineParts, LongRowsAndLineBreaksJoinAsConcatenated)
{
    LogLineParts parts;
    std::wstring text, extra;
    for (int i = 0; i < 20; ++i) {
        if (i % 3 == 0) {
            parts.Text().Add(Json::Value(i));
            text += Json::Value(i).toFastString();
        } else if (i % 3 == 1) {
            parts.Extra().Add(L"line\r\n");
            extra += L"line\r\n";
        } else {
            parts.Text().Add(std::wstring()).Add(static_cast<const wchar_t*>(nullptr)).Add(L"·");
            text += L"·";
        }
    }
    EXPECT_EQ(Joined(parts), std::make_pair(text, extra));
    parts.OneLineExtra();
    extra.resize(extra.size() - 2);
    EXPECT_EQ(Joined(parts), std::make_pair(text, extra));
    EXPECT_EQ(Joined(std::move(parts).Kept()), std::make_pair(text, extra));
}

// Through the logger, a line given as parts is the line the caller formatted, byte for byte, in
// text and binary files, queued or not; lines of both kinds from one thread keep their order;
// a line above the level or after Close is not written, as with a whole line.
TEST(XLoggerParts, LinesGivenAsPartsAreTheLinesTheCallerFormattedInTheirPlace)
{
    const std::vector<Json::Value> records = Records();
    for (const bool sync : { false, true }) {
        for (const bool binary : { false, true }) {
            SCOPED_TRACE(std::to_string(sync) + std::to_string(binary));
            ScratchFolder wholeFolder, partsFolder;
            {
                ClockedLogger whole(TextConfig(wholeFolder, sync, binary));
                ClockedLogger mixed(TextConfig(partsFolder, sync, binary));
                whole.Open();
                mixed.Open();
                for (std::size_t at = 0; at < records.size(); ++at) {
                    const auto order = OrderLineOf(L"快鼠下单", L"", records[at]);
                    const std::wstring account = AccountLineOf(Json::Value(L"V1"), L"] 添加持仓明细[", records[at]);
                    whole.Write(40, 14, L"下单入口", order.first, order.second);
                    whole.Write(40, 1000, L"VAccountMgr", account, L"");
                    whole.Write(30, 7, L"M", L"plain " + std::to_wstring(at), L"");
                    // The parts' logger: the same three lines, the last one written whole.
                    Json::Value request = records[at];
                    mixed.WriteParts(40, 14, L"下单入口", OrderPartsOf(L"快鼠下单", L"", request));
                    request = Json::Value(L"changed after the call");
                    LogLineParts parts;
                    parts.Add(L"虚拟账号[").Add(Json::Value(L"V1")).Add(L"] 添加持仓明细[").Add(records[at]).Add(L"]");
                    mixed.WriteParts(40, 1000, L"VAccountMgr", std::move(parts));
                    mixed.Write(30, 7, L"M", L"plain " + std::to_wstring(at), L"");
                    mixed.WriteParts(41, 14, L"下单入口", OrderPartsOf(L"above the level", L"", request));
                }
                mixed.Close();
                mixed.WriteParts(40, 14, L"下单入口", OrderPartsOf(L"after close", L"", records[0]));
            }
            ASSERT_EQ(wholeFolder.Files().size(), 1u);
            ASSERT_EQ(partsFolder.Files().size(), 1u);
            // One clock, one calling thread: the files are the same bytes.
            const std::string wholeBytes = ReadBytes(wholeFolder.Path() / wholeFolder.Files()[0]);
            const std::string partsBytes = ReadBytes(partsFolder.Path() / partsFolder.Files()[0]);
            EXPECT_EQ(partsBytes, wholeBytes);
            if (!binary) {
                EXPECT_EQ(ReadLines(partsFolder.Path() / partsFolder.Files()[0]).size(), 3 * records.size());
            }
        }
    }
}

// A full queue holds a line given as parts back as it holds a whole line, and Close writes
// every line it accepted, in the order they were given.
TEST(XLoggerParts, AFullQueueAndCloseLoseNoLineGivenAsParts)
{
    ScratchFolder folder;
    HeldLogger logger(TextConfig(folder, false, false));
    logger.Open();
    for (std::size_t i = 0; i + 1 < RecordQueue::Capacity; ++i) logger.Write(1, 1, L"M", L"x", L"");
    const Json::Value record = Records()[1];
    std::thread producer([&] {
        logger.WriteParts(40, 14, L"下单入口", OrderPartsOf(L"闪电下单", L"：first", record));
        logger.WriteParts(40, 14, L"下单入口", OrderPartsOf(L"闪电下单", L"：waited", record));
        logger.Write(40, 14, L"下单入口", L"whole after", L"");
    });
    while (logger.QueueOf().WaitingProducers() != 1) std::this_thread::yield();
    EXPECT_EQ(logger.QueueOf().Count(), RecordQueue::Capacity);
    logger.m_release = true;
    producer.join();
    logger.Close();
    const auto lines = ReadLines(folder.Path() / folder.Files()[0]);
    ASSERT_EQ(lines.size(), RecordQueue::Capacity + 2);
    EXPECT_NE(lines[lines.size() - 3].find(L"[ 闪电下单：first"), std::wstring::npos);
    EXPECT_NE(lines[lines.size() - 2].find(L"[ 闪电下单：waited"), std::wstring::npos);
    EXPECT_NE(lines.back().find(L"[ whole after"), std::wstring::npos);
}

// The service hands parts to the logger of their id; an unknown id or a level above the
// logger's writes nothing.
TEST(LogServiceParts, PartsReachTheLoggerOfTheirIdOnly)
{
    ScratchFolder folder;
    Veko::Log::LoggerMgr manager;
    Veko::Log::OrderTrace trace { [] { return std::int64_t { 0 }; } };
    Veko::Log::LogService service(manager, trace);
    Json::Value own = TextConfig(folder, false, false);
    own[L"Id"] = 7;
    ASSERT_EQ(service.CreateLogger(own), 7);
    const Json::Value record = Records()[0];
    service.WriteLogParts(7, 40, 14, L"下单入口", OrderPartsOf(L"传统下单", L"", record));
    service.WriteLogParts(99, 40, 14, L"下单入口", OrderPartsOf(L"unknown id", L"", record));
    service.WriteLogParts(7, 41, 14, L"下单入口", OrderPartsOf(L"above the level", L"", record));
    service.CloseLogger(7);
    const auto lines = ReadLines(folder.Path() / folder.Files()[0]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L" 下单入口 L40 T14 [ 传统下单"), std::wstring::npos);
}

}  // namespace log_line_parts_test
