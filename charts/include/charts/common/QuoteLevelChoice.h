// The quote level (how many book levels the panels show) a chart or panel chooses: every window
// hears of it through 10000866 {"QuoteLevel": level} and it is kept as "行情配置"."行情档位".
#pragma once

// Posts the notice and stores the level; the option is left alone without the option service.
void PublishQuoteLevel(int level);
