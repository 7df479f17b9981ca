// Values that cross from one library to another, each with its own copy of the JSON code, as
// a broker's answer goes from the account library through the message centre of the host.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

#include "neighbour/JsonNeighbour.h"
#include "sdk/json/value.h"

namespace {

struct Neighbour {
    Neighbour() : library(dlopen(JSON_NEIGHBOUR_LIB, RTLD_NOW | RTLD_LOCAL))
    {
        if (!library) return;
        wideText = reinterpret_cast<JsonNeighbourWideTextFn>(dlsym(library, "JsonNeighbourWideText"));
        comment = reinterpret_cast<JsonNeighbourCommentFn>(dlsym(library, "JsonNeighbourComment"));
        makeText = reinterpret_cast<JsonNeighbourMakeTextFn>(dlsym(library, "JsonNeighbourMakeText"));
        drop = reinterpret_cast<JsonNeighbourDropFn>(dlsym(library, "JsonNeighbourDrop"));
    }
    bool Loaded() const { return library && wideText && comment && makeText && drop; }

    void* library;
    JsonNeighbourWideTextFn wideText {};
    JsonNeighbourCommentFn comment {};
    JsonNeighbourMakeTextFn makeText {};
    JsonNeighbourDropFn drop {};
};

std::wstring Numbered(int i) { return L"request " + std::to_wstring(i); }

}  // namespace

// A text asked for as wide characters in one library and dropped in the other leaves no wide
// copy behind: the texts made later at the same address (chunks are used again) read as
// themselves in both libraries, whichever made them.
TEST(JsonAcrossLibraries, AWideCopyGoesWithItsTextWhicheverLibraryDropsIt)
{
    Neighbour neighbour;
    ASSERT_TRUE(neighbour.Loaded()) << dlerror();
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        // Made and dropped here, widened there.
        {
            const Json::Value text(Numbered(i));
            wrong += neighbour.wideText(&text) != Numbered(i);
        }
        // Made and dropped there, widened here.
        Json::Value other;
        neighbour.makeText(Numbered(-i).c_str(), &other);
        wrong += std::wstring(other.asCString()) != Numbered(-i);
        neighbour.drop(&other);
    }
    EXPECT_EQ(wrong, 0);
}

// The comments kept beside a value are found by the library that did not make them.
TEST(JsonAcrossLibraries, CommentsKeptBesideAValueReadTheSameInAnotherLibrary)
{
    Neighbour neighbour;
    ASSERT_TRUE(neighbour.Loaded()) << dlerror();
    int wrong = 0;
    for (int i = 0; i < 100; ++i) {
        Json::Value value(i);
        value.setComment(L"// " + Numbered(i), Json::commentAfter);
        std::wstring read;
        neighbour.comment(&value, &read);
        wrong += read != L"// " + Numbered(i);
    }
    EXPECT_EQ(wrong, 0);
}
