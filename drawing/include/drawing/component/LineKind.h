#pragma once

#include <string>

namespace Veko::LineKit {

// The four straight-line drawing types, compared exactly: "线段", "射线", "箭头线段", "直线".
bool IsLineKind(std::wstring type);

}  // namespace Veko::LineKit
