// The services the answer parsers look up on every parse; each is empty when absent.
#pragma once

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::QuoteCom::Answers {

inline Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DataService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

inline Veko::Utility::Handle<Veko::Interface::QuoteSubscribeSvcI> SubscribeService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

inline Veko::Utility::Handle<Veko::Interface::LogServiceI> LogService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
}

}  // namespace Veko::QuoteCom::Answers
