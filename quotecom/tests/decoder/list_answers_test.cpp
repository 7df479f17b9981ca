// A file list answered in several packets under one request id, through the session's answer
// dispatcher and the real download loop: every listed file is written and the list task is done.
#include <thread>

#include "../qsession/qsession_support.h"
#include "file_support.h"
#include "quotecom/decoder/install_decoders.h"
#include "quotecom/qsession/quote_packet_types.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

constexpr int kFile = PacketFile;

filetest::Bytes Answer(std::uint16_t requestId, const filetest::AnswerHead& head, const std::string& data)
{
    filetest::Bytes bytes = filetest::FileAnswer(head, filetest::Bytes(data.begin(), data.end()));
    bytes[8] = static_cast<std::uint8_t>(requestId & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(requestId >> 8);
    return bytes;
}

// The session's own link, with the answers played by a thread once the loop has taken the last one.
class ListLink : public SessionFileLink {
public:
    using Script = std::function<std::vector<filetest::Bytes>(std::uint16_t requestId)>;

    ListLink(QuoteSession& session, Script script, std::thread& player, std::vector<int>& pendingBetween)
        : SessionFileLink(session), m_session(session), m_script(std::move(script)), m_player(player),
          m_pendingBetween(pendingBetween)
    {
    }
    bool Active() override { return true; }
    bool Register(std::uint16_t requestId, const std::string& body, std::shared_ptr<RequestEvent> event,
                  AnswerHolder* holder) override
    {
        if (!SessionFileLink::Register(requestId, body, event, holder)) return false;
        Handle<VekoConnect> main(m_session.MainConnection().get());
        // The player may outlive this link (a loop that gave up early), so it takes no `this`.
        m_player = std::thread([session = &m_session, pendingBetween = &m_pendingBetween, main, event, requestId,
                                answers = m_script(requestId)] {
            for (std::size_t i = 0; i < answers.size(); ++i) {
                // The loop resets the event when it has taken an answer.
                if (!WaitUntil([&] { return !event->IsSet(); })) return;
                if (i > 0) pendingBetween->push_back(main->Requests().GetPacketType(requestId));
                session->OnPacket(main, answers[i].data(), answers[i].size());
            }
        });
        return true;
    }
    std::uint32_t AnswerWaitMs() const override { return 5000; }

private:
    QuoteSession& m_session;
    Script m_script;
    std::thread& m_player;
    std::vector<int>& m_pendingBetween;
};

class QuoteSessionFileList : public QuoteSessionFixture {
protected:
    void SetUp() override
    {
        QuoteSessionFixture::SetUp();
        // The connection never connects: the answers come from the test.
        ConnectMgr::Instance().Stop();
        QuoteAnswerDecoders decoders = SimDecoders();
        InstallPacketDecoders(decoders);
        decoders.packet = [this](const std::uint8_t*, std::size_t length, const Handle<VekoConnect>&) {
            pushed.push_back(length);
            return true;
        };
        decoders.runDownloads = [this](FileDownloadQueue& queue, QuoteSession& owner) {
            ListLink link(owner, script, player, pendingBetween);
            queue.RunDownloads(link);
        };
        session->SetDecoders(decoders);
        session->Login(Settings());
        session->MainConnection()->SetState(StateReady);
    }
    void TearDown() override
    {
        if (player.joinable()) player.join();
        QuoteSessionFixture::TearDown();
    }
    std::string Saved(const std::string& name) { return filetest::ReadAll(filetest::Utf8(save.Path()) + "/" + name); }

    quotetest::ScratchFolder save;
    ListLink::Script script;
    std::thread player;
    std::vector<int> pendingBetween;
    std::vector<std::size_t> pushed;
};

TEST_F(QuoteSessionFileList, AListInThreeAnswersWritesEveryFileAndFinishes)
{
    script = [](std::uint16_t id) {
        return std::vector<filetest::Bytes> {
            Answer(id, { "one.ini", 3, true }, "abc"),
            Answer(id, { "two.ini", 2, true }, "de"),
            Answer(id, { "three.ini", 1, false }, "f"),
        };
    };
    EXPECT_TRUE(session->DownloadFile(L"*.ini", save.Path(), true));
    player.join();

    EXPECT_EQ(Saved("one.ini"), "abc");
    EXPECT_EQ(Saved("two.ini"), "de");
    EXPECT_EQ(Saved("three.ini"), "f");
    // The request waited for the answers after the first; none went to the packet decoder.
    EXPECT_EQ(pendingBetween, (std::vector<int> { kFile, kFile }));
    EXPECT_TRUE(pushed.empty());
    EXPECT_EQ(session->MainConnection()->Requests().WindowSize(), 0u);
}

TEST_F(QuoteSessionFileList, AListEndedByAnEmptyAnswerOrAnErrorFinishes)
{
    // The last packet carries no file: the list is done with what came before.
    script = [](std::uint16_t id) {
        return std::vector<filetest::Bytes> {
            Answer(id, { "a.txt", 1, true }, "x"),
            Answer(id, { "", 0, false }, ""),
        };
    };
    EXPECT_TRUE(session->DownloadFile(L"*.txt", save.Path(), true));
    player.join();
    EXPECT_EQ(Saved("a.txt"), "x");
    EXPECT_EQ(pendingBetween, (std::vector<int> { kFile }));

    // An error after the first file fails the list and finishes the request.
    pendingBetween.clear();
    script = [](std::uint16_t id) {
        filetest::Bytes refused(12 + 4, 0);
        refused[0] = 0x40;
        refused[1] = 203;
        refused[8] = static_cast<std::uint8_t>(id & 0xFF);
        refused[9] = static_cast<std::uint8_t>(id >> 8);
        refused[12] = 182;
        refused[14] = 8;
        return std::vector<filetest::Bytes> { Answer(id, { "b.txt", 1, true }, "y"), refused };
    };
    EXPECT_FALSE(session->DownloadFile(L"*.txt", save.Path(), true));
    player.join();
    EXPECT_EQ(Saved("b.txt"), "y");
    EXPECT_EQ(pendingBetween, (std::vector<int> { kFile }));
    EXPECT_TRUE(pushed.empty());
    EXPECT_EQ(session->MainConnection()->Requests().WindowSize(), 0u);
}

}  // namespace
