// The screen's DPI scale, which dialogs use to size their designed pixel values.
//
// The stored DPI and factors are process-wide per library; they are measured on first use, and
// again on each use while the screen could not be measured. Any thread may call; a measurement
// racing another stores the same values.
#pragma once

// Reads LOGPIXELSX/LOGPIXELSY of the screen; for each that is not 96 stores DPI / 96 as the
// factor. Nothing changes when the screen DC cannot be obtained.
void InitDpiScale();
double GetDpiScaleX();
double GetDpiScaleY();
// The value times the factor, truncated toward zero and held within the range of int.
int ScaleX(int value);
int ScaleY(int value);
// Replaces the value by its scaled height and answers it.
int& ScaleHeightInPlace(int& value);

// The same four values as an object, measured when constructed.
class DpiScale {
public:
    DpiScale();

    // 0 when the screen DC cannot be obtained.
    int dpiX { 0 };
    int dpiY { 0 };
    // 1.0 at 96 DPI and when the screen could not be measured.
    double factorX { 1.0 };
    double factorY { 1.0 };
};

namespace Veko::Utility {

// Reads the screen's DPI; false when there is no screen DC.
using ScreenDpiReader = bool (*)(int& dpiX, int& dpiY);
// Tests replace the screen; null goes back to the platform's. Also forgets what was measured.
void SetScreenDpiReaderForTesting(ScreenDpiReader reader);

}  // namespace Veko::Utility
