// The Python module "StrategyManage", through which strategy scripts meet the platform: the
// strategy interfaces as classes a script subclasses (StrategyBase above all), the records
// TMsgParam, StrategyItem and StrategyInfo, RegisterStrategy, LOG and a few echo functions.
// Its entry PyInit_StrategyManage is exported by the library.
#pragma once

namespace Veko::Strategy {

// Makes the module and enters it in sys.modules, once per process: the interpreter outlives
// every manager, and a second registration of its classes would clash. The caller holds the
// GIL.
void EnsureStrategyManageModule();

}  // namespace Veko::Strategy
