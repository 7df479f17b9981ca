// A strategy plug-in that counts the calls of its exports (read back through
// "CountingStgyCalls") and serves every name but "Empty" with a factory of a strategy that
// answers every call with 0.
#include <atomic>

#include "PluginExport.h"
#include "sdk/component/StrategyI.h"

namespace {

std::atomic<int> g_inits { 0 };
std::atomic<int> g_releases { 0 };
std::atomic<int> g_factories { 0 };

class QuietStrategy : public Veko::Strategy::StrategyI {
public:
    void SetStrategyInst(Veko::Strategy::StrategyInstI* instance) override { m_instance = instance; }
    Veko::Strategy::StrategyInstI* GetStrategyInst() override { return m_instance; }
    std::int32_t OnInitialize(const Json::Value&) override { return 0; }
    std::int32_t OnDestroy(const Json::Value&) override { return 0; }
    std::int32_t OnStart(const Json::Value&) override { return 0; }
    std::int32_t OnStop(const Json::Value&) override { return 0; }
    std::int32_t OnMsg(const Veko::Strategy::TMsgParam&) override { return 0; }

private:
    Veko::Strategy::StrategyInstI* m_instance { nullptr };
};

class QuietFactory : public Veko::Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        return std::make_shared<QuietStrategy>();
    }
};

}  // namespace

STRATEGY_PLUGIN_EXPORT std::int32_t InitModule(const wchar_t*, Veko::Interface::ContainerI*)
{
    ++g_inits;
    return 0;
}

STRATEGY_PLUGIN_EXPORT void GetStrategyFactory(const wchar_t* name, std::shared_ptr<Veko::Strategy::StrategyFactoryI>& factory)
{
    ++g_factories;
    if (std::wstring(name) != L"Empty") factory = std::make_shared<QuietFactory>();
}

STRATEGY_PLUGIN_EXPORT std::int32_t ReleaseModule(const wchar_t*)
{
    ++g_releases;
    return 0;
}

// {InitModule, GetStrategyFactory, ReleaseModule} calls so far.
STRATEGY_PLUGIN_EXPORT void CountingStgyCalls(int* counts)
{
    counts[0] = g_inits;
    counts[1] = g_factories;
    counts[2] = g_releases;
}
