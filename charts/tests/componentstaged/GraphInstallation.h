// ZRSvc and ZRGraph staged, started by the kernel's container in an installation of the test's
// own that sees the staged libraries through links. Test thread only.
#pragma once

#include "veko_staged_component.h"

namespace graphstaged {

using Veko::Utility::Handle;

// The chart library links the control library and the formula engine.
class GraphInstallation : public vekotest::StagedComponentInstallation {
public:
    GraphInstallation() : StagedComponentInstallation("ZRGraph", { "libZRCtrls.so", "libQRCalc.so" }) {}
};

}  // namespace graphstaged
