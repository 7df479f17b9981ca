// The names under which the controls call the SDK's display scaling, theme pictures, code-page
// buffers and service getters. Each forwards to the SDK; nothing here works on its own.
// The number tests, theme fonts and colours, JSON getters and the recursive lock are called by
// the SDK's own names, and so is Veko::Utility::ScrambleText, the scrambler that yields Base64
// (the SDK's UnscrambleText is its inverse).
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"

namespace Gdiplus {
class Bitmap;
}

namespace Veko::Interface {
class EntityAccountMgrI;
class InstructSvcI;
class UIFrameI;
class VKTConfigI;
class VKTEngineI;
}  // namespace Veko::Interface

// The horizontal, respectively vertical, display factor (1.0 at 96 DPI).
double DpiFactorX();
double DpiFactorY();
// The value times the horizontal, respectively vertical, display factor, truncated.
int DpiScaleX(int value);
int DpiScaleY(int value);
int& DpiScaleXInPlace(int& value);
int& DpiScaleYInPlace(int& value);

// The theme's picture; the theme service keeps it.
Gdiplus::Bitmap* GetThemeSkinImage(const std::wstring& group, const std::wstring& name);

// Sizes count the terminator; false, nothing converted, when the text does not fit.
bool WideToAnsiBuffer(const wchar_t* text, char* buffer, unsigned bufferBytes, int codePage);
bool AnsiToWideBuffer(const char* text, wchar_t* buffer, unsigned bufferChars, int codePage);

// Empty handles when no component provides the service.
Veko::Utility::Handle<Veko::Interface::UIFrameI> GetUIFrame();
Veko::Utility::Handle<Veko::Interface::InstructSvcI> GetInstructSvc();
Veko::Utility::Handle<Veko::Interface::EntityAccountMgrI> GetEntityAccountMgr();
// The trade add-ins' engine and configuration: outside the terminal, often missing.
Veko::Utility::Handle<Veko::Interface::VKTEngineI> GetVKTEngine();
Veko::Utility::Handle<Veko::Interface::VKTConfigI> GetVKTConfig();
