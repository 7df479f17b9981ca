// Login, error and market-information answers, decoded from packets written byte by byte,
// and a login against the quote simulator through the installed decoders.
#include "quotecom/qsession/session_answers.h"

#include <gtest/gtest.h>

#include <random>

#include "../qsession/qsession_support.h"
#include "answer_packets.h"
#include "market_table_fake.h"
#include "platform/codec.h"

using namespace answertest;
using namespace Veko::QuoteCom;

namespace {

const std::wstring kRights = L"jpath://KRLT/Veko/System/Quote/MarketRights";

Json::Value Decode(const Bytes& packet) { return DecodeLoginAnswer(packet.data(), packet.size()); }

class SessionAnswers : public ::testing::Test {
protected:
    void AddData() { stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get())); }
    bool DecodeInfo(const Bytes& packet) { return DecodeMarketInfo(packet.data(), packet.size()); }

    qsessiontest::SessionStage stage;
    Handle<MarketTableFake> data { new MarketTableFake };
};

}  // namespace

TEST(LoginAnswer, EveryFieldOfAWholeAnswer)
{
    const std::string name = platform::WideToAnsi(L"上海电信");
    const Bytes packet = LoginAnswer({ { 2000, 0xFFFFFFFFu }, { 2001, 0 }, { 7, 0x80000001u } },
                                     { { 2, 11, 8001, 0xC0A80001u, name, 50, 9 } });
    const Json::Value a = Decode(packet);
    ASSERT_TRUE(a.isObject());
    EXPECT_EQ(a[L"LoginType"], Json::Value(0));
    EXPECT_EQ(a[L"Token"].asUInt(), 0xA1B2C3D4u);
    // Bytes 1..24 in Base64.
    EXPECT_EQ(a[L"TokenCode"].asString(), L"AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcY");
    EXPECT_EQ(a[L"UserType"].asInt(), 3);
    EXPECT_EQ(a[L"UserLevel"].asInt(), 7);
    EXPECT_EQ(a[L"ExpireDate"].asUInt(), 20991231u);
    ASSERT_EQ(a[L"RI"].size(), 50u);
    ASSERT_EQ(a[L"RS"].size(), 50u);
    ASSERT_EQ(a[L"RB"].size(), 100u);
    ASSERT_EQ(a[L"UserRights"].size(), 20u);
    EXPECT_EQ(a[L"RI"][0].asUInt(), 0x80000000u);
    EXPECT_EQ(a[L"RI"][49].asUInt(), 0x80000031u);
    EXPECT_EQ(a[L"RS"][49].asInt(), 60049);
    EXPECT_EQ(a[L"RB"][99].asInt(), 99);
    EXPECT_EQ(a[L"UserRights"][0].asInt(), 200);
    EXPECT_EQ(a[L"UserRights"][19].asInt(), 219);
    EXPECT_EQ(a[L"MarketRecords"].asInt(), 3);
    EXPECT_EQ(a[L"SrvRecords"].asInt(), 1);

    const Json::Value& rights = a[L"MarketRights"];
    ASSERT_EQ(rights.size(), 3u);
    EXPECT_EQ(rights[L"2000"], Json::Value(true));
    EXPECT_EQ(rights[L"2001"], Json::Value(false));
    // Bits 31 and 0: the most significant bit first.
    ASSERT_TRUE(rights[L"7"].isArray());
    ASSERT_EQ(rights[L"7"].size(), 32u);
    for (Json::ArrayIndex i = 0; i < 32; ++i) EXPECT_EQ(rights[L"7"][i].asBool(), i == 0 || i == 31) << i;

    // The server record is the one after the market records, not their bytes.
    ASSERT_EQ(a[L"SrvInfos"].size(), 1u);
    const Json::Value& s = a[L"SrvInfos"][0];
    EXPECT_EQ(s[L"SrvType"].asInt(), 2);
    EXPECT_EQ(s[L"SrvID"].asInt(), 11);
    EXPECT_EQ(s[L"Port"].asInt(), 8001);
    EXPECT_EQ(s[L"SrvAddr"].asUInt(), 0xC0A80001u);
    EXPECT_EQ(s[L"Name"].asString(), L"上海电信");
    ASSERT_EQ(s[L"UserRights"].size(), 20u);
    EXPECT_EQ(s[L"UserRights"][19].asInt(), 69);
    EXPECT_EQ(s[L"UserLevel"].asInt(), 9);
}

TEST(LoginAnswer, ShortPacketsGiveWhatTheirLengthHolds)
{
    const Bytes whole = LoginAnswer({ { 2000, 1 }, { 2001, 2 } }, { { 1, 1, 1, 1, "a", 0, 1 } });
    ASSERT_EQ(whole.size(), 473u + 12 + 44);
    Bytes typeOne = whole;
    typeOne[12] = 1;
    struct Case {
        const char* what;
        const Bytes* packet;
        std::size_t length;
        bool object;
        bool rights;
        bool servers;
    };
    const Case cases[] = {
        { "header only", &whole, 12, false, false, false },
        { "fixed part cut", &whole, 472, false, false, false },
        { "market records cut", &whole, 473 + 11, true, false, false },
        { "server record cut", &whole, 473 + 12 + 43, true, true, false },
        { "whole", &whole, whole.size(), true, true, true },
    };
    for (const Case& c : cases) {
        const Json::Value a = DecodeLoginAnswer(c.packet->data(), c.length);
        EXPECT_EQ(a.isObject(), c.object) << c.what;
        EXPECT_EQ(a.isMember(L"MarketRights"), c.rights) << c.what;
        EXPECT_EQ(a.isMember(L"SrvInfos"), c.servers) << c.what;
        if (c.object) {
            EXPECT_EQ(a[L"SrvRecords"].asInt(), 1) << c.what;
        }
    }
    // Another login type is all the answer says, from 13 bytes on.
    for (const std::size_t length : { std::size_t(13), std::size_t(472), typeOne.size() }) {
        Json::Value only(Json::objectValue);
        only[L"LoginType"] = 1;
        EXPECT_EQ(DecodeLoginAnswer(typeOne.data(), length), only) << length;
    }
    // No records: empty lists.
    const Json::Value bare = Decode(LoginAnswer({}, {}));
    EXPECT_TRUE(bare[L"MarketRights"].isObject() && bare[L"MarketRights"].empty());
    EXPECT_TRUE(bare[L"SrvInfos"].isArray() && bare[L"SrvInfos"].empty());
}

TEST(LoginAnswer, UnterminatedServerNameStopsAtItsField)
{
    const Json::Value a = Decode(LoginAnswer({}, { { 1, 2, 3, 4, "ABCDEFGHIJKL", 0x41, 5 } }));
    // The user rights after the name start with 'A': they are not part of it.
    EXPECT_EQ(a[L"SrvInfos"][0][L"Name"].asString(), L"ABCDEFGHIJKL");
}

TEST(LoginAnswer, EveryLengthAndForgedCountsStayInsideThePacket)
{
    std::vector<Bytes> sources { LoginAnswer({ { 1, 5 }, { 2, 0xFFFFFFFFu } }, { { 1, 2, 3, 4, "ABCDEFGHIJKL", 0x41, 5 } }) };
    Bytes forged = sources[0];
    PutAt(forged, 469, 0xFFFF, 2);
    PutAt(forged, 471, 0xFFFF, 2);
    sources.push_back(forged);
    std::mt19937 random(29);
    Bytes noise(600);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    noise[12] = 0;
    sources.push_back(noise);
    for (const Bytes& source : sources) {
        Bytes padded = source;
        padded.resize(600, 0x5A);
        for (std::size_t length = 0; length <= 600; ++length) {
            const auto block = Exact(padded, length);
            const Json::Value a = DecodeLoginAnswer(block.get(), length);
            if (length < 473) {
                EXPECT_EQ(a.isNull(), true) << length;
                continue;
            }
            ASSERT_TRUE(a.isObject()) << length;
            const std::size_t markets = static_cast<std::size_t>(a[L"MarketRecords"].asInt());
            const std::size_t servers = static_cast<std::size_t>(a[L"SrvRecords"].asInt());
            EXPECT_EQ(a.isMember(L"MarketRights"), length >= 473 + 6 * markets) << length;
            EXPECT_EQ(a.isMember(L"SrvInfos"), length >= 473 + 6 * markets + 44 * servers) << length;
        }
    }
}

TEST(ErrorAnswer, FromOneHundredThirtySixBytesWithTheTextBoundedByThePacket)
{
    Bytes packet(136, 0);
    packet[12] = 180;
    packet[13] = 4;
    PutAt(packet, 14, 1002, 2);
    PutUtf16At(packet, 16, u"用户名或密码错误");
    EXPECT_TRUE(DecodeErrorAnswer(packet.data(), 135).isNull());
    const Json::Value e = DecodeErrorAnswer(packet.data(), packet.size());
    EXPECT_EQ(e[L"MainType"].asInt(), 180);
    EXPECT_EQ(e[L"ChildType"].asInt(), 4);
    EXPECT_EQ(e[L"ErrorCode"].asInt(), 1002);
    EXPECT_EQ(e[L"ErrorDescription"].asString(), L"用户名或密码错误");

    // No terminator at all: the text runs to the last whole unit of the packet.
    Bytes full(137, 0);
    for (std::size_t at = 16; at + 1 < full.size(); at += 2) PutAt(full, at, u'x', 2);
    full[136] = 'y';
    const auto block = Exact(full, full.size());
    EXPECT_EQ(DecodeErrorAnswer(block.get(), full.size())[L"ErrorDescription"].asString(), std::wstring(60, L'x'));
}

TEST_F(SessionAnswers, MarketRightsFollowTheStoredLoginAnswer)
{
    // Nothing stored: every market is granted.
    EXPECT_TRUE(HasMarketRight(2000));
    EXPECT_TRUE(HasMarketRight(-1));

    const Json::Value answer = Decode(LoginAnswer({ { 2000, 0xFFFFFFFFu }, { 2001, 0 }, { 2002, 0x10 } }, {}));
    stage.container->SetJPathValue(kRights, answer[L"MarketRights"]);
    EXPECT_TRUE(HasMarketRight(2000));
    EXPECT_FALSE(HasMarketRight(2001));
    EXPECT_TRUE(HasMarketRight(2002));
    EXPECT_FALSE(HasMarketRight(2003));
    // An entry of any other kind grants nothing once rights are stored.
    Json::Value odd(Json::objectValue);
    odd[L"5"] = 1;
    stage.container->SetJPathValue(kRights, odd);
    EXPECT_FALSE(HasMarketRight(5));
}

TEST_F(SessionAnswers, MarketInformationFillsMarketsGroupsAndTheResume)
{
    AddData();
    data->markets[1].MarketID = 1;
    data->markets[1].Status = 2;
    data->creatable = { 2000 };
    const Bytes packet = MarketInfoAnswer(
        20260105, 80000,
        { { 1, u"上证", "SH", -5, 930, 1500, { { 3, u"A股", "A", 2, { 930, 1300 }, { 1130, 2359 }, 5 } } },
          { 2000,
            u"上期所",
            "SHFE",
            8,
            2100,
            1500,
            { { 1, u"螺纹", "rb", 1, { 2100 }, { 2300 }, 1 }, { 0, u"铜", "cu", 0, {}, {}, 1 } } },
          // Neither stored nor creatable: skipped with its group.
          { 3000, u"X", "X", 0, 0, 0, { { 0, u"g", "g", 0, {}, {}, 1 } } } });
    ASSERT_TRUE(DecodeInfo(packet));

    const BaseMarketData& sh = data->markets[1];
    EXPECT_EQ(sh.Name, L"上证");
    EXPECT_EQ(sh.Code, L"SH");
    EXPECT_EQ(sh.TimeZone, -5);
    EXPECT_EQ(sh.StartTime, 930);
    EXPECT_EQ(sh.EndTime, 1500);
    EXPECT_EQ(sh.Status, 2);  // members the record does not carry stay
    const MarketGroup& a = data->groups[1][0];
    EXPECT_EQ(a.Flag, 3);
    EXPECT_EQ(a.Name, L"A股");
    EXPECT_EQ(a.Code, L"A");
    EXPECT_EQ(a.AskBidCount, 5);
    EXPECT_EQ(a.TradeBegins, (std::vector<std::int32_t> { 570, 780 }));
    EXPECT_EQ(a.TradeEnds, (std::vector<std::int32_t> { 690, 1439 }));

    ASSERT_TRUE(data->markets.count(2000));
    EXPECT_EQ(data->markets[2000].Code, L"SHFE");
    ASSERT_EQ(data->groups[2000].size(), 2u);
    EXPECT_EQ(data->groups[2000][1].Name, L"铜");
    EXPECT_TRUE(data->groups[2000][1].TradeBegins.empty());
    EXPECT_FALSE(data->markets.count(3000));

    Json::Value resume(Json::objectValue);
    resume[L"UpdateDate"] = 20260105;
    resume[L"UpdateTime"] = 80000;
    EXPECT_EQ(data->infoResume, resume);  // no rights stored: no "MarketFlag"

    // With stored rights the resume carries the digest of their compact text in UTF-16LE.
    Json::Value rights(Json::objectValue);
    rights[L"2000"] = true;
    stage.container->SetJPathValue(kRights, rights);
    ASSERT_TRUE(DecodeInfo(packet));
    EXPECT_EQ(data->infoResume[L"MarketFlag"].asString(), L"6AF29FC1C4A5058DEC0E77DDFAE64977");
}

TEST_F(SessionAnswers, CutRecordsKeepTheEarlierMarketsAndSetNoResume)
{
    AddData();
    data->creatable = { 1, 2 };
    const Bytes packet = MarketInfoAnswer(1, 2,
                                          { { 1, u"a", "a", 0, 0, 0, { { 0, u"g", "g", 0, {}, {}, 1 } } },
                                            { 2, u"b", "b", 0, 0, 0, { { 0, u"g", "g", 0, {}, {}, 1 }, { 0, u"h", "h", 0, {}, {}, 1 } } } });
    struct Case {
        const char* what;
        std::size_t length;
        bool second;
    };
    const Case cases[] = {
        { "last group cut", packet.size() - 1, false },
        { "second market record cut", 30 + 140 + 69, false },
        { "header only", 30, false },
        { "below the header", 29, false },
    };
    for (const Case& c : cases) {
        data->markets.clear();
        data->groups.clear();
        data->infoResumeWrites = 0;
        const auto block = Exact(packet, c.length);
        EXPECT_FALSE(DecodeMarketInfo(block.get(), c.length)) << c.what;
        EXPECT_EQ(data->infoResumeWrites, 0) << c.what;
        EXPECT_EQ(data->markets.count(2), 0u) << c.what;
        if (c.length >= 30 + 140) {
            EXPECT_EQ(data->markets[1].Name, L"a") << c.what;
            EXPECT_EQ(data->groups[1].size(), 1u) << c.what;
        }
    }
    // A group count past the packet is refused before its market is written.
    Bytes forged = packet;
    PutAt(forged, 30 + 58, 0xFFFF, 2);
    data->markets.clear();
    EXPECT_FALSE(DecodeInfo(forged));
    EXPECT_TRUE(data->markets.empty());
}

TEST_F(SessionAnswers, TextsStopAtTheirFieldsAndTradeFieldsAtFour)
{
    AddData();
    data->creatable = { 9 };
    // A 21-unit name, a 9-byte code and a 9-byte group code, none terminated; eight trade fields announced.
    const std::u16string longName(21, u'名');
    const Bytes packet = MarketInfoAnswer(
        1, 1,
        { { 9, longName, "ABCDEFGHI", 1, 0, 0, { { 0, longName, "abcdefghi", 8, { 900, 1000, 1100, 1300 }, { 930, 1030, 1130, 1330 }, 1 } } } });
    // The group is the packet's last record: reading past four trade fields would leave the packet.
    const auto block = Exact(packet, packet.size());
    ASSERT_TRUE(DecodeMarketInfo(block.get(), packet.size()));
    EXPECT_EQ(data->markets[9].Name, std::wstring(21, L'名'));
    EXPECT_EQ(data->markets[9].Code, L"ABCDEFGHI");
    const MarketGroup& g = data->groups[9][0];
    EXPECT_EQ(g.Name, std::wstring(21, L'名'));
    EXPECT_EQ(g.Code, L"abcdefghi");
    EXPECT_EQ(g.TradeBegins, (std::vector<std::int32_t> { 540, 600, 660, 780 }));
    EXPECT_EQ(g.TradeEnds, (std::vector<std::int32_t> { 570, 630, 690, 810 }));
}

TEST_F(SessionAnswers, NoDataServiceDecodesNothing)
{
    const Bytes packet = MarketInfoAnswer(1, 1, {});
    EXPECT_FALSE(DecodeInfo(packet));
    AddData();
    EXPECT_TRUE(DecodeInfo(packet));
    EXPECT_EQ(data->infoResumeWrites, 1);
}

TEST_F(SessionAnswers, InstalledDecodersCallTheDecoders)
{
    QuoteAnswerDecoders decoders;
    InstallSessionAnswerDecoders(decoders);
    ASSERT_TRUE(decoders.loginAnswer && decoders.errorAnswer && decoders.marketInfo);
    const Bytes login = LoginAnswer({ { 2000, 0xFFFFFFFFu } }, {});
    EXPECT_EQ(decoders.loginAnswer(login.data(), login.size()), Decode(login));
    EXPECT_TRUE(decoders.errorAnswer(login.data(), 135).isNull());
    AddData();
    const Bytes info = MarketInfoAnswer(7, 8, {});
    decoders.marketInfo(info.data(), info.size());
    EXPECT_EQ(data->infoResume[L"UpdateDate"].asInt(), 7);
}

namespace {

class SimulatorLogin : public qsessiontest::QuoteSessionFixture {
protected:
    void SetUp() override
    {
        QuoteSessionFixture::SetUp();
        QuoteAnswerDecoders decoders;
        InstallSessionAnswerDecoders(decoders);
        session->SetDecoders(decoders);
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get()));
        data->createAny = true;
    }
    Handle<MarketTableFake> data { new MarketTableFake };
};

}  // namespace

TEST_F(SimulatorLogin, LogsInStoresTheAnswerAndReadsTheMarketInformation)
{
    ASSERT_TRUE(LoginActive());
    const Json::Value rights = stage.container->GetJPathValue(kRights, Json::Value());
    ASSERT_TRUE(rights.isObject());
    EXPECT_FALSE(rights.empty());
    EXPECT_EQ(rights[L"2000"], Json::Value(true));
    EXPECT_TRUE(HasMarketRight(2000));
    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/ExpireDate", Json::Value()).asUInt(), 20991231u);
    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/RB", Json::Value())[6].asInt(), 0xF7);
    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/TokenCode", Json::Value()).asString().size(), 32u);

    ASSERT_TRUE(session->RequestNameTables(Json::Value()));
    ASSERT_TRUE(qsessiontest::WaitUntil([&] { return data->infoResumeWrites > 0; }));
    EXPECT_EQ(data->infoResume[L"UpdateDate"].asInt(), 20260105);
    EXPECT_EQ(data->infoResume[L"MarketFlag"].asString().size(), 32u);
    ASSERT_TRUE(data->markets.count(2000));
    EXPECT_EQ(data->groups[2000].size(), 3u);
}

TEST_F(SimulatorLogin, ARefusedLoginCarriesTheServersErrorText)
{
    ASSERT_TRUE(session->Login(Settings(L"u", L"wrong")));
    ASSERT_TRUE(qsessiontest::WaitUntil([&] { return ErrCode() == 4 && session->GetStatus() == 0; }));
    EXPECT_EQ(ErrMsg(), L"用户名或密码错误(1002)");
    EXPECT_TRUE(stage.container->GetJPathValue(kRights, Json::Value()).isNull());
}
