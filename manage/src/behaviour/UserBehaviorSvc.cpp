#include "manage/behaviour/UserBehaviorSvc.h"

#include "manage/behaviour/UserBehaviorRecorder.h"

namespace Veko::Service {

namespace {

zrmanage::UserBehaviorRecorder& Recorder() { return zrmanage::UserBehaviorRecorder::Instance(); }

}  // namespace

UserBehaviorSvc::UserBehaviorSvc() : ServiceInterface(UserBehaviorServiceName, 1) {}

void UserBehaviorSvc::SetLimit(std::int32_t limit) { Recorder().SetLimit(limit); }

void UserBehaviorSvc::SetProperty(std::int32_t id, const std::wstring& text) { Recorder().SetProperty(id, text); }

void UserBehaviorSvc::CountEvent(std::int32_t id) { Recorder().CountEvent(id); }

void UserBehaviorSvc::RecordText(std::int32_t id, const std::wstring& text, bool allowDuplicates)
{
    Recorder().RecordText(id, text, allowDuplicates);
}

void UserBehaviorSvc::RecordValue(std::int32_t id, const std::wstring& text) { Recorder().RecordValue(id, text); }

void UserBehaviorSvc::CountText(std::int32_t id, const std::wstring& text) { Recorder().CountText(id, text); }

void UserBehaviorSvc::RecordFirstTime(std::int32_t id, const std::wstring& text, bool end)
{
    Recorder().RecordFirstTime(id, text, end);
}

void UserBehaviorSvc::OnAppExit() {}

std::map<std::wstring, std::wstring> UserBehaviorSvc::MakeProperties() { return { { L"Text", L"用户行为管理" } }; }

void UserBehaviorSvc::OnStop() { Recorder(); }

}  // namespace Veko::Service
