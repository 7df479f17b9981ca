// What a quote push asks of the options data centre. Written over the centre's type so that the
// choice of refreshes can be checked against a recording centre.
#pragma once

#include "sdk/quote/STKPTR.h"

namespace Veko {

// An option refreshes its own figures; a subject refreshes those of its options that someone
// wants (keepWanted narrows the subject's options to them). New static data also refreshes the
// volatility from the previous close.
template <class Centre, class KeepWanted>
void RefreshOptionsOnPush(Centre& centre, const STKPTR& stock, bool isNewStatic, KeepWanted&& keepWanted)
{
    if (centre.IsOption(stock)) {
        centre.RefreshOptionAnalytics(stock);
        if (isNewStatic) centre.RefreshPreCloseVolatility(stock);
        return;
    }
    if (!centre.IsOptionSubject(stock)) return;
    const auto options = keepWanted(centre.CopyOptionsOfSubject(stock));
    centre.RefreshSubjectOptions(stock, options);
    if (!isNewStatic) return;
    for (const STKPTR& option : options) centre.RefreshPreCloseVolatility(option);
}

}  // namespace Veko
