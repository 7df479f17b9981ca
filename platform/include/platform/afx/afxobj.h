// CObject and run-time classes, the framework's exceptions, and its lists and maps.
//
// Run-time classes compare by identity, and by name when a class header is compiled into two
// libraries (each keeps its own copy of the class record under hidden visibility).
#pragma once

#include <cstddef>
#include <cstring>
#include <map>

#include "platform/afx/afxstr.h"
#include "platform/wintypes.h"

class CObject;

namespace platform::afx {
// The framework's GetSafeHwnd-style calls answer null on a null object, and code relies on
// it; the barrier keeps the compiler from assuming `this` is never null there.
template <class T>
inline const T* MaybeNull(const T* object)
{
    asm("" : "+r"(object));
    return object;
}
}  // namespace platform::afx

struct CRuntimeClass {
    const char* m_lpszClassName { nullptr };
    int m_nObjectSize { 0 };
    UINT m_wSchema { 0xFFFF };
    CObject* (*m_pfnCreateObject)() { nullptr };
    CRuntimeClass* (*m_pfnGetBaseClass)() { nullptr };

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    bool SameClass(const CRuntimeClass* other) const
    {
        return other == this || (other && std::strcmp(other->m_lpszClassName, m_lpszClassName) == 0);
    }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static CRuntimeClass class##class_name;       \
    static CRuntimeClass* _GetBaseClass();        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, creator)                               \
    CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }            \
    CRuntimeClass class_name::class##class_name { #class_name, static_cast<int>(sizeof(class_name)), \
                                                  0xFFFF, creator, &class_name::_GetBaseClass };     \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                 \
    CObject* class_name::CreateObject() { return new class_name; }      \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // True for an object of `cls` or of a class derived from it.
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// ---- Exceptions: thrown as pointers, and the catcher calls Delete, as in the framework ----
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    void Delete() { delete this; }
    virtual BOOL GetErrorMessage(wchar_t* buffer, UINT maxCount, UINT* helpContext = nullptr) const;
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    BOOL GetErrorMessage(wchar_t* buffer, UINT maxCount, UINT* helpContext = nullptr) const override;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

// Thrown to stop an operation the user was already told about (a failed data check).
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();

// ---- Lists: a POSITION walks them; a null POSITION is past either end ----
struct __POSITION {};
using POSITION = __POSITION*;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
public:
    explicit CList(int blockSize = 10) { (void)blockSize; }
    ~CList() override { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return m_head->value; }
    const TYPE& GetHead() const { return m_head->value; }
    TYPE& GetTail() { return m_tail->value; }
    const TYPE& GetTail() const { return m_tail->value; }

    POSITION AddHead(ARG_TYPE value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(ARG_TYPE value) { return InsertAfter(GetTailPosition(), value); }
    TYPE RemoveHead()
    {
        TYPE value = m_head->value;
        RemoveAt(GetHeadPosition());
        return value;
    }
    TYPE RemoveTail()
    {
        TYPE value = m_tail->value;
        RemoveAt(GetTailPosition());
        return value;
    }
    void RemoveAll()
    {
        while (m_head) RemoveAt(GetHeadPosition());
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    TYPE& GetNext(POSITION& pos)
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->value;
    }
    const TYPE& GetNext(POSITION& pos) const
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->value;
    }
    TYPE& GetPrev(POSITION& pos)
    {
        Node* n = NodeOf(pos);
        pos = Pos(n->prev);
        return n->value;
    }
    TYPE& GetAt(POSITION pos) { return NodeOf(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return NodeOf(pos)->value; }
    void SetAt(POSITION pos, ARG_TYPE value) { NodeOf(pos)->value = value; }

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE value)
    {
        Node* at = NodeOf(pos);
        Node* n = new Node { value, at ? at->prev : m_tail, at };
        if (!at) n->prev = nullptr, n->next = m_head;
        Link(n);
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE value)
    {
        Node* at = NodeOf(pos);
        Node* n = new Node { value, at, at ? at->next : m_head };
        if (!at) n->prev = m_tail, n->next = nullptr;
        Link(n);
        return Pos(n);
    }
    void RemoveAt(POSITION pos)
    {
        Node* n = NodeOf(pos);
        if (!n) return;
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        --m_count;
        delete n;
    }
    POSITION Find(ARG_TYPE value, POSITION after = nullptr) const
    {
        for (Node* n = after ? NodeOf(after)->next : m_head; n; n = n->next)
            if (n->value == value) return Pos(n);
        return nullptr;
    }
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return Pos(n);
    }

private:
    struct Node {
        TYPE value;
        Node* prev;
        Node* next;
    };
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION p) { return reinterpret_cast<Node*>(p); }
    void Link(Node* n)
    {
        (n->prev ? n->prev->next : m_head) = n;
        (n->next ? n->next->prev : m_tail) = n;
        ++m_count;
    }

    Node* m_head { nullptr };
    Node* m_tail { nullptr };
    int m_count { 0 };
};

class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
};

class CStringList : public CList<CString, const wchar_t*> {
public:
    using CList::CList;
};

// ---- Maps: keys ordered by their own comparison; iteration in key order ----
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    explicit CMap(int blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    int GetCount() const { return static_cast<int>(m_map.size()); }
    int GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key) { return m_map[key]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_map[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

    POSITION GetStartPosition() const { return m_map.empty() ? nullptr : Pos(&*m_map.begin()); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        auto* entry = reinterpret_cast<const std::pair<const KEY, VALUE>*>(pos);
        key = entry->first;
        value = entry->second;
        auto it = m_map.find(entry->first);
        ++it;
        pos = it == m_map.end() ? nullptr : Pos(&*it);
    }

private:
    static POSITION Pos(const std::pair<const KEY, VALUE>* entry)
    {
        return reinterpret_cast<POSITION>(const_cast<std::pair<const KEY, VALUE>*>(entry));
    }
    std::map<KEY, VALUE> m_map;
};
