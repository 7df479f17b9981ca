/*
 * Resets chart records to their member defaults and frees a text pair's storage.
 */
#include "charts/common/ChartValues.h"

void InitChartDataRequest(ChartDataRequest& record) { record = ChartDataRequest {}; }

void InitIndicatorScaleState(IndicatorScaleState& record) { record = IndicatorScaleState {}; }

void ReleaseTextPair(TextPair& record)
{
    // Swapping with a temporary gives up the buffer; clear() may keep it.
    std::wstring().swap(record.first);
    std::wstring().swap(record.second);
}
