// The quote wire's answer parsers, as the connection's registry makes them, writing into the
// real base quote data service: the first byte picks a registry row, the rest is the body.
// Each run starts from the same two markets with two instruments each, so a run never
// depends on what earlier inputs stored.
#include <cstdint>
#include <memory>
#include <vector>

#include "basequote/BaseQuoteDataSvc.h"
#include "quotecom/quote/quote_connect.h"
#include "quotecom/net/socket_io.h"
#include "quotecom/template_parser.h"
#include "support/service_stage.h"
#include "support/subscribe_service.h"

namespace {

using namespace Veko::QuoteCom;
using Veko::Utility::Handle;

struct Stage {
    Stage()
    {
        templates.Load(VEKO_TEMPLATE_FILE);
        SetNetLineSink([](const std::wstring&) { });  // the console lines of millions of runs say nothing
        stage.Add(log);
        stage.Add(subscribe);
        stage.Add(data);
    }

    void Reset()
    {
        {
            std::lock_guard<std::mutex> guard(subscribe->lock);
            subscribe->statuses.clear();
            subscribe->texts.clear();
            subscribe->quotes.clear();
            subscribe->requests.clear();
        }
        data->ClearMarkets();
        for (const auto& [market, codes] : { std::pair { 2000, std::vector<std::wstring> { L"rb2405", L"rb2410" } },
                                             std::pair { 1, std::vector<std::wstring> { L"600000", L"000001" } } }) {
            data->AddMarket(market);
            for (const std::wstring& code : codes) {
                Veko::BaseItemData item;
                item.MarketID = market;
                item.VKCode = code;
                item.PriceRate = 1000;
                item.Deci = 2;
                data->AddItem(item);
            }
        }
    }

    TemplateParser templates;
    quotetest::ServiceStage stage;
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    Handle<quotetest::RecordingSubscribeSvc> subscribe { new quotetest::RecordingSubscribeSvc };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> data { new Veko::BaseQuote::BaseQuoteDataSvc };
};

Stage& TheStage()
{
    static Stage* stage = new Stage;  // never destroyed: the process's services outlive every run
    return *stage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    Stage& stage = TheStage();
    const std::vector<QuoteParserRow>& rows = QuoteParserRows();
    const QuoteParserRow& row = rows[data[0] % rows.size()];
    if (!row.make) return 0;
    std::unique_ptr<DynPackageParser> parser = row.make();
    const PacketTemplate* found = stage.templates.Find(parser->GetTemplateID());
    if (!found) return 0;
    stage.Reset();
    parser->SetTemplate(*found);
    parser->BuildTables();
    // The body in a block of exactly its size, so a read past it is caught.
    std::vector<std::uint8_t> body(data + 1, data + size);
    parser->Parse(body.data(), static_cast<int>(body.size()));
    return 0;
}
