/*
 * Runs one formula index for one data key and holds its output lines. Setup stores key and name
 * and makes the feeder that supplies bars to the engine; SetBars then lends it the bars, and
 * Calculate feeds the engine and fills the output object that GetOutput reads. The calls are
 * needed in that order, because the feeder is made once and bars reach it only if it already
 * exists.
 */
#include "charts/layers/CalcIfWrapper.h"

#include "charts/layers/EnginePeriods.h"
#include "charts/layers/VkDataReady.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/util/CodePage.h"

CCalcIfWrapper::CCalcIfWrapper() : m_engine(std::make_unique<CalcInterface>()) {}

CCalcIfWrapper::~CCalcIfWrapper()
{
    if (m_outputs) CalcInterface::DestroyOutObject(&m_outputs);
}

void CCalcIfWrapper::EnsureFeeder()
{
    if (m_feeder) return;
    // The choice is made once, on the first call, and kept. The time-sharing mode therefore has to
    // be set before Setup, SetDataKey or SetIndexName.
    if (m_timeSharing == 1)
        m_feeder = std::make_unique<CVkTrendDataReady>(m_key);
    else
        m_feeder = std::make_unique<CVkDataReady>(m_key);
}

std::wstring CCalcIfWrapper::SetIndexName(const std::wstring& name)
{
    m_name = name;
    EnsureFeeder();
    return m_name;
}

std::wstring CCalcIfWrapper::SetDataKey(const Veko::DataKey& key)
{
    // A negative market is refused: the old key stays and the empty result tells the caller.
    if (key.Stock.MarketID < 0) return {};
    if (key != m_key) m_key = key;
    EnsureFeeder();
    return m_name;
}

std::wstring CCalcIfWrapper::Setup(const Veko::DataKey& key, const std::wstring& name, const std::wstring&)
{
    SetDataKey(key);
    return SetIndexName(name);
}

void CCalcIfWrapper::SetBars(int a, int b, const Veko::KLineBar* bars, int count)
{
    // The bars are borrowed, not copied here, so their owner must lend new ones or null before
    // freeing them.
    m_bars = bars;
    m_barCount = count;
    if (m_feeder) m_feeder->SetBars(m_key, a, b, bars, count, 0);
}

// True means the outputs hold a new result. On a failure or an exception m_count keeps its earlier
// value.
bool CCalcIfWrapper::Calculate(bool full, std::uint8_t flag)
{
    try {
        if (!m_feeder) return false;
        int kind = 0;
        int multiplier = 1;
        std::uint16_t period = EnginePeriodDay;
        ToEnginePeriod(m_key, kind, multiplier, period);
        const IndexInfoRecord* info = QueryIndexInfo(m_name);
        if (period < IndexPeriodCodes && info->info.periods[period] == IndexPeriodNotCalculable) return false;
        const int indexId = info->info.id;
        // Made on the first run and reused by later ones, which lets UpdateCalc work on the
        // earlier results; the destructor frees it.
        if (!m_outputs) m_outputs = CalcInterface::CreateOutObject();
        if (!m_outputs) return false;
        m_feeder->SetUnitConversion(flag);
        const std::string code = WideToAnsi(m_key.Stock.VKCode.c_str());
        if (!m_engine->InputData(static_cast<unsigned short>(m_key.Stock.MarketID), code.c_str(), 0, period,
                                 m_feeder->EnginePointer(), 0, 0, nullptr, 0, 0))
            return false;
        const int done = full ? m_engine->Calc(indexId, m_outputs) : m_engine->UpdateCalc(indexId, m_outputs);
        if (!done) return false;
        m_count = static_cast<std::int32_t>(m_outputs[0].count);
        return true;
    } catch (...) {
        return false;
    }
}

// With a null out this just reports the count. For a line out of range it returns 0 and leaves out
// and name untouched.
int CCalcIfWrapper::GetOutput(_outputdata** out, int line, std::wstring* name)
{
    if (!out) return m_count;
    if (!m_outputs || line < 0 || line >= CalcMaxOutputs) return 0;
    *out = &m_outputs[line];
    if (name) *name = m_name;
    return m_count;
}

IndexInfoRecord* CCalcIfWrapper::GetIndexInfo()
{
    return QueryIndexInfo(m_name);
}

bool CCalcIfWrapper::IsCalculated()
{
    return m_count > 0 && m_outputs;
}

bool CCalcIfWrapper::FetchLines()
{
    return true;
}

std::wstring CCalcIfWrapper::GetName()
{
    return m_name;
}

bool CCalcIfWrapper::IsStrategy()
{
    return false;
}

int CCalcIfWrapper::GetLineCount()
{
    return QueryIndexInfo(m_name)->info.lineCount;
}

std::wstring CCalcIfWrapper::GetTitle()
{
    const IndexInfoRecord* info = QueryIndexInfo(m_name);
    // The description is a fixed-size field that may be filled to its end without a terminator, so
    // the length is limited to its size.
    return AnsiToWide(info->info.desc, static_cast<int>(strnlen(info->info.desc, sizeof info->info.desc)));
}
