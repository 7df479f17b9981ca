#include "sdk/window/PostPool.h"

template class CPostPool<msg_item_s>;
template class CPostPool<std::wstring>;
template class CPostPool<Json::Value>;
template class CPostPool<Veko::DataKey>;
