// Puts the quote decoder's batch decoding, the file answers and the download loop into a
// quote session's decoder table (the component does this at start, before any session).
#pragma once

#include "quotecom/qsession/quote_decoders.h"

namespace Veko::QuoteCom {

void InstallPacketDecoders(QuoteAnswerDecoders& decoders);

}  // namespace Veko::QuoteCom
