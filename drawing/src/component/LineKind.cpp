/*
 * True for four type names only: segment, ray, arrowed segment, straight line.
 */
#include "drawing/component/LineKind.h"

namespace Veko::LineKit {

bool IsLineKind(std::wstring type)
{
    return type == L"线段" || type == L"射线" || type == L"箭头线段" || type == L"直线";
}

}  // namespace Veko::LineKit
