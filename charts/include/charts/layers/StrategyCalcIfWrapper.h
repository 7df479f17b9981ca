// The calculation wrapper of a strategy indicator: its lines come from a strategy instance of
// the strategy manager, created by Setup and stopped and removed with the wrapper. Without the
// strategy manager every step does nothing and answers empty. User-interface thread only.
#pragma once

#include <array>
#include <memory>

#include "charts/layers/CalcIfWrapper.h"

class StrategyOutputHolder;

class CStrategyCalcIfWrapper : public CCalcIfWrapper {
public:
    // At most this many lines of an instance are shown.
    static constexpr int MaxLines = 16;

    CStrategyCalcIfWrapper();
    ~CStrategyCalcIfWrapper() override;

    std::wstring SetIndexName(const std::wstring& name) override;
    std::wstring SetDataKey(const Veko::DataKey& key) override;
    // Creates the instance ("StgyInstOldId" restores a saved one) and starts a new one; the
    // wrapper's name becomes the instance id, which it returns.
    std::wstring Setup(const Veko::DataKey& key, const std::wstring& name, const std::wstring& oldInstanceId) override;
    int GetOutput(_outputdata** out, int line, std::wstring* name) override;
    // The own record, or null without an instance.
    IndexInfoRecord* GetIndexInfo() override;
    bool IsCalculated() override;
    // Copies the instance's first lines into the holders; answers false.
    bool FetchLines() override;
    bool IsStrategy() override;
    int GetLineCount() override;
    std::wstring GetTitle() override;
    // Chart commands offered to the strategy; every one is taken.
    virtual bool TakeChartCommand(int command, int first, int second);

private:
    std::array<std::unique_ptr<StrategyOutputHolder>, MaxLines> m_holders;
    std::uint8_t m_linesFetched { 0 };
};
