// What the library exports: the factory and the version text.
#include "TraderApiObject.h"

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char*)
{
    // No exception crosses into the host.
    try {
        return new Veko::TraderApi::TraderApiObject();
    } catch (...) {
        return nullptr;
    }
}

const char* CThostFtdcTraderApi::GetApiVersion() { return Veko::TraderApi::kApiVersion; }
