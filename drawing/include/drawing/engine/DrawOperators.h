// The four drawing operators the manager makes by name: pick (select, drag, copy), the general
// creator of one drawing type, delete on click and hide on click.
//
// User-interface thread only.
#pragma once

#include <string>

#include "drawing/engine/DrawOperatorBase.h"

namespace Veko::LineKit {

inline constexpr const wchar_t* PickEntityName = L"PickEntity";
inline constexpr const wchar_t* DeleteEntityName = L"DeleteEntity";
inline constexpr const wchar_t* HideEntityName = L"HideEntity";

class PickEntity : public DrawOperatorBase {
public:
    PickEntity() : DrawOperatorBase(PickEntityName) {}

    // While set, a press on a drawing's body drags a copy of it, as Ctrl does.
    void SetCopyMode(bool on) { m_copy = on; }
    bool GetCopyMode() const { return m_copy; }

private:
    bool m_leftPressed { false };
    bool m_rightPressed { false };
    int m_dragAnchor { -1 };
    gePoint m_dragReference { 0.0, 0.0 };
    bool m_copy { false };
};

// Named after the drawing type it creates.
class EntGeneralCreator : public DrawOperatorBase {
public:
    explicit EntGeneralCreator(std::wstring type) : DrawOperatorBase(std::move(type)) {}
};

class DeleteEntity : public DrawOperatorBase {
public:
    DeleteEntity() : DrawOperatorBase(DeleteEntityName) {}
};

class HideEntity : public DrawOperatorBase {
public:
    HideEntity() : DrawOperatorBase(HideEntityName) {}
};

}  // namespace Veko::LineKit
