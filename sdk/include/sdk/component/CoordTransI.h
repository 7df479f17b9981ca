// The coordinate transform a chart hands to the drawing tools: screen (pixels in the drawing
// area, y down), canvas (pixels, y up unless the chart is inverted), bar (x a bar index, y a
// value) and user coordinates (date-time and value, what the drawing store keeps). The slot
// order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <cmath>

#include "sdk/core/Shared.h"
#include "sdk/quote/VirDate.h"

struct _object;
using PyObject = _object;

namespace Veko::Interface {

// An anchor in user coordinates.
struct UsrPoint {
    Utility::VirDate DateTime;
    double Price { 0 };
};

}  // namespace Veko::Interface

namespace Veko::LineKit {

// Coordinates closer than this are equal; lengths below it are degenerate.
inline constexpr double Eps = 1e-7;

struct gePoint {
    gePoint() = default;
    gePoint(double px, double py) : x(px), y(py) {}
    virtual ~gePoint() = default;
    gePoint(const gePoint&) = default;
    gePoint& operator=(const gePoint&) = default;

    gePoint operator+(const gePoint& q) const { return { x + q.x, y + q.y }; }
    gePoint operator-(const gePoint& q) const { return { x - q.x, y - q.y }; }
    gePoint operator+(double d) const { return { x + d, y + d }; }
    gePoint operator-(double d) const { return { x - d, y - d }; }
    gePoint operator*(double d) const { return { x * d, y * d }; }
    // A divisor nearer 0 than Eps is Eps of its sign (0 counts as positive).
    gePoint operator/(double d) const
    {
        if (std::fabs(d) < Eps) d = d >= 0 ? Eps : -Eps;
        return { x / d, y / d };
    }
    void Move(double dx, double dy)
    {
        x -= dx;
        y -= dy;
    }
    bool operator==(const gePoint& q) const { return std::fabs(x - q.x) < Eps && std::fabs(y - q.y) < Eps; }
    bool operator!=(const gePoint& q) const { return !(*this == q); }

    double x { 0 };
    double y { 0 };
};

class CoordTransI : public virtual Utility::Shared {
public:
    virtual void GetDimension(unsigned& width, unsigned& height) = 0;
    virtual void Cvs2Scs(const gePoint& in, gePoint& out) = 0;
    virtual void Scs2Cvs(const gePoint& in, gePoint& out) = 0;
    virtual void Bar2Cvs(const gePoint& in, gePoint& out) = 0;
    virtual void Cvs2Bar(const gePoint& in, gePoint& out) = 0;
    virtual void Scs2Bar(const gePoint& in, gePoint& out) = 0;
    virtual void Bar2Scs(const gePoint& in, gePoint& out) = 0;
    virtual void Bar2Ucs(const gePoint& in, Interface::UsrPoint& out) = 0;
    virtual void Ucs2Bar(const Interface::UsrPoint& in, gePoint& out) = 0;
    virtual gePoint Bar2CvsEx(const gePoint& in) = 0;
    virtual Utility::VirDate GetNearDateTime(const Utility::VirDate& in) = 0;
    // New references; None (never null) when there is nothing to answer. The caller holds the
    // interpreter's lock.
    virtual PyObject* GetHisData(int index) = 0;
    virtual PyObject* GetMiniMaxa(int first, int last) = 0;
    virtual void EnableMagnetic(unsigned char on) = 0;
    virtual void Ucs2NearBar(const Interface::UsrPoint& in, gePoint& out) = 0;
    ~CoordTransI() override = default;
};

}  // namespace Veko::LineKit
