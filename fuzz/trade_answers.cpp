// The trade front's answers and pushes as the trader API reads them: the input's zero-ended
// records go, as one payload ending with an empty record, to the answer readers, and each
// alone to the push readers; the records they publish reach a listener that checks their texts end within their fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TraderApiObject.h"

namespace {

using namespace Veko::TraderApi;

// Every text field of what it is given must end within its field, as the host reads them with
// strlen; a few of them, one of each record, stand for the rest.
template <std::size_t N> void Ended(const char (&text)[N])
{
    if (::strnlen(text, N) == N) std::abort();
}

class CheckingSpi : public CThostFtdcTraderSpi {
public:
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int, bool) override
    {
        if (login) Ended(login->UserID);
        Check(info);
    }
    void OnRtnOrder(CThostFtdcOrderField* order) override { Check(order); }
    void OnRtnTrade(CThostFtdcTradeField* trade) override { Check(trade); }
    void OnRspQryOrder(CThostFtdcOrderField* order, CThostFtdcRspInfoField* info, int, bool) override
    {
        Check(order);
        Check(info);
    }
    void OnRspQryTrade(CThostFtdcTradeField* trade, CThostFtdcRspInfoField* info, int, bool) override
    {
        Check(trade);
        Check(info);
    }
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* position, CThostFtdcRspInfoField* info, int,
                                  bool) override
    {
        if (position) Ended(position->InstrumentID);
        Check(info);
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info, int, bool) override
    {
        if (order) Ended(order->InstrumentID);
        Check(info);
    }

private:
    static void Check(const CThostFtdcRspInfoField* info)
    {
        if (info) Ended(info->ErrorMsg);
    }
    static void Check(const CThostFtdcOrderField* order)
    {
        if (!order) return;
        Ended(order->InstrumentID);
        Ended(order->OrderSysID);
        Ended(order->OrderRef);
        Ended(order->StatusMsg);
    }
    static void Check(const CThostFtdcTradeField* trade)
    {
        if (!trade) return;
        Ended(trade->InstrumentID);
        Ended(trade->TradeID);
        Ended(trade->OrderSysID);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string records(reinterpret_cast<const char*>(data), size);
    const std::string payload = records + std::string(2, '\0');
    CheckingSpi spi;
    auto* api = new TraderApiObject();
    api->RegisterSpi(&spi);
    api->ProcessData(payload.c_str(), true);
    for (const char* record = payload.c_str(); *record != '\0'; record += std::char_traits<char>::length(record) + 1)
        api->ProcessNotify(record);
    api->Release();
    return 0;
}
