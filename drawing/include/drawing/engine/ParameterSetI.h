// A drawing's parameter set: JSON items, each naming one pen, brush, font or image of the drawing
// by its "Id". The slot order is fixed.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::LineKit {

class ParameterSetI {
public:
    virtual unsigned GetCount() = 0;
    // A copy; null when the index is out of range.
    virtual Json::Value GetAt(unsigned index) = 0;
    // A copy of the first item with that "Id"; null when none.
    virtual Json::Value Find(const std::wstring& id) = 0;
    // Replaces the item of the same non-empty "Id"; nothing when there is none.
    virtual void Update(const Json::Value& item) = 0;
    virtual void Add(const Json::Value& item) = 0;
    virtual void Remove(const std::wstring& id) = 0;
    // `color` is 0x00RRGGBB; every pen keeps its alpha.
    virtual void SetAllPens(unsigned color, int width, int style) = 0;
    virtual ~ParameterSetI() = default;
};

}  // namespace Veko::LineKit
