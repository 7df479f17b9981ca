#include "charts/component/ChartWindowMakers.h"

#include <mutex>

namespace zrgraph {

namespace {

std::mutex g_chartMakersLock;
ChartWindowMakers g_chartWindowMakers;
ChartPartMakers g_chartPartMakers;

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
