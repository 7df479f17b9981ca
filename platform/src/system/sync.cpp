/*
 * Provides Windows events, semaphores, mutexes, file mappings, waits and sleeps on top of Linux
 * calls. The create functions go through CreateNamed, which finds or makes an object and returns a
 * handle; later calls turn the handle back into a shared pointer. The state of waitable objects
 * changes under the single wait-state lock, and each change notifies waiters, who check again in
 * WaitForObjects. Named mutexes also hold a lock file, so a second process learns that the name is
 * in use. Mapped memory is shared by its handles and views and goes with the last of them.
 */
#include "platform/sync.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "kernel_object.h"
#include "platform/clock.h"
#include "platform/codec.h"

namespace platform::detail {
namespace {

// An auto-reset event is cleared by the wait that takes it, so one SetEvent lets one waiter
// through. A manual-reset event stays signaled until ResetEvent.
struct EventObject final : Waitable {
    bool manualReset { false };
    bool signaled { false };
    ObjectKind Kind() const override { return ObjectKind::Event; }
    bool IsSignaled() override { return signaled; }
    void Acquire() override
    {
        if (!manualReset) signaled = false;
    }
};

struct SemaphoreObject final : Waitable {
    LONG count { 0 };
    LONG maximum { 1 };
    ObjectKind Kind() const override { return ObjectKind::Semaphore; }
    bool IsSignaled() override { return count > 0; }
    // Makes no check of its own: WaitForObjects calls it after IsSignaled, under the same lock.
    void Acquire() override { --count; }
};

// The lock file of a named mutex, held shared for as long as this process keeps the name.
class InstanceLockFile {
public:
    // Opens the file and tells whether another holder had it already.
    bool Open(const std::string& path, bool& existed)
    {
        // Close-on-exec matters here: a started program that inherited the descriptor would keep
        // the lock, and so the name, alive.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) return false;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // The exclusive lock succeeds only when nobody holds the file. These locks belong to the
        // open file and not to the process, so closing another descriptor of the same file does
        // not release them.
        if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0) {
            existed = false;
            fl.l_type = F_RDLCK;  // converting the lock is atomic, so no newcomer sees a gap
            return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
        }
        // These two codes mean that another holder is in the way; others are real failures.
        if (errno != EAGAIN && errno != EACCES) return false;
        existed = true;
        fl.l_type = F_RDLCK;
        // Waits only while a newcomer holds its exclusive probe for a moment.
        while (::fcntl(m_fd, F_OFD_SETLKW, &fl) != 0) {
            if (errno != EINTR) return false;
        }
        return true;
    }
    // Closing releases the lock, but the file stays on disk. The lock marks a name as used, not
    // the file; deleting it could leave two processes locking different files under one name.
    ~InstanceLockFile()
    {
        if (m_fd >= 0) ::close(m_fd);
    }

private:
    int m_fd { -1 };
};

// A free mutex has depth 0. The owning thread sees it as signaled and may take it again, so two
// waits give depth 2 and need two calls to ReleaseMutex. An unnamed mutex has no lock file.
struct MutexObject final : Waitable {
    DWORD owner { 0 };
    int depth { 0 };
    std::unique_ptr<InstanceLockFile> lockFile;
    ObjectKind Kind() const override { return ObjectKind::Mutex; }
    bool IsSignaled() override { return depth == 0 || owner == GetCurrentThreadId(); }
    void Acquire() override
    {
        owner = GetCurrentThreadId();
        ++depth;
    }
};

struct MappingObject final : KernelObject {
    // mmap reports failure with MAP_FAILED and not with null, so that value stands for "no memory
    // held".
    void* base { MAP_FAILED };
    size_t size { 0 };
    ObjectKind Kind() const override { return ObjectKind::FileMapping; }
    ~MappingObject() override
    {
        if (base != MAP_FAILED) ::munmap(base, size);
    }
};

struct ViewRegistry {
    std::mutex lock;
    // A multimap, because one address can be handed out several times. Each entry holds its own
    // share of the block.
    std::multimap<const void*, std::shared_ptr<MappingObject>> views;
};

ViewRegistry& GetViews()
{
    static ViewRegistry* views = new ViewRegistry;
    return *views;
}

// Returns an empty string when no usable folder is found, which CreateMutexW turns into
// ERROR_ACCESS_DENIED. The results of mkdir are ignored because the folder often exists already.
std::string RuntimeFolder()
{
    std::string base;
    // An unset, empty or relative value falls through to the per-user folder in /tmp.
    if (const char* xdg = ::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        base = "/tmp/veko-" + std::to_string(::getuid());
        ::mkdir(base.c_str(), 0700);
        // lstat does not follow symbolic links, so a link under this name fails the directory
        // test.
        struct stat st {};
        // Someone else's folder in /tmp must not take our locks.
        if (::lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    }
    const std::string folder = base + "/veko";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

// The name becomes one file name: separators and NULs cannot survive.
std::string LockFileName(const std::wstring& name)
{
    // For example, "Local\App" becomes "Local_App".
    std::string file = WideToUtf8(name);
    for (char& c : file) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    // These two would name a directory, which cannot be opened for writing as a lock file.
    if (file == "." || file == "..") file.insert(0, "_");
    return file;
}

// Never creates anything. The last error tells an empty name, an unknown name and a name held by
// another kind of object apart.
HANDLE OpenNamed(LPCWSTR name, ObjectKind kind)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    auto object = FindNamedObject(name);
    if (!object) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return HANDLE();
    }
    if (object->Kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HANDLE();
    }
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::move(object));
}

// Creates the object, or with a name in use hands out the existing one, as Windows does.
HANDLE CreateNamed(LPCWSTR name, ObjectKind kind, const std::function<std::shared_ptr<KernelObject>()>& make)
{
    if (!name || !*name) {
        auto object = make();
        // The last error is left alone here; the caller whose `make` failed sets it afterwards.
        if (!object) return HANDLE();
        SetLastError(ERROR_SUCCESS);
        return AddHandle(std::move(object));
    }
    bool existed = false;
    auto object = FindOrAddNamedObject(name, make, existed);
    if (!object) return HANDLE();
    if (object->Kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HANDLE();
    }
    HANDLE handle = AddHandle(object);
    // Set after AddHandle so that nothing in between can overwrite it. An existing object is still
    // a success: the caller gets a handle and learns the rest from the last error.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Runs `change` under the wait lock, so no waiter sees a half-made change. `change` returns false
// for the wrong kind of object, as a semaphore or mutex handle also passes the Waitable lookup.
template <class F>
BOOL ChangeState(HANDLE handle, F change)
{
    auto object = FindHandleAs<Waitable>(handle);
    auto& ws = GetWaitState();
    std::lock_guard<std::mutex> guard(ws.lock);
    if (!object || !change(object.get())) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->NotifyWaiters();
    return TRUE;
}

// Files a wait with its objects and the wait state for as long as it lasts (under the lock).
class FiledWait {
public:
    FiledWait(WaitState& state, const std::vector<std::shared_ptr<Waitable>>& objects)
        : m_state(state), m_objects(objects)
    {
        for (const auto& object : m_objects) object->waiters.push_back(&m_waiter);
        m_state.waiters.push_back(&m_waiter);
    }
    ~FiledWait()
    {
        for (const auto& object : m_objects) Unfile(object->waiters);
        Unfile(m_state.waiters);
    }
    // The lists hold the address of m_waiter, so a copy would not be filed anywhere.
    FiledWait(const FiledWait&) = delete;
    FiledWait& operator=(const FiledWait&) = delete;

    std::condition_variable& Woken() { return m_waiter.woken; }

private:
    void Unfile(std::vector<Waiter*>& list)
    {
        // An object named twice in one wait holds it twice: one entry goes per naming.
        const auto it = std::find(list.begin(), list.end(), &m_waiter);
        if (it != list.end()) list.erase(it);
    }

    WaitState& m_state;
    const std::vector<std::shared_ptr<Waitable>>& m_objects;
    Waiter m_waiter;
};

}  // namespace

// Waits on the layer's clock: real time, or the virtual clock whose moves wake every wait. The
// time-out counts from `since`, or from the call.
DWORD WaitForObjects(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD milliseconds,
                     std::optional<std::uint64_t> since = std::nullopt)
{
    auto& ws = GetWaitState();
    std::unique_lock<std::mutex> lock(ws.lock);
    // With `since` at 1000, a time-out of 500 and the clock at 1400, only 100 ms remain.
    const std::uint64_t start = since ? *since : NowMs();
    bool polling = false;
    for (auto& o : objects) polling = polling || o->NeedsPolling();
    // Declared after the lock and so destroyed before it: the entries are removed while the lock
    // is still held, on every return.
    FiledWait filed(ws, objects);
    for (;;) {
        // Nothing is taken until all objects are signaled together, so a waiter never sits on some
        // of them while it waits for the rest.
        if (waitAll) {
            bool all = true;
            for (auto& o : objects) all = all && o->IsSignaled();
            // Taking an object signals nothing new: nobody else need look.
            if (all) {
                for (auto& o : objects) o->Acquire();
                return WAIT_OBJECT_0;
            }
        } else {
            // The lowest signaled index wins, and only that object is taken.
            for (size_t i = 0; i < objects.size(); ++i) {
                if (objects[i]->IsSignaled()) {
                    objects[i]->Acquire();
                    return WAIT_OBJECT_0 + static_cast<DWORD>(i);
                }
            }
        }
        std::chrono::milliseconds slice(100);  // also notices a switch of clocks
        if (milliseconds != INFINITE) {
            const std::uint64_t elapsed = NowMs() - start;
            // Comes after the look at the objects, so a time-out of 0 still takes an object that
            // is ready.
            if (elapsed >= milliseconds) return WAIT_TIMEOUT;
            // Only real time may shorten the sleep; what remains on the virtual clock says nothing
            // about how long to sleep.
            if (!IsVirtualClock()) slice = std::min(slice, std::chrono::milliseconds(milliseconds - elapsed));
        }
        // An object that needs polling may become ready without a notification, so it is looked at
        // every 5 ms.
        if (polling) slice = std::min(slice, std::chrono::milliseconds(5));
        // Releases the lock while asleep. Whatever ended the sleep, the loop checks the objects
        // again.
        filed.Woken().wait_for(lock, slice);
    }
}

}  // namespace platform::detail

using namespace platform::detail;

// The two flags matter only for a new event; an existing one of that name keeps its own.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    return CreateNamed(name, ObjectKind::Event, [&] {
        auto e = std::make_shared<EventObject>();
        e->manualReset = manualReset != FALSE;
        e->signaled = initialState != FALSE;
        return e;
    });
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) { return OpenNamed(name, ObjectKind::Event); }

// Signals do not add up: setting an event that is already set changes nothing.
BOOL SetEvent(HANDLE event)
{
    return ChangeState(event, [](KernelObject* o) {
        auto* e = dynamic_cast<EventObject*>(o);
        if (e) e->signaled = true;
        return e != nullptr;
    });
}

BOOL ResetEvent(HANDLE event)
{
    return ChangeState(event, [](KernelObject* o) {
        auto* e = dynamic_cast<EventObject*>(o);
        if (e) e->signaled = false;
        return e != nullptr;
    });
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    return CreateNamed(name, ObjectKind::Semaphore, [&] {
        auto s = std::make_shared<SemaphoreObject>();
        s->count = initialCount;
        s->maximum = maximumCount;
        return s;
    });
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    auto s = FindHandleAs<SemaphoreObject>(semaphore);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& ws = GetWaitState();
    std::lock_guard<std::mutex> guard(ws.lock);
    // Written as a subtraction because `count + releaseCount` could overflow. With a maximum of 5
    // and a count of 3, releasing 2 works, while 3 is refused and leaves the count as it was.
    if (releaseCount <= 0 || releaseCount > s->maximum - s->count) {
        SetLastError(ERROR_INVALID_PARAMETER);  // Windows: ERROR_TOO_MANY_POSTS
        return FALSE;
    }
    if (previousCount) *previousCount = s->count;
    s->count += releaseCount;
    s->NotifyWaiters();
    return TRUE;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name)
{
    bool failed = false;
    bool elsewhere = false;
    HANDLE handle = CreateNamed(name, ObjectKind::Mutex, [&]() -> std::shared_ptr<KernelObject> {
        auto m = std::make_shared<MutexObject>();
        if (name && *name) {
            const std::string folder = RuntimeFolder();
            m->lockFile = std::make_unique<InstanceLockFile>();
            // Runs before the mutex is handed on, so one without its lock never gets a handle.
            if (folder.empty() || !m->lockFile->Open(folder + "/" + LockFileName(name), elsewhere)) {
                failed = true;
                return nullptr;
            }
        }
        // If another process has the name, the caller does not become the owner, even when it
        // asked to.
        if (initialOwner && !elsewhere) {
            m->owner = GetCurrentThreadId();
            m->depth = 1;
        }
        return m;
    });
    // Has to follow CreateNamed, which returns an empty handle without setting an error when
    // `make` fails.
    if (failed) {
        SetLastError(ERROR_ACCESS_DENIED);
        return HANDLE();
    }
    // Replaces the success that CreateNamed reported, since the object was new in this process but
    // its name was not.
    if (elsewhere) SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto m = FindHandleAs<MutexObject>(mutex);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& ws = GetWaitState();
    std::lock_guard<std::mutex> guard(ws.lock);
    if (m->depth == 0 || m->owner != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);  // Windows: ERROR_NOT_OWNER
        return FALSE;
    }
    // After an inner release, such as depth 2 to 1, the thread still owns the mutex.
    if (--m->depth == 0) m->owner = 0;
    m->NotifyWaiters();
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

// Lets a caller that did other work first keep its original deadline, since the time-out counts
// from `sinceMs`.
DWORD WaitForSingleObjectSince(HANDLE handle, DWORD milliseconds, std::uint64_t sinceMs)
{
    auto object = FindHandleAs<Waitable>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return WaitForObjects({ std::move(object) }, false, milliseconds, sinceMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The shared pointers keep the objects alive even if another thread closes the handles during
    // the wait. One bad handle fails the call before anything is waited for or taken.
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto w = FindHandleAs<Waitable>(handles[i]);
        if (!w) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(w));
    }
    return WaitForObjects(objects, waitAll != FALSE, milliseconds);
}

void Sleep(DWORD milliseconds)
{
    if (!platform::IsVirtualClock()) {
        if (milliseconds == 0) std::this_thread::yield();
        else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    // On the virtual clock the thread sleeps until someone moves the time far enough. The loop
    // also ends when the clock is switched back to real time.
    const std::uint64_t until = platform::NowMs() + milliseconds;
    auto& ws = GetWaitState();
    std::unique_lock<std::mutex> lock(ws.lock);
    while (platform::IsVirtualClock() && platform::NowMs() < until) ws.changed.wait_for(lock, std::chrono::milliseconds(100));
}

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD, DWORD maximumSizeHigh, DWORD maximumSizeLow,
                          LPCWSTR name)
{
    // The two halves form one 64-bit size: high 1 and low 0 mean 4 GiB.
    const std::uint64_t size = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (file != INVALID_HANDLE_VALUE || size == 0 || size > (std::uint64_t(1) << 40)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    bool noMemory = false;
    HANDLE handle = CreateNamed(name, ObjectKind::FileMapping, [&]() -> std::shared_ptr<KernelObject> {
        auto m = std::make_shared<MappingObject>();
        m->size = static_cast<size_t>(size);
        // The block starts zeroed, and pages take up memory only once touched, so a large mapping
        // costs little until it is used.
        m->base = ::mmap(nullptr, m->size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m->base == MAP_FAILED) {
            noMemory = true;
            return nullptr;
        }
        return m;
    });
    if (noMemory) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

HANDLE OpenFileMappingW(DWORD, BOOL, LPCWSTR name) { return OpenNamed(name, ObjectKind::FileMapping); }

LPVOID MapViewOfFile(HANDLE mapping, DWORD, DWORD offsetHigh, DWORD offsetLow, size_t bytes)
{
    auto m = FindHandleAs<MappingObject>(mapping);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
    // The offset is tested first so that the subtraction cannot wrap. In a block of 4096 bytes,
    // offset 4000 leaves room for 96.
    if (offset >= m->size || bytes > m->size - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The whole block is mapped already, so a view is just an address inside it; `bytes` is
    // checked but does not limit the view.
    void* view = static_cast<char*>(m->base) + offset;
    auto& views = GetViews();
    std::lock_guard<std::mutex> guard(views.lock);
    // Two views of one offset share an address; the block lives while either is mapped.
    views.views.emplace(view, std::move(m));
    return view;
}

BOOL UnmapViewOfFile(LPCVOID address)
{
    // Declared before the guard and so destroyed after it: if this was the last share, the munmap
    // runs without the registry lock.
    std::shared_ptr<MappingObject> last;
    auto& views = GetViews();
    std::lock_guard<std::mutex> guard(views.lock);
    // Needs the exact address that MapViewOfFile returned. Entries with equal addresses share one
    // block, so it does not matter which is removed.
    auto it = views.views.find(address);
    if (it == views.views.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    last = std::move(it->second);
    views.views.erase(it);
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    // The system call is made once per thread; mutex checks ask for this value often.
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
