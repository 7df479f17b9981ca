// The test fixture: a bonds stage, a calculator and a centre over a scratch installation root,
// whose Cfg folder takes the conversion-factor file.
#pragma once

#include <string>

#include "../support/ScratchRoot.h"
#include "BondsStage.h"

namespace bondstest {

class BondsTest : public ScratchRoot {
protected:
    void WriteFactorFile(const std::string& bytes, const std::string& folder = "Cfg")
    {
        WriteBytes(m_root / folder / "ChangeFactor.csv", bytes);
    }

    BondsStage stage;
    BondsCalculator calculator;
    Handle<BondsDataCenter> centre { new BondsDataCenter };
};

}  // namespace bondstest
