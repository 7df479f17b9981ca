// What the panel tests share: the platform services' stage with an installation folder of the
// test's own, a user data folder, the user service pointing at it and a theme service that
// answers from tables (skin pictures made on request). The folders carry the running test's
// name: the process's file cache keeps what it once read at a path, even after the file went.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ShellStage.h"
#include "platform/gdiplus.h"
#include "sdk/files/JsonFile.h"
#include "ui/FakeTheme.h"

namespace frametest {

class PanelStage {
public:
    explicit PanelStage(const std::string& name) : root(UniqueName(name)), user(UniqueName(name) + "_user")
    {
        users->dataFolder = user.Path().wstring();
    }

    // A skin picture of one colour under group and name.
    Gdiplus::Bitmap* AddSkin(const std::wstring& group, const std::wstring& name, int width, int height,
                             Gdiplus::ARGB colour)
    {
        const std::wstring file = group + L"/" + name + L".png";
        theme->skins[group][name] = file;
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height);
        {
            Gdiplus::Graphics g(bitmap.get());
            g.Clear(Gdiplus::Color(colour));
        }
        auto* kept = bitmap.get();
        theme->bitmaps[file] = std::move(bitmap);
        return kept;
    }
    void SetColour(const std::wstring& name, const std::wstring& value) { theme->items[L"Color"][name] = { { L"Color", value } }; }

    Json::Value ReadUserFile(const std::wstring& name) const
    {
        return Veko::Utility::ReadJsonFile((user.Path() / "UICfg" / name).wstring(), { { L"NoFileCache", L"" } });
    }

    static std::string UniqueName(const std::string& name)
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        return test ? name + "_" + test->name() : name;
    }

    ShellStage stage;
    InstallRoot root;
    ScratchFolder user;
    Handle<FakeUserMgrSvc> users { stage.Add<FakeUserMgrSvc>() };
    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
};

}  // namespace frametest
