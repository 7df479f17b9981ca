// The K-line window the trade-line tests draw on.
#pragma once

#include <memory>

#include "sdk/util/ItemData.h"
#include "testing/HostWindow.h"
#include "../kline/kline_world.h"

namespace tradelinetest {

// rb2705 over the host's record, 400 × 300, its main graph spanning 3400–3600 at a price factor
// and rate of 1.
inline std::unique_ptr<kline_world::TestWindow> MakeRebarKLineWindow(chartstest::HostWindow& host)
{
    auto window = std::make_unique<kline_world::TestWindow>(&host.record);
    window->ApplyDefaults();
    window->CreateGraphs();
    window->SetPos(0, 0, 400, 300);
    chartstest::FakeGraphLayer* main = kline_world::Layer(0);
    main->hasRange = true;
    main->minValue = 3400;
    main->maxValue = 3600;
    window->m_priceFactor = 1;
    auto item = std::make_shared<Veko::BaseItemData>();
    item->PriceRate = 1;
    window->m_itemData = item;
    window->m_dataKey.Stock = Veko::STKPTR(1, L"rb2705");
    return window;
}

}  // namespace tradelinetest
