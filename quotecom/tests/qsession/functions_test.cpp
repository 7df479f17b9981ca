// Data functions, session functions and file downloads of a quote session.
#include <gtest/gtest.h>

#include "qsession_support.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

class QuoteSessionFunctions : public QuoteSessionFixture {
protected:
    bool WaitCount(const std::string& server, int type, std::size_t n)
    {
        return WaitUntil([&] { return Requests(server, type).size() >= n; });
    }
    Json::Value Call(const std::wstring& name, const Json::Value& input = Json::Value(Json::objectValue))
    {
        Json::Value call = input;
        call[L"Function"] = name;
        return session->Do(call);
    }
};

TEST_F(QuoteSessionFunctions, DataFunctionsSendTheirBodies)
{
    ASSERT_TRUE(LoginActive());
    EXPECT_FALSE(session->CallFunction(Json::Value(L"Other"), Json::Value(), Json::Value()));
    EXPECT_EQ(ErrCode(), 9);
    EXPECT_EQ(ErrMsg(), L"无效的请求功能号:Other");

    EXPECT_TRUE(session->CallFunction(Json::Value(L"StockBaseData"), Json::Value(Json::arrayValue), Json::Value()));
    ASSERT_TRUE(WaitCount("quote", 183, 1));
    EXPECT_EQ(Joined(Requests("quote", 183)[0]), "1=2|2=0");

    Json::Value items(Json::arrayValue);
    items.append(Json::Value(Json::objectValue));
    items[0][L"GroupID"] = 4;
    items.append(Json::Value(Json::objectValue));
    items[1][L"MarketID"] = 1;
    items[1][L"VKCode"] = L"rb2701";
    EXPECT_TRUE(session->CallFunction(Json::Value(L"FuturesBaseData"), items, Json::Value()));
    Json::Value stock(Json::objectValue);
    stock[L"MarketID"] = 1;
    stock[L"VKCode"] = L"rb2701";
    EXPECT_TRUE(session->CallFunction(Json::Value(L"WeightData"), stock, Json::Value()));
    ASSERT_TRUE(WaitCount("quote", 183, 3));
    const auto sent = Requests("quote", 183);
    EXPECT_EQ(Joined(sent[1]), "1=103|2=2|5=4|3=1|4=rb2701");
    EXPECT_EQ(Joined(sent[2]), "1=14|2=1|3=rb2701");

    stock[L"VKCode"] = L"rb|2=0";
    EXPECT_FALSE(session->CallFunction(Json::Value(L"PriceVolumeDistribution"), stock, Json::Value()));
    EXPECT_EQ(ErrCode(), ErrForgedField);

    EXPECT_TRUE(session->CallFunction(Json::Value(L"SubscribeMainFund"), Json::Value(), Json::Value()));
    ASSERT_TRUE(WaitCount("quotepush", 188, 1));
    EXPECT_EQ(Joined(Requests("quotepush", 188)[0]), "1=20|2=0");
}

TEST_F(QuoteSessionFunctions, FunctionsNeedReadyConnections)
{
    EXPECT_FALSE(session->CallFunction(Json::Value(L"StockBaseData"), Json::Value(Json::arrayValue), Json::Value()));
    EXPECT_EQ(ErrCode(), 7);
    EXPECT_FALSE(session->CallFunction(Json::Value(L"UnsubscribeMainFund"), Json::Value(), Json::Value()));
    EXPECT_EQ(ErrCode(), 7);
    EXPECT_TRUE(Call(L"UploadRemoteLog").isNull());
    EXPECT_EQ(Call(L"ChangePassword"), Json::Value(false));
    EXPECT_EQ(ErrCode(), 8);
    EXPECT_TRUE(Call(L"ReinitTemplateParser").isNull());
    EXPECT_TRUE(Call(L"Unknown").isNull());
}

TEST_F(QuoteSessionFunctions, ChangeOfPasswordIsReportedByMessage)
{
    ASSERT_TRUE(session->Login(Settings(L"demo", L"123456")));
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }));

    Json::Value input(Json::objectValue);
    input[L"NewPassword"] = L"654321";
    input[L"Sync"] = true;
    EXPECT_EQ(Call(L"ChangePassword", input), Json::Value(true));
    // The stored password stays: the old one is wrong now.
    input[L"NewPassword"] = L"abc";
    EXPECT_EQ(Call(L"ChangePassword", input), Json::Value(true));
    const auto results = stage.normal->Payloads(Veko::Interface::MsgQuoteRequestResult);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0][L"ReqType"].asInt(), 189);
    EXPECT_EQ(results[0][L"ErrorCode"].asInt(), 0);
    EXPECT_EQ(results[1][L"ErrorCode"].asInt(), 1004);
    EXPECT_EQ(results[1][L"ErrorDescription"].asString(), L"原密码错误");

    input[L"NewPassword"] = L"a|4=b";
    EXPECT_EQ(Call(L"ChangePassword", input), Json::Value(false));
    EXPECT_EQ(ErrCode(), ErrForgedField);
    EXPECT_EQ(ErrMsg().find(L"a|4=b"), std::wstring::npos);
}

TEST_F(QuoteSessionFunctions, RemoteLogUploadAnswersTheOutcome)
{
    ASSERT_TRUE(LoginActive());
    Json::Value input(Json::objectValue);
    input[L"LogID"] = 1000001;
    input[L"Content"] = L"QUJD";
    input[L"PublicKeyVer"] = L"123";
    input[L"Option"][L"Sync"] = true;
    input[L"Option"][L"Timeout"] = 5000;
    const Json::Value answer = Call(L"UploadRemoteLog", input);
    EXPECT_EQ(answer[L"Result"], Json::Value(true));
    EXPECT_EQ(answer[L"ErrCode"], Json::Value(0));
    ASSERT_TRUE(WaitCount("quote", 194, 1));
    EXPECT_EQ(Joined(Requests("quote", 194)[0]), "1=1000001|2=QUJD|4=123");
    // The record was read and removed.
    EXPECT_EQ(session->MainConnection()->Requests().GetPacketType(Requests("quote", 194)[0].requestId), -1);

    sim::ScenarioRule refuse;
    refuse.server = "quote";
    refuse.packetType = 194;
    refuse.reply = sim::ScenarioRule::Reply::Error;
    refuse.errorCode = 31;
    refuse.errorText = "拒绝";
    stage.quoteSim->Hooks()->Add(refuse);
    const Json::Value refused = Call(L"UploadRemoteLog", input);
    EXPECT_EQ(refused[L"Result"], Json::Value(false));
    EXPECT_EQ(refused[L"ErrCode"], Json::Value(31));

    input[L"Option"] = Json::Value();
    EXPECT_EQ(Call(L"UploadRemoteLog", input)[L"Result"], Json::Value(true));
}

TEST_F(QuoteSessionFunctions, DownloadsReportTheirTasksOutcome)
{
    std::vector<int> numbers;
    bool fail = false;
    QuoteAnswerDecoders decoders = SimDecoders();
    decoders.runDownloads = [&](FileDownloadQueue& queue, QuoteSession&) {
        while (const auto task = queue.Pop()) {
            numbers.push_back(task->number);
            task->failed = fail;
            queue.PutFinished(task);
        }
    };
    session->SetDecoders(decoders);
    Json::Value file(Json::objectValue);
    file[L"FileName"] = L"a.txt";
    // Without a main connection nothing runs.
    EXPECT_FALSE(session->CallFunction(Json::Value(L"DownloadFile"), file, Json::Value()));
    EXPECT_TRUE(numbers.empty());

    ASSERT_TRUE(LoginActive());
    EXPECT_TRUE(session->CallFunction(Json::Value(L"DownloadFile"), file, Json::Value()));
    file[L"PublicFile"] = false;
    fail = true;
    EXPECT_FALSE(session->CallFunction(Json::Value(L"DownloadFile"), file, Json::Value()));
    // The first run also fetched the file queued while there was no connection.
    EXPECT_EQ(numbers, (std::vector<int> { -1, -1, 9 }));

    session->SetDecoders(SimDecoders());
    EXPECT_FALSE(session->DownloadFile(L"b.txt", L"", true));
    EXPECT_EQ(ErrCode(), 10);
    EXPECT_EQ(ErrMsg(), L"文件下载任务丢失");
}

}  // namespace
