#include "charts/component/ChartWindowMakers.h"

#include <mutex>

#include "charts/kline/KGraphIndex.h"

namespace zrgraph {

namespace {

std::mutex g_chartMakersLock;
ChartWindowMakers g_chartWindowMakers;
// The parts this library has itself; the others come from the libraries that make them.
ChartPartMakers InitialChartPartMakers()
{
    ChartPartMakers makers;
    makers.klineGraphLayer = &MakeKLineGraphLayer;
    return makers;
}
ChartPartMakers g_chartPartMakers = InitialChartPartMakers();

}  // namespace

ChartWindowMakers GetChartWindowMakers()
{
    std::lock_guard guard(g_chartMakersLock);
    return g_chartWindowMakers;
}

void SetChartWindowMakers(const ChartWindowMakers& makers)
{
    std::lock_guard guard(g_chartMakersLock);
    g_chartWindowMakers = makers;
}

ChartPartMakers GetChartPartMakers()
{
    std::lock_guard guard(g_chartMakersLock);
    return g_chartPartMakers;
}

void SetChartPartMakers(const ChartPartMakers& makers)
{
    std::lock_guard guard(g_chartMakersLock);
    g_chartPartMakers = makers;
}

}  // namespace zrgraph
