// The installed decoders in a quote session logged in to the quote simulator: served files are
// downloaded into the save folder, and base-data answers reach the data service.
#include <fstream>

#include "../qsession/qsession_support.h"
#include "decoder_support.h"
#include "file_support.h"
#include "quotecom/decoder/install_decoders.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

class SessionDecoders : public QuoteSessionFixture {
protected:
    void SetUp() override
    {
        decodertest::Store();
        std::filesystem::create_directories(Served("public"));
        std::filesystem::create_directories(Served("broker/9"));
        std::filesystem::create_directories(filetest::Utf8(save.Path()));

        using namespace sim::market;
        stage.model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        stage.clock = std::make_shared<MarketClock>(ClockMode::Manual, stage.model->GetCalendar(), TimeOf(20261110, 600));
        sim::quote::QuoteSimOptions options;
        options.accounts = { { "u", "" } };
        options.templatePath = std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
        options.filesRoot = filetest::Utf8(served.Path());
        stage.quoteSim = std::make_unique<sim::quote::QuoteSim>(stage.model, stage.clock, options);
        std::string error;
        ASSERT_TRUE(stage.quoteSim->Start(0, 0, &error)) << error;
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get()));

        ConnectMgr::Instance().Start();
        session = new QuoteSession;
        QuoteAnswerDecoders decoders = SimDecoders();
        InstallPacketDecoders(decoders);
        session->SetDecoders(decoders);
    }
    void TearDown() override
    {
        QuoteSessionFixture::TearDown();
        VekoDecoder::GetInstance().StopWorkers();
    }

    std::string Served(const std::string& relative) { return filetest::Utf8(served.Path()) + "/" + relative; }
    void Serve(const std::string& relative, const std::string& bytes)
    {
        std::ofstream out(Served(relative), std::ios::binary);
        out << bytes;
    }
    std::string Saved(const std::string& name) { return filetest::ReadAll(filetest::Utf8(save.Path()) + "/" + name); }

    quotetest::ScratchFolder served;
    quotetest::ScratchFolder save;
    Handle<decodertest::ExtDataRecorder> data { new decodertest::ExtDataRecorder };
};

TEST_F(SessionDecoders, DownloadFileWritesServedFilesIntoTheSaveFolder)
{
    const filetest::Bytes big = filetest::Pattern(70000, 9);
    Serve("public/big.bin", std::string(big.begin(), big.end()));
    Serve("public/note.ini", "[A]\r\nB=1\r\n");
    Serve("broker/9/mine.txt", "broker's");
    ASSERT_TRUE(LoginActive());

    EXPECT_TRUE(session->DownloadFile(L"big.bin", save.Path(), true));
    EXPECT_EQ(Saved("big.bin"), std::string(big.begin(), big.end()));
    EXPECT_TRUE(session->DownloadFile(L"note.ini", save.Path(), true));
    EXPECT_EQ(Saved("note.ini"), "[A]\r\nB=1\r\n");
    Json::Value parameters(Json::objectValue);
    parameters[L"FileName"] = L"mine.txt";
    parameters[L"SavePath"] = save.Path();
    parameters[L"PublicFile"] = false;
    EXPECT_TRUE(session->CallFunction(Json::Value(L"DownloadFile"), parameters, Json::Value()));
    EXPECT_EQ(Saved("mine.txt"), "broker's");
    // Three chunks of 32768 bytes at most for the large file.
    EXPECT_EQ(Requests("quote", 182).size(), 3u + 1u + 1u);

    // A copy that is current is left as it is; a missing file fails.
    EXPECT_TRUE(session->DownloadFile(L"note.ini", save.Path(), true));
    EXPECT_EQ(filetest::Fields(Joined(Requests("quote", 182).back())).count(2), 1u);
    EXPECT_FALSE(session->DownloadFile(L"absent.txt", save.Path(), true));
    EXPECT_FALSE(std::filesystem::exists(filetest::Utf8(save.Path()) + "/absent.txt"));
    // Every request was finished and forgotten.
    EXPECT_EQ(session->MainConnection()->Requests().WindowSize(), 0u);
    EXPECT_EQ(session->MainConnection()->Requests().QueueSize(), 0u);
}

TEST_F(SessionDecoders, BaseDataAnswersReachTheDataService)
{
    data->AddStock(2000, L"rb2701");
    data->AddStock(2000, L"rb2705");
    ASSERT_TRUE(LoginActive());
    Json::Value items(Json::arrayValue);
    items.append(Json::Value(Json::objectValue));
    items[0][L"MarketID"] = 2000;
    ASSERT_TRUE(session->CallFunction(Json::Value(L"FuturesBaseData"), items, Json::Value()));
    ASSERT_TRUE(WaitUntil([&] { return data->Count() >= 2; }));
    const auto records = data->Records();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) {
        EXPECT_EQ(r.key.DataType, L"FuturesBaseData");
        EXPECT_EQ(r.data[L"2004"], Json::Value(L"rb"));
        EXPECT_TRUE(r.data[L"2005"] == Json::Value(77) || r.data[L"2005"] == Json::Value(78));
    }
}

}  // namespace
