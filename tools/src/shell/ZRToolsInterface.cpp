#include "tools/shell/ZRToolsInterface.h"

namespace zrtools {

ZRToolsInterface::ZRToolsInterface() : ServiceInterface(ZRToolsServiceName, 1) {}

std::map<std::wstring, std::wstring> ZRToolsInterface::MakeProperties() { return { { L"Text", L"报价牌" } }; }

}  // namespace zrtools
