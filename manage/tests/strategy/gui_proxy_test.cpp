// The chart's proxy of a strategy instance: its description as an indicator, the outputs of its
// canvas, the data key it sets, and its life with the instance.
#include <gtest/gtest.h>

#include "StrategyTestKit.h"
#include "manage/canvas/Canvas.h"
#include "manage/canvas/GuiStrategyProxy.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyMgrSvc.h"

namespace strategytest {

namespace {

using Veko::Strategy::GuiStrategyProxyI;
using Veko::Strategy::StrategyInst;

class ProxyHolder final : public Veko::Strategy::OutputDataObj {
public:
    _outputdata* GetRecord() override { return &record; }
    _outputdata record;
};

Json::Value OneValue(double value)
{
    Json::Value data(Json::arrayValue);
    Json::Value description(Json::objectValue);
    description[L"Type"] = 4;
    description[L"Value"] = value;
    data.append(description);
    return data;
}

class GuiStrategyProxies : public testing::Test {
protected:
    GuiStrategyProxies()
    {
        folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"X", 1), CatalogueItem(L"G", 3, 1) }) }));
        for (const wchar_t* name : { L"X", L"G" }) RegisterRecording(*manager, name);
        manager->InitStrategyManager();
    }
    ~GuiStrategyProxies() override { manager->ShutdownStrategyManager(); }
    std::shared_ptr<StrategyInst> Make(const wchar_t* name = L"G")
    {
        return manager->FindInstance(manager->CreateInstance(name, Json::Value()));
    }

    StrategyFolder folder { "gui_proxy" };
    std::shared_ptr<StrategyManager> manager = std::make_shared<StrategyManager>();
};

TEST_F(GuiStrategyProxies, DescribeTheirStrategyAsAnIndicator)
{
    const auto instance = Make();
    GuiStrategyProxyI* proxy = manager->GetInstanceProxy(instance->Id());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy, instance->Proxy());
    const auto info = proxy->GetIndicatorInfo();
    EXPECT_EQ(info.IndicatorId, 65536 + 3) << "the catalogue item's id";
    EXPECT_EQ(info.IndicatorId, manager->GetStrategyList().GetItemId(L"G"));
    EXPECT_EQ(info.Name, L"G");
    EXPECT_EQ(info.Title, L"G");
    EXPECT_EQ(info.OutputCount, 0);
    EXPECT_EQ(proxy->GetStgyId(), instance->Id());
    EXPECT_EQ(manager->GetInstanceProxy(L"nobody"), nullptr);
    EXPECT_TRUE(manager->FindInstance(manager->CreateInstance(L"X", Json::Value()))->Proxy()) << "every instance has one";
}

TEST_F(GuiStrategyProxies, CountAndCopyTheOutputsOfTheirCanvas)
{
    const auto instance = Make();
    GuiStrategyProxyI* proxy = instance->Proxy();
    ProxyHolder holder;
    EXPECT_EQ(proxy->GetOutputCount(), 0);
    EXPECT_FALSE(proxy->GetOutputData(holder, 0));
    const auto canvas = instance->GetCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(proxy->GetCanvas(), canvas) << "the instance's canvas is the proxy's";
    canvas->DrawLine(L"A", OneValue(1), 1, 1, 1, 1);
    canvas->DrawLine(L"B", OneValue(2), 1, 1, 1, 1);
    EXPECT_EQ(proxy->GetIndicatorInfo().OutputCount, 0) << "stored when counted";
    EXPECT_EQ(proxy->GetOutputCount(), 2);
    EXPECT_EQ(proxy->GetIndicatorInfo().OutputCount, 2);
    ASSERT_TRUE(proxy->GetOutputData(holder, 0));
    EXPECT_STREQ(holder.record.name, "A");
    EXPECT_FALSE(proxy->GetOutputData(holder, 2));
    EXPECT_STREQ(holder.record.name, "A") << "the holder untouched";
}

TEST_F(GuiStrategyProxies, SetOneDataKeyAndTellWhetherTheInstanceRuns)
{
    const auto instance = Make();
    GuiStrategyProxyI* proxy = instance->Proxy();
    EXPECT_EQ(proxy->GetDataKey(), Veko::DataKey());
    Veko::DataKey first;
    first.Stock = Veko::STKPTR(2000, L"rb2705");
    first.DataType = L"KLine_Day";
    Veko::DataKey second = first;
    second.DataType = L"KLine_Min1";
    proxy->SetDataKey(first);
    proxy->SetDataKey(second);
    EXPECT_EQ(instance->GetDataKeyCounter(), 1u);
    EXPECT_EQ(proxy->GetDataKey(), second);
    EXPECT_FALSE(proxy->IsRunning());
    instance->Start(Json::Value());
    EXPECT_TRUE(proxy->IsRunning());
    Json::Value param(Json::objectValue);
    param[L"p"] = 1;
    proxy->SetProxyParam(param);
    param[L"p"] = 2;
    EXPECT_EQ(proxy->GetProxyParam()[L"p"].asInt(), 1) << "a copy";
    Veko::Strategy::StrategyIndicatorInfo info;
    info.IndicatorId = 7;
    info.Name = L"n";
    proxy->SetIndicatorInfo(info);
    EXPECT_EQ(proxy->GetIndicatorInfo().IndicatorId, 7);
    EXPECT_EQ(proxy->GetIndicatorInfo().Name, L"n");
}

TEST(GuiStrategyProxyService, AnswersTheProxyAndTheCanvasOutlivesTheInstance)
{
    StrategyFolder folder("gui_proxy_service");
    folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"G", 3, 1) }) }));
    const auto manager = StrategyManager::Instance();
    RegisterRecording(*manager, L"G");
    manager->InitStrategyManager();
    Veko::Utility::Handle<Veko::Strategy::StrategyMgrSvc> service(new Veko::Strategy::StrategyMgrSvc());
    const std::wstring id = service->CreateInstance(L"G", Json::Value());
    GuiStrategyProxyI* proxy = service->GetInstance(id);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy, manager->FindInstance(id)->Proxy());
    EXPECT_EQ(proxy->GetStgyId(), id);
    const std::shared_ptr<Veko::Strategy::CanvasI> canvas = proxy->GetCanvas();
    EXPECT_EQ(service->GetInstance(L""), nullptr);
    service->RemoveInstance(id);
    EXPECT_EQ(service->GetInstance(id), nullptr);
    canvas->DrawLine(L"still", OneValue(3), 1, 1, 1, 1);
    auto* kept = dynamic_cast<Veko::Strategy::Canvas*>(canvas.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetOutputCount(), 1);
    Veko::Strategy::ReleaseStrategyManager();
}

}  // namespace

}  // namespace strategytest
