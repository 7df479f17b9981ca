// The charts' test world: a kernel container with the API registry, the fake theme service,
// a recording normal message centre and the frame tests' option service, and helpers that put
// colours, fonts and pens into the theme as the theme service stores them.
// Test thread only.
#pragma once

#include <set>
#include <string>

#include "RecordingServices.h"
#include "platform/format.h"
#include "sdk/kernel/ContainerAccess.h"
#include "ui/FakeTheme.h"

namespace chartstest {

// Marks the world a folder's tests share (see ChartStage::Current).
struct FolderWorld {};

class ChartStage {
public:
    // With the option service unless told otherwise.
    explicit ChartStage(bool withOptions = true)
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.AddNormalCentre();
        if (withOptions) stage.registry->RegisterAPI(options);
    }
    // A folder's world, made once for the program: the library reads its theme and services
    // from then on, whatever it read before (another folder's world or a test's own stage).
    explicit ChartStage(FolderWorld, bool withOptions = true) : ChartStage(withOptions)
    {
        Veko::Kernel::g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
        FolderWorlds().insert(stage.container.get());
    }

    // A folder's world lives for the whole program. Where folders share a program, a test makes
    // its folder's world the library's container again when another folder's world holds it
    // (the library then reads its theme and options anew); a stage a test put over it for its
    // own services is left alone.
    ChartStage& Current()
    {
        auto& worlds = FolderWorlds();
        Veko::Interface::ContainerI* const mine = stage.container.get();
        Veko::Interface::ContainerI* const now = Veko::Kernel::g_container.load(std::memory_order_acquire);
        if (now != mine && (!now || worlds.count(now))) Veko::Kernel::ExchangeContainer(mine);
        return *this;
    }

    void Color(const std::wstring& name, COLORREF value)
    {
        stage.theme->items[L"Color"][name] = { { L"Color", Hex(value) } };
    }
    void RemoveColor(const std::wstring& name) { stage.theme->items[L"Color"].erase(name); }
    void Font(const std::wstring& name, const std::wstring& face, int size)
    {
        stage.theme->items[L"Font"][name] = { { L"字体", face }, { L"大小", std::to_wstring(size) } };
    }
    void Pen(const std::wstring& name, COLORREF color, int style, int width)
    {
        stage.theme->items[L"Pen"][name] = { { L"颜色", Hex(color) },
                                             { L"线型", std::to_wstring(style) },
                                             { L"宽度", std::to_wstring(width) } };
    }
    void Quote(const std::wstring& key, const Json::Value& value) { options->SetQuoteOption(key, value); }

    // The normal centre's posts of one message number, in order.
    std::vector<Json::Value> Posts(std::uint32_t msgId) const
    {
        std::vector<Json::Value> bodies;
        for (const auto& call : stage.centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId == msgId) bodies.push_back(call.payload);
        return bodies;
    }

    static std::set<Veko::Interface::ContainerI*>& FolderWorlds()
    {
        static std::set<Veko::Interface::ContainerI*> worlds;
        return worlds;
    }

    static std::wstring Hex(COLORREF color)
    {
        return platform::FormatW(L"0x%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    }

private:
    // Destroyed last, once the stage has handed the library back the container it held before:
    // what the library read or kept from this stage's services (theme values, services kept once
    // found) is read again from that container, not kept past the services' life.
    struct GenerationOnLeave {
        ~GenerationOnLeave() { Veko::Kernel::g_containerGeneration.fetch_add(1, std::memory_order_acq_rel); }
    } m_leave;

public:
    uitest::ContainerStage stage;
    Veko::Utility::Handle<frametest::RecordingOptionSvc> options { new frametest::RecordingOptionSvc };
};

}  // namespace chartstest
