// SharedChunks and SharedTexts: storage in fixed chunks that copies share. A copy takes a
// reference on each chunk instead of copying the items; a write first copies the one chunk it
// changes when another copy still holds it. A copy of thousands of items therefore costs a few
// dozen references, and a copy that then changes a few items pays for a few chunks only.
//
// Threads: a chunk that two copies hold is never written, so copies read on any thread. One
// copy is written by one thread at a time; copies made of it meanwhile are made on that thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Veko::Account {

// Whether the chunk is held by this copy alone, so that it may be written in place. The other
// holders' last reads come before their release of it.
template <typename Chunk>
bool SharedChunkIsOwn(const std::shared_ptr<Chunk>& chunk)
{
    if (chunk.use_count() != 1) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

// A vector of T (trivially copied) in chunks of 2^Shift items.
template <typename T, unsigned Shift>
class SharedChunks {
    static_assert(std::is_trivially_copyable_v<T>, "chunks are copied as blocks of items");

public:
    static constexpr std::size_t ChunkItems = std::size_t(1) << Shift;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](std::size_t at) const { return chunks[at >> Shift]->items[at & Mask]; }
    const T& back() const { return (*this)[count - 1]; }
    // The item to write; its chunk becomes this copy's own.
    T& Mutable(std::size_t at) { return Own(at >> Shift).items[at & Mask]; }

    void reserve(std::size_t items) { chunks.reserve((items + Mask) >> Shift); }
    void push_back(const T& item)
    {
        if ((count >> Shift) == chunks.size()) chunks.push_back(std::make_shared<Chunk>());
        Own(count >> Shift).items[count & Mask] = item;
        ++count;
    }
    void pop_back() { Shrink(count - 1); }
    // Only the first `items` stay; the chunks past them are let go.
    void Shrink(std::size_t items)
    {
        if (items >= count) return;
        count = items;
        chunks.resize((count + Mask) >> Shift);
    }
    void clear()
    {
        chunks.clear();
        count = 0;
    }
    // `items` copies of `value`, in chunks of this copy's own.
    void assign(std::size_t items, const T& value)
    {
        chunks.clear();
        chunks.reserve((items + Mask) >> Shift);
        for (std::size_t at = 0; at < items; at += ChunkItems) {
            auto chunk = std::make_shared<Chunk>();
            for (T& item : chunk->items) item = value;
            chunks.push_back(std::move(chunk));
        }
        count = items;
    }

private:
    static constexpr std::size_t Mask = ChunkItems - 1;
    struct Chunk {
        T items[ChunkItems];
    };

    Chunk& Own(std::size_t chunk)
    {
        std::shared_ptr<Chunk>& held = chunks[chunk];
        if (!SharedChunkIsOwn(held)) held = std::make_shared<Chunk>(*held);
        return *held;
    }

    std::vector<std::shared_ptr<Chunk>> chunks;
    std::size_t count { 0 };
};

// Texts appended one after another and never changed, each whole in one chunk. A text is named
// by where it begins (its chunk and its offset there) and its length.
class SharedTexts {
public:
    struct Text {
        std::uint32_t begin { 0 };
        std::uint32_t length { 0 };
    };

    std::wstring_view View(Text text) const
    {
        if (text.length == 0) return {};
        return { starts[text.begin >> OffsetBits] + (text.begin & OffsetMask), text.length };
    }
    Text Store(std::wstring_view text)
    {
        if (text.empty()) return {};
        stored += text.size();
        if (text.size() > ChunkChars) {
            // A text longer than a chunk has one of its own, which the next text finds full.
            Add(std::make_shared<std::wstring>(text));
            return { std::uint32_t((chunks.size() - 1) << OffsetBits), std::uint32_t(text.size()) };
        }
        if (chunks.empty() || chunks.back()->size() + text.size() > ChunkChars) Add(NewChunk());
        std::shared_ptr<std::wstring>& last = chunks.back();
        if (!SharedChunkIsOwn(last)) {
            auto copy = NewChunk();
            copy->append(*last);
            last = std::move(copy);
            starts.back() = last->data();
        }
        const Text at { std::uint32_t(((chunks.size() - 1) << OffsetBits) | last->size()), std::uint32_t(text.size()) };
        last->append(text);
        return at;
    }
    // The characters of every text stored since the last clear.
    std::size_t Stored() const { return stored; }
    void clear()
    {
        chunks.clear();
        starts.clear();
        stored = 0;
    }

private:
    static constexpr unsigned OffsetBits = 11;
    static constexpr std::size_t ChunkChars = std::size_t(1) << OffsetBits;
    static constexpr std::uint32_t OffsetMask = ChunkChars - 1;

    // A chunk holds its room from the start, so its characters never move.
    static std::shared_ptr<std::wstring> NewChunk()
    {
        auto chunk = std::make_shared<std::wstring>();
        chunk->reserve(ChunkChars);
        return chunk;
    }
    void Add(std::shared_ptr<std::wstring> chunk)
    {
        starts.push_back(chunk->data());
        chunks.push_back(std::move(chunk));
    }

    std::vector<std::shared_ptr<std::wstring>> chunks;
    // Each chunk's characters, read without going through the chunk.
    std::vector<const wchar_t*> starts;
    std::size_t stored { 0 };
};

}  // namespace Veko::Account
