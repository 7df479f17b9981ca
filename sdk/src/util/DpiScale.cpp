#include "sdk/util/DpiScale.h"

#include <atomic>
#include <climits>

#include "ScreenAccess.h"

namespace {

std::atomic<Veko::Utility::ScreenDpiReader> g_reader { nullptr };
std::atomic<int> g_dpiX { 0 };
std::atomic<int> g_dpiY { 0 };
std::atomic<double> g_factorX { 1.0 };
std::atomic<double> g_factorY { 1.0 };

bool ReadScreenDpi(int& dpiX, int& dpiY)
{
    const Veko::Utility::ScreenDpiReader reader = g_reader.load();
    return reader ? reader(dpiX, dpiY) : Veko::Utility::ReadPlatformScreenDpi(dpiX, dpiY);
}

double FactorOf(int dpi) { return dpi == 96 || dpi == 0 ? 1.0 : dpi / 96.0; }

// Sizes from outside files reach INT_MAX: the product saturates instead of overflowing.
int Scaled(int value, double factor)
{
    const double product = value * factor;
    if (product >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (product <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(product);
}

void MeasureOnFirstUse()
{
    if (g_dpiX.load() == 0) InitDpiScale();
}

}  // namespace

void InitDpiScale()
{
    int dpiX = 0, dpiY = 0;
    if (!ReadScreenDpi(dpiX, dpiY)) return;
    g_dpiX = dpiX;
    g_dpiY = dpiY;
    if (dpiX != 96) g_factorX = FactorOf(dpiX);
    if (dpiY != 96) g_factorY = FactorOf(dpiY);
}

double GetDpiScaleX()
{
    MeasureOnFirstUse();
    return g_factorX.load();
}

double GetDpiScaleY()
{
    MeasureOnFirstUse();
    return g_factorY.load();
}

int ScaleX(int value)
{
    MeasureOnFirstUse();
    return Scaled(value, g_factorX.load());
}

int ScaleY(int value)
{
    MeasureOnFirstUse();
    return Scaled(value, g_factorY.load());
}

int& ScaleHeightInPlace(int& value)
{
    MeasureOnFirstUse();
    value = Scaled(value, g_factorY.load());
    return value;
}

DpiScale::DpiScale()
{
    if (!ReadScreenDpi(dpiX, dpiY)) {
        dpiX = dpiY = 0;
        return;
    }
    factorX = FactorOf(dpiX);
    factorY = FactorOf(dpiY);
}

namespace Veko::Utility {

void SetScreenDpiReaderForTesting(ScreenDpiReader reader)
{
    g_reader = reader;
    g_dpiX = 0;
    g_dpiY = 0;
    g_factorX = 1.0;
    g_factorY = 1.0;
}

}  // namespace Veko::Utility
