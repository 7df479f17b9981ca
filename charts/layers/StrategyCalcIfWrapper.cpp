/*
 * Runs one strategy instance behind the interface of an indicator calculation, reaching it by
 * m_name through the strategy manager. Setup creates the instance and stores its id in m_name, and
 * the later calls look the instance up by that id. FetchLines must run before GetOutput, because
 * it fills the holders whose records GetOutput hands out.
 */
#include "charts/layers/StrategyCalcIfWrapper.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/util/CodePage.h"

// One output line of a strategy: the record it owns, whose columns the instance allocates.
class StrategyOutputHolder : public Veko::Strategy::OutputDataObj {
public:
    // The record exists as long as its holder, so GetRecord and the destructor need no null check.
    StrategyOutputHolder() : m_record(std::make_unique<_outputdata>()) {}
    ~StrategyOutputHolder()
    {
        // Frees both columns, then gives up the attributes' texts, each count dropped atomically.
        m_record->ClearValues();
    }
    StrategyOutputHolder(const StrategyOutputHolder&) = delete;
    StrategyOutputHolder& operator=(const StrategyOutputHolder&) = delete;

    // The holder keeps ownership; the pointer must not be freed or used after the holder is gone.
    _outputdata* GetRecord() override { return m_record.get(); }

private:
    std::unique_ptr<_outputdata> m_record;
};

namespace {

Veko::Utility::Handle<Veko::Interface::StrategyMgrSvcI> WrapperStrategyManager()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::StrategyMgrSvcI, L"StrategyMgrSvr">();
}

}  // namespace

CStrategyCalcIfWrapper::CStrategyCalcIfWrapper()
{
    // The holders are made up front, so FetchLines and GetOutput can dereference them unchecked.
    for (auto& holder : m_holders) holder = std::make_unique<StrategyOutputHolder>();
}

CStrategyCalcIfWrapper::~CStrategyCalcIfWrapper()
{
    // An exception leaving a destructor would end the program, so nothing the manager throws may
    // pass. An empty m_name means there is no instance to stop.
    try {
        if (const auto manager = WrapperStrategyManager(); manager && !m_name.empty()) {
            manager->StopInstance(m_name, Json::Value());
            manager->RemoveInstance(m_name);
        }
    } catch (...) {
        // The wrapper goes all the same.
    }
}

std::wstring CStrategyCalcIfWrapper::SetIndexName(const std::wstring& name)
{
    m_name = name;
    return m_name;
}

std::wstring CStrategyCalcIfWrapper::SetDataKey(const Veko::DataKey& key)
{
    m_key = key;
    return m_name;
}

std::wstring CStrategyCalcIfWrapper::Setup(const Veko::DataKey& key, const std::wstring& name,
                                           const std::wstring& oldInstanceId)
{
    m_key = key;
    m_name = name;
    const auto manager = WrapperStrategyManager();
    if (!manager || !manager->GetStrategyList()) return {};
    Json::Value parameters(Json::objectValue);
    if (!oldInstanceId.empty()) parameters[L"StgyInstOldId"] = oldInstanceId;
    m_name = manager->CreateInstance(name, parameters);
    // The key is set before the start below, so the instance knows its series when it begins to
    // run.
    if (Veko::Strategy::GuiStrategyProxyI* instance = manager->GetInstance(m_name)) instance->SetDataKey(key);
    // Only an instance made without an old id is started here; with one, the id goes to
    // CreateInstance as a parameter and no start follows.
    if (oldInstanceId.empty()) manager->StartInstance(m_name, parameters);
    return m_name;
}

IndexInfoRecord* CStrategyCalcIfWrapper::GetIndexInfo()
{
    const auto manager = WrapperStrategyManager();
    Veko::Strategy::GuiStrategyProxyI* instance = manager ? manager->GetInstance(m_name) : nullptr;
    if (!instance) return nullptr;
    const Veko::Strategy::StrategyIndicatorInfo info = instance->GetIndicatorInfo();
    FillStrategyIndexInfo(m_info, info.IndicatorId, instance->GetOutputCount(), info.Name, info.Title);
    // The pointer leads into this wrapper, and the next call overwrites what it shows.
    return &m_info;
}

bool CStrategyCalcIfWrapper::FetchLines()
{
    const auto manager = WrapperStrategyManager();
    Veko::Strategy::GuiStrategyProxyI* instance = manager ? manager->GetInstance(m_name) : nullptr;
    if (!instance) return false;
    const int lines = instance->GetOutputCount();
    // Lines from MaxLines on are left out; GetOutput refuses them by the same limit.
    for (int i = 0; i < lines && i < MaxLines; ++i) {
        instance->GetOutputData(*m_holders[i], i);
        m_linesFetched = 1;
    }
    return false;
}

int CStrategyCalcIfWrapper::GetOutput(_outputdata** out, int line, std::wstring* name)
{
    // Without an out pointer the caller gets the count of the last line that was handed out.
    if (!out) return m_count;
    if (name) *name = m_name;
    const auto manager = WrapperStrategyManager();
    Veko::Strategy::GuiStrategyProxyI* instance = manager ? manager->GetInstance(m_name) : nullptr;
    if (!instance || !m_linesFetched || line < 0 || line >= instance->GetOutputCount() || line >= MaxLines) return 0;
    *out = m_holders[line]->GetRecord();
    m_count = static_cast<std::int32_t>((*out)->count);
    return m_count;
}

bool CStrategyCalcIfWrapper::IsCalculated()
{
    return m_linesFetched != 0;
}

bool CStrategyCalcIfWrapper::IsStrategy()
{
    return true;
}

int CStrategyCalcIfWrapper::GetLineCount()
{
    // A count of 0 is taken as not yet filled, so the info is asked for again on each call until
    // an instance reports lines.
    if (m_info.info.lineCount == 0) GetIndexInfo();
    return m_info.info.lineCount;
}

std::wstring CStrategyCalcIfWrapper::GetTitle()
{
    // The description is a fixed field that may be full without a NUL, so strnlen stops at its
    // size. The text is the one GetIndexInfo last stored.
    return AnsiToWide(m_info.info.desc, static_cast<int>(strnlen(m_info.info.desc, sizeof m_info.info.desc)));
}

bool CStrategyCalcIfWrapper::TakeChartCommand(int, int, int)
{
    return true;
}
