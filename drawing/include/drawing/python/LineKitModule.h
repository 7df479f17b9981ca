// The Python module "LineKit", through which drawing scripts define drawing types: gePoint, the
// chart's transform and canvas, the implementation interfaces and EntImplBase, the geometry
// measures and the registry of drawing types. Its entry PyInit_LineKit is exported by the
// library; the manager makes the module itself at start, so that scripts import it by name.
#pragma once

#include <string>

namespace Veko::LineKit {

// Makes the module and enters it in sys.modules, once per process: a later start finds it
// there (or enters the one made before again), so no class or conversion is registered twice.
// The caller holds the GIL.
void EnsureLineKitModule();

// The program folder as UTF-8, without a trailing separator.
std::string GetProgramFolderAnsi();

}  // namespace Veko::LineKit
