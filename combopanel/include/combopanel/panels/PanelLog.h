// The panels' lines in the host's own log (through the log service; nowhere without it). Any
// thread.
#pragma once

#include <string>

namespace vktframe {

void WritePanelLog(const std::wstring& text);

}  // namespace vktframe
