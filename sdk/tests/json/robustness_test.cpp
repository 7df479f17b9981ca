#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace {

using Json::Reader;
using Json::Value;

const std::wstring kDocument =
    L"// head\n"
    L"{ \"name\" : \"自选\\u00e9\\uD83D\\uDE00\", \"n\" : [ -1, 0.5e-3, 18446744073709551616, true, false, null ],\n"
    L"  /* block */ \"o\" : { \"\" : {}, \"esc\" : \"\\\"\\\\\\/\\b\\f\\n\\r\\t\" }, // tail\n"
    L"  \"e\" : [] }\n";

// The styled writer writes names only up to their first U+0000.
bool hasNameWithNul(const Value& v)
{
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.name().find(L'\0') != std::wstring::npos || hasNameWithNul(*it)) return true;
    }
    return false;
}

// Same data, where a real that is a whole number may come back as an integer.
bool sameData(const Value& a, const Value& b)
{
    const bool numberA = a.isIntegral() || a.isDouble();
    const bool numberB = b.isIntegral() || b.isDouble();
    if (numberA && numberB) return a.type() == b.type() ? a == b : a.asDouble() == b.asDouble();
    if (a.type() != b.type()) return false;
    if (!a.isArray() && !a.isObject()) return a == b;
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ib == b.end()) return false;
        if (ia.name() != ib.name() || !sameData(*ia, *ib)) return false;
    }
    return true;
}

// Parses, and when the text is accepted checks that what the writers give reads back
// and is stable.
bool parseAndRoundTrip(const std::wstring& text)
{
    Reader reader;
    Value root;
    bool ok = false;
    try {
        ok = reader.parse(text, root);
    } catch (const Json::RuntimeError&) {
        return false;
    }
    if (!ok) return false;
    Value fast, styled;
    EXPECT_TRUE(reader.parse(root.toFastString(), fast)) << std::string(text.begin(), text.end());
    EXPECT_TRUE(reader.parse(root.toStyledString(), styled)) << std::string(text.begin(), text.end());
    EXPECT_TRUE(sameData(fast, root)) << std::string(text.begin(), text.end());
    if (!hasNameWithNul(root)) {
        EXPECT_TRUE(sameData(styled, root)) << std::string(text.begin(), text.end());
    }
    return true;
}

TEST(JsonRobustness, EveryPrefixOfAnObjectFails)
{
    ASSERT_TRUE(parseAndRoundTrip(kDocument));
    const std::size_t close = kDocument.rfind(L'}');
    for (std::size_t n = 0; n < close; ++n) {
        EXPECT_FALSE(parseAndRoundTrip(kDocument.substr(0, n))) << n;
    }
}

TEST(JsonRobustness, EmbeddedNulAnywhere)
{
    for (std::size_t i = 0; i < kDocument.size(); ++i) {
        std::wstring text = kDocument;
        text[i] = L'\0';
        parseAndRoundTrip(text);  // must not crash; inside a string it is accepted
    }
    std::wstring inString = L"[\"ab\"]";
    inString[2] = L'\0';
    EXPECT_TRUE(parseAndRoundTrip(inString));
}

TEST(JsonRobustness, RawSurrogatesPassThrough)
{
    const std::wstring lone = std::wstring(L"[\"") + wchar_t(0xDC00) + wchar_t(0xD800) + L"\"]";
    Reader reader;
    Value root;
    ASSERT_TRUE(reader.parse(lone, root));
    EXPECT_EQ(root[0].asString().size(), 2u);
    EXPECT_EQ(root.toFastString(), lone + L"\n");
}

TEST(JsonRobustness, TenThousandMutatedDocuments)
{
    const std::wstring alphabet = std::wstring(L"{}[]\",:/*\\-+.eE0123456789tfnulrsa \n\t\rxu中") + wchar_t(0xD83D);
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int round = 0; round < 10000; ++round) {
        std::wstring text = kDocument;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (text.size() + 1);
            const wchar_t c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0:
                if (at < text.size()) text[at] = c;
                break;
            case 1: text.insert(at, 1, c); break;
            default:
                if (at < text.size()) text.erase(at, 1);
                break;
            }
        }
        if (parseAndRoundTrip(text)) ++accepted;
    }
    EXPECT_GT(accepted, 100);  // the mutations exercise both outcomes
    EXPECT_LT(accepted, 9900);
}

// Only code builds values nested this deep; every operation must still get through on a
// worker thread.
TEST(JsonRobustness, TenThousandLevelsOnAWorkerThread)
{
    bool done = false;
    std::thread worker([&] {
        Value root;
        Value* current = &root;
        for (int i = 0; i < 10000; ++i) current = (i % 2) ? &(*current)[0] : &(*current)[L"k"];
        *current = 1;
        {
            const Value copy(root);
            EXPECT_TRUE(copy == root);
            EXPECT_FALSE(copy < root);
            EXPECT_FALSE(root < copy);
        }
        const std::wstring fast = root.toFastString();
        EXPECT_EQ(fast.size(), 5000 * 6 + 5000 * 2 + 2u);
        const std::wstring styled = root.toStyledString();
        EXPECT_EQ(styled.back(), L'\n');
        done = true;
    });
    worker.join();
    EXPECT_TRUE(done);
}

// Values are built on one thread and dropped on another, and their blocks are reused by the
// next values there; threads end holding blocks they kept. Every text must stay intact.
TEST(JsonRobustness, ValuesBuiltAndDroppedOnDifferentThreads)
{
    std::string body = "{\"a\":\"x\",\"a long member name\":[1,\"\u00e9\u6210\",{\"k\":\"nul?here\"}],\"z\":2.5}";
    body[body.find('?')] = '\0';
    const std::wstring expected = [&] {
        Reader reader;
        Value v;
        EXPECT_TRUE(reader.parseUtf8(body, v));
        return v.toFastString();
    }();
    for (int round = 0; round < 3; ++round) {
        std::vector<Value> made(200);
        std::thread producer([&] {
            Reader reader;
            for (auto& v : made) ASSERT_TRUE(reader.parseUtf8(body, v));
            Value kept;  // blocks freed here stay with this thread until it ends
            ASSERT_TRUE(reader.parseUtf8(body, kept));
        });
        producer.join();
        for (const auto& v : made) ASSERT_EQ(v.toFastString(), expected);
        made.clear();
        Reader reader;
        Value again;
        ASSERT_TRUE(reader.parseUtf8(body, again));
        EXPECT_EQ(again.toFastString(), expected);
        EXPECT_EQ(again[L"a long member name"][2][L"k"].asString().size(), 3u);
    }
}

// Comments and offsets that do not fit in a value are kept beside it: values that have them,
// made, copied, moved and dropped on several threads at once, each keep their own.
TEST(JsonRobustness, CommentsAndLargeOffsetsOnManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            std::vector<Value> kept;
            for (int i = 0; i < 2000; ++i) {
                Value v(i);
                const std::wstring comment = L"// " + std::to_wstring(t) + L"." + std::to_wstring(i);
                v.setComment(comment, Json::commentAfter);
                v.setOffsetStart(std::ptrdiff_t(1) << 40);
                v.setOffsetLimit(i);
                Value copy(v);
                kept.push_back(std::move(copy));  // the vector's growth moves the others
                if (i % 3 == 0) kept.erase(kept.begin() + i / 6);
            }
            for (const Value& v : kept) {
                const int i = v.asInt();
                if (v.getComment(Json::commentAfter) != L"// " + std::to_wstring(t) + L"." + std::to_wstring(i) ||
                    v.getOffsetStart() != (std::ptrdiff_t(1) << 40) || v.getOffsetLimit() != i)
                    ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// A text asked for as wide characters is widened once, by whichever thread asks first; the
// wide copy goes with the text.
TEST(JsonRobustness, WideTextsAskedForOnManyThreadsAtOnce)
{
    for (int round = 0; round < 20; ++round) {
        std::vector<Value> texts;
        for (int i = 0; i < 50; ++i) texts.emplace_back(L"文本 " + std::to_wstring(round * 100 + i));
        std::vector<std::thread> threads;
        std::vector<int> failures(4, 0);
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&texts, &failures, t, round] {
                for (int i = 0; i < 50; ++i) {
                    const std::wstring expected = L"文本 " + std::to_wstring(round * 100 + i);
                    const wchar_t* begin = nullptr;
                    const wchar_t* end = nullptr;
                    texts[i].getString(&begin, &end);
                    if (expected != texts[i].asCString() || expected != std::wstring(begin, end)) ++failures[t];
                }
            });
        }
        for (auto& thread : threads) thread.join();
        ASSERT_EQ(failures, std::vector<int>(4, 0));
        const Value copy(texts[0]);
        texts.clear();
        EXPECT_EQ(std::wstring(copy.asCString()), L"文本 " + std::to_wstring(round * 100));
    }
}

// A thread that only drops values built elsewhere, and a thread that keeps emptied chunks,
// give every chunk back when they end.
TEST(JsonRobustness, ThreadsGiveTheirChunksBackWhenTheyEnd)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    std::vector<Value> made(50);
    std::thread([&] {
        for (auto& v : made) {
            for (int i = 0; i < 40; ++i) v[L"member " + std::to_wstring(i)] = L"a text of some length";
        }
    }).join();
    EXPECT_GT(Json::detail::heldChunks(), before);
    std::thread([&] { made.clear(); }).join();
    EXPECT_EQ(Json::detail::heldChunks(), before);

    std::thread([] {
        for (int round = 0; round < 3; ++round) {
            std::vector<Value> values(50);
            for (auto& v : values) v[L"k"] = L"a text of some length";
        }
    }).join();
    EXPECT_EQ(Json::detail::heldChunks(), before);
}

// Values one thread builds and another drops (a record posted to a centre's worker, or dropped
// by another library's copy of these blocks): their emptied chunks go back to the thread that
// cut them, which cuts them again, so the process holds no more chunks for a second round of
// the same values; a dropping thread that keeps them as its spare ones would hold them all.
// Cutters that end while their values are dropped elsewhere still give every chunk back.
TEST(JsonRobustness, ChunksEmptiedOnAnotherThreadGoBackToTheThreadThatCutThem)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    // A thread that drops what it is handed, and lives on meanwhile.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Value> handed;
    bool stop = false;
    std::thread dropper([&] {
        std::unique_lock guard(lock);
        while (!stop) {
            changed.wait(guard, [&] { return stop || !handed.empty(); });
            handed.clear();
            changed.notify_all();
        }
    });
    const auto handOver = [&](std::vector<Value>& values) {
        std::unique_lock guard(lock);
        handed.swap(values);
        changed.notify_all();
        changed.wait(guard, [&] { return handed.empty(); });
    };
    // About twenty whole chunks of records.
    const auto build = [] {
        std::vector<Value> values;
        for (int i = 0; i < 400; ++i) {
            Value record(Json::objectValue);
            for (int j = 0; j < 12; ++j) record[L"Field" + std::to_wstring(j)] = L"a value of some length " + std::to_wstring(i * j);
            values.push_back(std::move(record));
        }
        return values;
    };
    // The chunks that hold the records' first members.
    const auto chunksOf = [](const std::vector<Value>& values) {
        std::set<std::uintptr_t> chunks;
        for (const Value& value : values)
            chunks.insert(reinterpret_cast<std::uintptr_t>(&*value.begin()) & ~std::uintptr_t(32 * 1024 - 1));
        return chunks;
    };
    std::size_t firstChunks = 0, cutAgain = 0;
    std::thread([&] {
        std::vector<Value> values = build();
        const std::set<std::uintptr_t> first = chunksOf(values);
        firstChunks = first.size();
        handOver(values);
        values = build();
        for (const std::uintptr_t chunk : chunksOf(values)) cutAgain += first.count(chunk);
        const std::vector<Value> expected = build();
        EXPECT_EQ(values, expected);
        handOver(values);
    }).join();
    EXPECT_GE(firstChunks, 12u);
    // As many as wait for a thread at most; a few may wait in the dropper's count of frees.
    EXPECT_GE(cutAgain, 6u);

    // Cutters that end at once with the drops of their values.
    for (int round = 0; round < 20; ++round) {
        std::vector<Value> values;
        std::thread cutter([&] {
            std::vector<Value> built = build();
            std::lock_guard guard(lock);
            handed.swap(built);
            changed.notify_all();
        });
        cutter.join();
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return handed.empty(); });
    }
    {
        std::lock_guard guard(lock);
        stop = true;
    }
    changed.notify_all();
    dropper.join();
    EXPECT_EQ(Json::detail::heldChunks(), before);
}

// Threads that each cut a value now and then (a message centre's workers in a component they
// seldom run) hold a small chunk each, not a whole one: two dozen of them, in every library,
// kept megabytes that grew for as long as the program ran.
TEST(JsonRobustness, ThreadsThatCutLittleHoldLittle)
{
    const long before = Json::detail::heldChunkBytes();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    constexpr int kThreads = 24;
    std::vector<Value> kept(kThreads);
    std::mutex lock;
    std::condition_variable changed;
    int made = 0;
    bool done = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            kept[i][L"Function"] = L"Linkage";
            kept[i][L"Stock"] = L"(2000,rb2705)";
            std::unique_lock guard(lock);
            ++made;
            changed.notify_all();
            changed.wait(guard, [&] { return done; });
        });
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return made == kThreads; });
    }
    const long held = Json::detail::heldChunkBytes() - before;
    {
        std::lock_guard guard(lock);
        done = true;
    }
    changed.notify_all();
    for (auto& thread : threads) thread.join();
    EXPECT_LE(held, kThreads * 8 * 1024) << held / kThreads << " bytes a thread";
    // Dropped on a thread of its own, whose end counts its frees at once.
    std::thread([&] { kept.clear(); }).join();
    EXPECT_EQ(Json::detail::heldChunkBytes(), before);
}

// Records kept one by one between short-lived values: made in KeptBlocks they fill chunks of their
// own, and the short-lived values' chunks all go back; made without, each holds a chunk of them.
TEST(JsonRobustness, KeptRecordsHoldNoChunkOfTheShortLivedValuesBesideThem)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    const auto run = [](bool keptApart) {
        long held = 0;
        std::thread([&] {
            const long start = Json::detail::heldChunks();
            std::vector<Value> kept;
            for (int round = 0; round < 100; ++round) {
                Value passing(Json::arrayValue);
                for (int i = 0; i < 200; ++i) passing.append(L"a passing text number " + std::to_wstring(i));
                const auto keep = [&] {
                    Value record(Json::objectValue);
                    record[L"order"] = std::to_wstring(round);
                    record[L"text"] = L"a kept text";
                    kept.push_back(record);
                };
                if (keptApart) {
                    const Json::KeptBlocks apart;
                    keep();
                } else {
                    keep();
                }
            }
            held = Json::detail::heldChunks() - start;
            // Kept values still give their chunks back when they go.
            kept.clear();
        }).join();
        return held;
    };
    const long pinned = run(false);
    const long apart = run(true);
    EXPECT_GE(pinned, 50) << "each kept record held a chunk of passing values";
    // The kept records' own chunks, and the emptied ones a thread keeps for its next values.
    EXPECT_LE(apart, 10);
    EXPECT_EQ(Json::detail::heldChunks(), before);

    // Nested, and within a parse's sharing, nothing changes: the outer one holds.
    std::thread([] {
        const Json::KeptBlocks outer;
        const Json::KeptBlocks inner;
        Value v(Json::objectValue);
        v[L"x"] = L"y";
    }).join();
    EXPECT_EQ(Json::detail::heldChunks(), before);
}

// A thread prepared while idle faults in the room it cuts next and makes a spare chunk: its
// values stay as they were, a second call makes no second spare, the next chunk it needs is
// that spare (so a fresh chunk is asked for only a chunk's worth of values later than without),
// and its end gives the spare back.
TEST(JsonRobustness, AThreadPreparedWhileIdleCutsItsNextChunkFromTheSpareItMade)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    // Values made (and kept) after the preparation until the thread asks for a fresh chunk.
    const auto valuesUntilAFreshChunk = [](bool prepared) {
        int made = 0;
        std::thread([&] {
            std::vector<Value> kept;
            const auto text = [](int i) { return L"a kept text number " + std::to_wstring(i); };
            // Past the first, smaller chunks.
            for (int i = 0; i < 4000; ++i) kept.emplace_back(text(i));
            const long held = Json::detail::heldChunks();
            if (prepared) {
                Json::detail::prepareChunks();
                EXPECT_EQ(Json::detail::heldChunks(), held + 1) << "one spare chunk";
                Json::detail::prepareChunks();
                EXPECT_EQ(Json::detail::heldChunks(), held + 1) << "no second spare";
                for (int i = 0; i < 4000; ++i) ASSERT_EQ(kept[static_cast<std::size_t>(i)].asString(), text(i));
            }
            const long start = Json::detail::heldChunks();
            while (Json::detail::heldChunks() == start && made < 100000) {
                kept.emplace_back(text(made));
                ++made;
            }
        }).join();
        return made;
    };
    const int plain = valuesUntilAFreshChunk(false);
    const int prepared = valuesUntilAFreshChunk(true);
    EXPECT_LT(plain, 100000);
    EXPECT_LT(prepared, 100000);
    // A whole chunk holds about 32 KiB of these texts.
    EXPECT_GT(prepared, plain + 200) << "the spare was not the next chunk cut";
    EXPECT_EQ(Json::detail::heldChunks(), before);
}

// Records keep their member names shared: a name is held by pointer whatever its length up to
// 31 characters, so a record built member by member and a copy of one take a few bytes a member,
// not the room of their longest name; every key still reads back, also names with U+0000, names
// too long to share and more distinct names than are shared.
TEST(JsonRobustness, RecordsHoldTheirMemberNamesSharedAndEveryNameReadsBack)
{
    if (Json::detail::heldChunkBytes() < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    const std::wstring names[] = { L"a", L"Kind", L"RequestNo", L"VolumeTotal", L"EntityAcctIdent",
                                   L"VolumeFrozenByOrders", std::wstring(31, L'q') };
    const auto build = [&](int n) {
        Value record(Json::objectValue);
        for (const std::wstring& name : names) record[name] = n;
        return record;
    };
    {
        // One shared copy of each name.
        const Value one = build(1), two = build(2);
        EXPECT_EQ(one.begin().nameView().data(), two.begin().nameView().data());
    }
    constexpr int Records = 2000;
    long grownBytes = 0, copiedBytes = 0;
    std::thread([&] {
        std::vector<Value> grown, copies;
        grown.reserve(Records);
        copies.reserve(Records);
        const long start = Json::detail::heldChunkBytes();
        for (int i = 0; i < Records; ++i) grown.push_back(build(i));
        const long afterGrown = Json::detail::heldChunkBytes();
        for (const Value& record : grown) copies.push_back(record);
        copiedBytes = (Json::detail::heldChunkBytes() - afterGrown) / Records;
        grownBytes = (afterGrown - start) / Records;
        for (int i = 0; i < Records; i += 97) {
            ASSERT_EQ(copies[i], grown[i]);
            for (const std::wstring& name : names) ASSERT_EQ(copies[i][name], Value(i));
        }
    }).join();
    // Seven members: a copy's are 32 bytes apart; each grown member is a block of that size and
    // an address. A key holding its own name makes these 616 and about 600 bytes.
    EXPECT_LE(copiedBytes, 7 * 32 + 64) << "bytes a copied record";
    EXPECT_LE(grownBytes, 7 * (32 + 8) + 128) << "bytes a grown record";

    // Names that are not shared and many more distinct names than are shared.
    const std::wstring odd[] = { std::wstring(L"nul\0inside", 10), std::wstring(32, L'n'), std::wstring(400, L'z'), L"" };
    Value many(Json::objectValue);
    for (const std::wstring& name : odd) many[name] = name;
    for (int i = 0; i < 20000; ++i) many[L"k" + std::to_wstring(i)] = i;
    const Value copy = many;
    ASSERT_EQ(copy.size(), 20000u + 4u);
    EXPECT_EQ(copy, many);
    for (const std::wstring& name : odd) EXPECT_EQ(copy[name], Value(name));
    for (int i = 0; i < 20000; i += 7) ASSERT_EQ(copy[L"k" + std::to_wstring(i)], Value(i)) << i;
    EXPECT_EQ(Value::Members(copy.getMemberNames()), Value::Members(many.getMemberNames()));

    // Threads sharing the same new names at once each read back their own records.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i) {
                Value record(Json::objectValue);
                for (int j = 0; j < 40; ++j) record[L"together" + std::to_wstring(j)] = t * 1000 + j;
                const Value copied = record;
                for (int j = 0; j < 40; ++j) ASSERT_EQ(copied[L"together" + std::to_wstring(j)], Value(t * 1000 + j));
            }
        });
    for (std::thread& thread : threads) thread.join();
}

// Names asked for one after the other from the same buffer, and names that differ only inside
// (same length, same characters at both ends and in the middle), each get their own key, shared
// with every other record that names it; so do names beyond ASCII, with U+0000, the empty one
// and names too long to share, in records, their copies and copies of those.
TEST(JsonRobustness, NamesAlikeOrAskedFromOneBufferKeepTheirOwnSharedKeys)
{
    using namespace std::string_literals;
    const std::vector<std::wstring> names = {
        L"P1ceAB", L"P2ceAB", L"P3ceAB", L"PxceAB", L"112", L"113", L"1x3", L"63", L"36",
        L"成交量", L"成本量", L"成x量", L"价格", L"a\0c"s, L"abc", L"a\0\0c"s, L"\0"s, L""s,
        L"VolumeFrozen", L"VolumeFrozenByOrder", std::wstring(31, L'q'), std::wstring(30, L'q') + L"r",
        std::wstring(32, L'q'), std::wstring(32, L'q') + L"s",
    };
    for (int round = 0; round < 3; ++round) {
        Value record(Json::objectValue);
        std::wstring buffer;
        buffer.reserve(64);
        const wchar_t* const at = buffer.data();
        for (std::size_t i = 0; i < names.size(); ++i) {
            buffer.assign(names[i]);
            ASSERT_EQ(buffer.data(), at);
            record[buffer] = static_cast<int>(i);
        }
        // The same names from buffers of their own, in the other order.
        Value own(Json::objectValue);
        for (std::size_t i = names.size(); i-- > 0;) own[std::wstring(names[i])] = static_cast<int>(i);
        const Value copy = record;
        const Value copyOfCopy = copy;
        ASSERT_EQ(record.size(), names.size());
        const Value* const all[] = { &record, &own, &copy, &copyOfCopy };
        for (const Value* value : all) {
            EXPECT_EQ(*value, own);
            for (std::size_t i = 0; i < names.size(); ++i) {
                ASSERT_TRUE(value->isMember(names[i])) << i;
                EXPECT_EQ((*value)[names[i]], Value(static_cast<int>(i))) << i;
            }
            // Key by key, in key order: the same text, and for a shared name the same copy.
            auto mine = value->begin();
            for (auto theirs = own.begin(); theirs != own.end(); ++theirs, ++mine) {
                ASSERT_EQ(mine.nameView(), theirs.nameView());
                if (theirs.nameView().size() <= 31) {
                    EXPECT_EQ(mine.nameView().data(), theirs.nameView().data()) << mine->asInt();
                }
            }
        }
    }
}

// Names that a thread's remembered shared names cannot tell apart by their length and the
// characters at their ends and middle, more of them than it keeps side by side, asked for over
// and over in changing orders among other names: each keeps its one shared copy.
TEST(JsonRobustness, ManyNamesAlikeAtTheirEndsAndMiddleKeepTheirOwnSharedCopies)
{
    // Length 7: alike at 0, 3, 5 and 6, different at 1, 2 and 4.
    std::vector<std::wstring> alike;
    for (wchar_t c : std::wstring(L"0123456789")) alike.push_back(std::wstring(L"Pa") + c + L"x" + c + L"yz");
    for (wchar_t c : std::wstring(L"0123")) alike.push_back(std::wstring(L"P") + c + L"bxqyz");
    std::vector<std::wstring> others;
    for (int i = 0; i < 300; ++i) others.push_back(L"Other" + std::to_wstring(i));
    auto sharedOf = [](const std::wstring& name) {
        Value record(Json::objectValue);
        record[name.c_str()] = 1;
        const std::wstring_view key = record.begin().nameView();
        EXPECT_EQ(key, name);
        return key.data();
    };
    std::vector<const wchar_t*> first;
    for (const std::wstring& name : alike) first.push_back(sharedOf(name));
    std::set<const wchar_t*> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct.size(), alike.size());
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        const std::size_t i = random() % alike.size();
        EXPECT_EQ(sharedOf(alike[i]), first[i]) << round;
        // A run of the alike ones, back to front, then others that fill the thread's table.
        for (std::size_t k = alike.size(); k-- > 0;) {
            if ((k + round) % 3 != 0) {
                EXPECT_EQ(sharedOf(alike[k]), first[k]) << round << " " << k;
            }
        }
        for (int k = 0; k < 20; ++k) sharedOf(others[random() % others.size()]);
    }
}

// Threads that make the same new names at once, each in its own order, are handed one shared
// copy of each name, and every copy still reads its own name once all are made: a copy made by
// a thread that lost the race for its name is given up without touching the others.
TEST(JsonRobustness, ThreadsMakingTheSameNewNamesAtOnceShareOneIntactCopyOfEach)
{
    constexpr int Threads = 6;
    std::vector<std::wstring> names;
    for (int i = 0; i < 400; ++i) names.push_back(L"race" + std::to_wstring(i) + (i % 3 ? L"" : L"名"));
    std::vector<std::vector<const wchar_t*>> handed(Threads, std::vector<const wchar_t*>(names.size()));
    std::mutex lock;
    std::condition_variable go;
    int ready = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::size_t> order(names.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            // Half the threads from the front, half from the back, each a little apart.
            if (t % 2) std::reverse(order.begin(), order.end());
            std::rotate(order.begin(), order.begin() + t * 3, order.end());
            {
                std::unique_lock<std::mutex> guard(lock);
                ++ready;
                go.notify_all();
                go.wait(guard, [&] { return ready == Threads; });
            }
            for (std::size_t i : order) {
                Value record(Json::objectValue);
                record[names[i]] = static_cast<int>(i);
                handed[t][i] = record.begin().nameView().data();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<const wchar_t*> distinct;
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (int t = 1; t < Threads; ++t) EXPECT_EQ(handed[t][i], handed[0][i]) << i;
        EXPECT_EQ(std::wstring(handed[0][i]), names[i]) << i;
        distinct.insert(handed[0][i]);
    }
    EXPECT_EQ(distinct.size(), names.size());
}

// A parsed tree changed through any way of writing, and the parts taken out of it, hold
// their blocks to the end and give every chunk back: writes reach members of maps the parse
// made whole, which reads alone never change.
TEST(JsonRobustness, ParsedTreesChangedByAnyWriteKeepAndGiveBackTheirBlocks)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    const std::wstring document =
        LR"({"a":{"list":[1,"two",{"three":3}],"b":{"name":"a text of some length","n":[4,5]},"c":"text c"},)"
        LR"("d":[{"name":"x","n":[1]},{"name":"y","n":[2]}]})";
    using Edit = std::function<void(Value& root, Value& kept)>;
    struct Case {
        const char* what;
        Edit edit;
        const wchar_t* after;  // the changes to the tree: a, then d
        const wchar_t* kept;
    };
    const Case cases[] = {
        { "append", [](Value& v, Value&) { v[L"a"][L"list"].append(L"four and more text"); },
          LR"({"list":[1,"two",{"three":3},"four and more text"],"b":{"name":"a text of some length","n":[4,5]},"c":"text c"})", L"null" },
        { "index past the end", [](Value& v, Value&) { v[L"d"][1][L"n"][1] = L"at one"; },
          LR"([{"name":"x","n":[1]},{"name":"y","n":[2,"at one"]}])", L"null" },
        { "new name", [](Value& v, Value&) { v[L"a"][L"b"][L"new"] = Json::Value(Json::objectValue); },
          LR"({"list":[1,"two",{"three":3}],"b":{"name":"a text of some length","n":[4,5],"new":{}},"c":"text c"})", L"null" },
        { "resize", [](Value& v, Value& kept) { kept = v[L"a"][L"list"][2]; v[L"a"][L"list"].resize(1); v[L"a"][L"b"][L"n"].resize(3); },
          LR"({"list":[1],"b":{"name":"a text of some length","n":[4,5,null]},"c":"text c"})", LR"({"three":3})" },
        { "remove member", [](Value& v, Value& kept) { kept = v[L"a"].removeMember(L"b"); },
          LR"({"list":[1,"two",{"three":3}],"c":"text c"})", LR"({"name":"a text of some length","n":[4,5]})" },
        { "remove index", [](Value& v, Value& kept) { v[L"d"].removeIndex(0, &kept); },
          LR"([{"name":"y","n":[2]}])", LR"({"name":"x","n":[1]})" },
        { "through iterators", [](Value& v, Value& kept) {
              for (auto& record : v[L"d"]) {
                  for (auto& field : record) {
                      if (field.isArray()) kept.append(std::move(field));
                      field = L"replaced by a longer text";
                  }
              }
          },
          LR"([{"name":"replaced by a longer text","n":"replaced by a longer text"},{"name":"replaced by a longer text","n":"replaced by a longer text"}])",
          L"[[1],[2]]" },
        { "clear", [](Value& v, Value& kept) { kept = v[L"a"][L"b"]; v[L"a"][L"b"].clear(); },
          LR"({"list":[1,"two",{"three":3}],"b":{},"c":"text c"})", LR"({"name":"a text of some length","n":[4,5]})" },
        { "swap", [](Value& v, Value& kept) { kept = Value(L"swapped in"); v[L"d"][0][L"name"].swap(kept); },
          LR"([{"name":"swapped in","n":[1]},{"name":"y","n":[2]}])", LR"("x")" },
    };
    std::wstring padding = L"[";
    for (int i = 0; i < 3000; ++i) padding += L"\"padding text number " + std::to_wstring(i) + L"\",";
    padding += L"0]";
    for (const Case& c : cases) {
        std::thread([&] {
            Value root;
            ASSERT_TRUE(Reader().parse(document, root, false));
            // The tree's chunk is left behind, so that what it gives back can go to others.
            Value pad;
            ASSERT_TRUE(Reader().parse(padding, pad, false));
            Value kept;
            c.edit(root, kept);
            Value expected;
            ASSERT_TRUE(Reader().parse(document, expected, false));
            Value changed;
            ASSERT_TRUE(Reader().parse(c.after, changed, false));
            expected[changed.isArray() ? L"d" : L"a"] = changed;
            EXPECT_EQ(root, expected) << c.what;
            root = Value();
            pad = Value();
            // Takes the chunks given back, and writes over them.
            Value other;
            ASSERT_TRUE(Reader().parse(padding, other, false));
            Value keptExpected;
            ASSERT_TRUE(Reader().parse(c.kept, keptExpected, false));
            EXPECT_EQ(kept, keptExpected) << c.what;
        }).join();
        EXPECT_EQ(Json::detail::heldChunks(), before) << c.what;
    }
}

// Whatever a parse met on its way (names met twice, comments, texts too long to share a
// chunk, names shared by many objects, a document left unfinished), the tree it leaves gives
// every chunk back when dropped.
TEST(JsonRobustness, ParsedTreesOfEveryKindGiveTheirChunksBack)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    std::wstring manyNames = L"{";
    for (int i = 0; i < 40; ++i) manyNames += L"\"n" + std::to_wstring(i % 30) + L"\":{\"v\":\"text " + std::to_wstring(i) + L"\"},";
    manyNames += L"\"last\":[]}";
    std::wstring records = L"[";
    for (int i = 0; i < 2000; ++i) records += L"{\"time\":" + std::to_wstring(i) + L",\"name\":\"a record\",\"n\":[1,2]},";
    records += L"{}]";
    const std::wstring longText(10000, L'字');
    const std::vector<std::wstring> documents = {
        LR"({"a":1,"a":"text","b":{"c":"x","c":{"d":["y"]}},"b":[{"e":"z"}]})",
        manyNames,
        L"// before\n{\"a\": /* inside */ [1, {\"b\": \"x\"}] // after\n}",
        L"{\"a\":{\"long\":\"" + longText + L"\",\"short\":\"s\"},\"b\":[\"" + longText + L"\"]}",
        records,
        LR"({"a":[1,2,{"b":"text","c":{"d":)",
        LR"([{"a":"x"},{"a":"y"},{"a":)",
    };
    for (const std::wstring& document : documents) {
        for (const bool utf8 : { false, true }) {
            std::thread([&] {
                Value root;
                if (utf8)
                    Reader().parseUtf8(platform::WideToUtf8(document), root);
                else
                    Reader().parse(document, root, true);
                Value copy(root);
                EXPECT_EQ(copy, root);
            }).join();
            EXPECT_EQ(Json::detail::heldChunks(), before) << (utf8 ? "UTF-8: " : "") << document.substr(0, 60);
        }
    }
}

}  // namespace
