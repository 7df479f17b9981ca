// The library's exports, CreateComponent and DestroyComponent, and its application object.
#include "manage/component/ThisComponent.h"
#include "manage/component/ZRManageApp.h"

VEKO_EXPORT_COMPONENT(zrmanage::ThisComponent)

namespace {

zrmanage::CZRManageApp theApp;

}  // namespace
