// The answer dispatcher with packets made by hand: notices, short and wrong answers, and
// answers that arrive where they do not belong.
#include <gtest/gtest.h>

#include "qsession_support.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

std::vector<std::uint8_t> Packet(int type, std::uint16_t requestId, const std::vector<std::uint8_t>& body = {})
{
    std::vector<std::uint8_t> bytes(12 + body.size(), 0);
    bytes[0] = 0x40;
    bytes[1] = static_cast<std::uint8_t>(type);
    bytes[8] = static_cast<std::uint8_t>(requestId & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(requestId >> 8);
    for (std::size_t i = 0; i < body.size(); ++i) bytes[12 + i] = body[i];
    return bytes;
}

std::vector<std::uint8_t> Utf16(const std::u16string& text, bool terminated)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), { 0, 0 });
    return bytes;
}

class QuoteSessionDispatcher : public QuoteSessionFixture {
protected:
    void SetUp() override
    {
        QuoteSessionFixture::SetUp();
        // Connections that exist but never connect: the test decides their states.
        ConnectMgr::Instance().Stop();
        QuoteAnswerDecoders decoders = SimDecoders();
        decoders.packet = [this](const std::uint8_t*, std::size_t length, const Handle<VekoConnect>&) {
            pushed.push_back(length);
            return true;
        };
        session->SetDecoders(decoders);
        session->Login(Settings());
        main = session->MainConnection();
        main->SetState(StateReady);
    }
    void Deliver(const Handle<QuoteConnect>& connection, const std::vector<std::uint8_t>& packet)
    {
        session->OnPacket(Handle<VekoConnect>(connection.get()), packet.data(), packet.size());
    }
    void Pending(std::uint16_t id, std::uint8_t type)
    {
        ASSERT_TRUE(main->Requests().Add(id, type, 0, { 'x' }, false, nullptr, nullptr));
    }

    Handle<QuoteConnect> main;
    std::vector<std::size_t> pushed;
};

TEST_F(QuoteSessionDispatcher, NoticesAreBoundedByThePacket)
{
    Pending(7, 180);
    std::vector<std::uint8_t> body(36, 0);
    auto text = Utf16(u"停盘", false);
    body.insert(body.end(), text.begin(), text.end());
    Deliver(main, Packet(190, 7, body));
    // Under 50 bytes: nothing.
    Deliver(main, Packet(190, 7, std::vector<std::uint8_t>(37, 0)));
    const auto notices = stage.normal->Payloads(Veko::Interface::MsgSessionNotice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].asString(), L"停盘");
    // The pending request with the same id is untouched.
    EXPECT_EQ(main->Requests().GetPacketType(7), 180);
}

TEST_F(QuoteSessionDispatcher, PacketsOutsideTheRulesAreDropped)
{
    Pending(3, 183);
    const auto whole = Packet(183, 3);
    Deliver(main, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 11));
    auto unmarked = Packet(183, 3);
    unmarked[0] = 0x41;
    Deliver(main, unmarked);
    session->PushConnection()->SetState(StateConnecting);
    Deliver(session->PushConnection(), Packet(183, 3));
    EXPECT_EQ(main->Requests().GetPacketType(3), 183);
    EXPECT_TRUE(pushed.empty());

    // Without a pending request the packet is pushed data.
    Deliver(main, Packet(183, 99, { 1, 2 }));
    EXPECT_EQ(pushed, (std::vector<std::size_t> { 14 }));
    // An answer is decoded and finishes its request.
    Deliver(main, Packet(183, 3, { 1 }));
    EXPECT_EQ(main->Requests().GetPacketType(3), -1);
}

TEST_F(QuoteSessionDispatcher, ShortLoginAnswerFailsTheLogin)
{
    Pending(1, 180);
    Deliver(main, Packet(180, 1, { 0, 1 }));
    EXPECT_EQ(session->GetSessionInfo()[L"ErrCode"].asInt(), 4);
    EXPECT_EQ(stage.normal->Payloads(Veko::Interface::MsgSessionError).size(), 1u);
    EXPECT_EQ(main->Requests().GetPacketType(1), -1);
    EXPECT_NE(session->GetStatus(), 4);
}

TEST_F(QuoteSessionDispatcher, PasswordAnswersReportByMessage)
{
    Pending(4, 189);
    Deliver(main, Packet(189, 4));
    Pending(5, 189);
    Deliver(main, Packet(203, 5, { 189, 0 }));  // too short for its code
    const auto results = stage.normal->Payloads(Veko::Interface::MsgQuoteRequestResult);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0][L"ReqType"].asInt(), 189);
    EXPECT_EQ(results[0][L"ErrorCode"].asInt(), 0);
    EXPECT_FALSE(results[0].isMember(L"ErrorDescription"));
    EXPECT_EQ(results[1][L"ErrorCode"].asInt(), -1);
}

TEST_F(QuoteSessionDispatcher, RemoteLogRecordsStayForTheirSynchronousCaller)
{
    auto event = std::make_shared<RequestEvent>();
    ASSERT_TRUE(main->Requests().Add(6, 194, 0, { 'x' }, true, event, nullptr));
    Deliver(main, Packet(203, 6, { 194, 0, 31, 0, 0, 0 }));
    EXPECT_TRUE(event->IsSet());
    EXPECT_EQ(main->Requests().GetPacketType(6), 194);
    EXPECT_FALSE(main->Requests().IsOk(6));
    EXPECT_EQ(main->Requests().GetError(6), 31);
    // An asynchronous upload leaves nothing behind.
    Pending(8, 194);
    Deliver(main, Packet(194, 8));
    EXPECT_EQ(main->Requests().GetPacketType(8), -1);
}

}  // namespace
