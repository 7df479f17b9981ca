#include "quotecom/decoder/base_data_parsers.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/DataKey.h"

namespace Veko::QuoteCom {

int BaseDataDPParser::Parse(const std::uint8_t* body, int length)
{
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return 0;
    // A walk that fails part-way still stores what was read; one that cannot start reads nothing.
    OnBegin();
    Walk(body, length, false);
    const std::shared_ptr<Veko::STKPTR> stock = data->FindStock(MarketID(), Code(), Json::Value());
    if (!stock) return 0;
    Veko::DataKey key;
    key.Stock = *stock;
    key.DataType = KindName();
    data->SetExtDataRecord(key, Fields(), false);
    return 1;
}

}  // namespace Veko::QuoteCom
