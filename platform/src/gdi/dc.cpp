// Device contexts: window DCs over the window core's surfaces, memory DCs over bitmaps, and
// the drawing state they carry.
#include <cstring>
#include <map>

#include "gdi_internal.h"
#include "platform/window_surface.h"

// The window core's class query, when it is linked in.
extern ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) __attribute__((weak));
// A weak symbol that nothing defines has a null address. WindowDc tests the address of
// GetClassLongPtrW before it takes the class DC path, and IsWindow is only called further along
// that path.
extern BOOL IsWindow(HWND hwnd) __attribute__((weak));

namespace platform::gdi {

namespace {

// The table holds one strong reference per DC. Lookups hand out another, so a DC removed while a
// call is still using it lives until that call lets go.
HandleTable<Dc>& Dcs()
{
    static HandleTable<Dc> table;
    return table;
}

// Null must stay null: in DcState it means no clip region at all, while an empty region would clip
// everything away.
cairo_region_t* CopyRegion(const cairo_region_t* r) { return r ? cairo_region_copy(r) : nullptr; }

// Window DCs still out. Programs keep them across messages and never release some (a window's
// own DC, a DC kept for drawing a crosshair): what they draw is told to the display when the UI
// thread goes idle, as Windows shows it at once, rather than once per drawing call.
struct HeldDcs {
    std::mutex mutex;
    // Weak pointers, so that the list never keeps a released DC alive. The key is the DC's
    // address, which its destructor erases.
    std::map<const Dc*, std::weak_ptr<Dc>> out;
};

HeldDcs& HeldWindowDcs()
{
    static HeldDcs* held = new HeldDcs;  // DCs of static objects may go after it otherwise
    return *held;
}

}  // namespace

// The member defaults are applied before the body runs, so the assignment finds a null clip to
// replace rather than an uninitialised pointer.
DcState::DcState(const DcState& other) { *this = other; }

// Everything but the clip is a plain value or a shared_ptr. The clip is an owned raw pointer, so
// it needs a copy of its own, or SaveDC's copies and the live state would each destroy the same
// region.
DcState& DcState::operator=(const DcState& other)
{
    if (this == &other) return *this;
    cairo_region_t* clipCopy = CopyRegion(other.clip);
    if (clip) cairo_region_destroy(clip);
    pen = other.pen;
    brush = other.brush;
    font = other.font;
    bitmap = other.bitmap;
    bkColor = other.bkColor;
    textColor = other.textColor;
    dcBrushColor = other.dcBrushColor;
    dcPenColor = other.dcPenColor;
    bkMode = other.bkMode;
    rop2 = other.rop2;
    polyFillMode = other.polyFillMode;
    stretchMode = other.stretchMode;
    arcDirection = other.arcDirection;
    textAlign = other.textAlign;
    viewportOrg = other.viewportOrg;
    windowOrg = other.windowOrg;
    position = other.position;
    brushOrg = other.brushOrg;
    clip = clipCopy;
    return *this;
}

DcState::~DcState()
{
    if (clip) cairo_region_destroy(clip);
}

Dc::~Dc()
{
    // The entry has to go before this address can be used again: emplace does nothing for a key
    // already present, so a new DC at the same address would otherwise go unlisted.
    if (held) {
        auto& list = HeldWindowDcs();
        std::lock_guard lock(list.mutex);
        list.out.erase(this);
    }
    if (m_layout) g_object_unref(m_layout);
    if (m_cr) cairo_destroy(m_cr);
    if (m_clip) cairo_region_destroy(m_clip);
    if (visible) cairo_region_destroy(visible);
    // A memory DC's surface belongs to its selected bitmap. It is still alive here because `state`
    // is destroyed only after this body has run.
    if (surface) cairo_surface_flush(surface);
    if (ownSurface) cairo_surface_destroy(ownSurface);
}

// Returns the cached intersection of the surface, the visible region and the program's clip,
// rebuilt only after ClipChanged or SurfaceChanged. The DC keeps ownership, and the pointer is
// good only until the next rebuild.
const cairo_region_t* Dc::Clip()
{
    // Every drawing operation asks for the clip: a window DC remembers that it may have drawn.
    if (held && !drewSinceShown.load(std::memory_order_relaxed)) drewSinceShown.store(true, std::memory_order_relaxed);
    if (!m_clipDirty && m_clip) return m_clip;
    if (m_clip) cairo_region_destroy(m_clip);
    cairo_rectangle_int_t whole { 0, 0, Width(), Height() };
    m_clip = cairo_region_create_rectangle(&whole);
    if (visible) cairo_region_intersect(m_clip, visible);
    // The program's clip is in device coordinates and moves by the DC's origin. With origin (10,
    // 20), a clip from (0, 0) to (50, 50) covers (10, 20) to (60, 70) on the surface. A copy is
    // moved, so the stored clip stays in device coordinates.
    if (state.clip) {
        cairo_region_t* user = cairo_region_copy(state.clip);
        cairo_region_translate(user, origin.x, origin.y);
        cairo_region_intersect(m_clip, user);
        cairo_region_destroy(user);
    }
    m_clipDirty = false;
    // The Cairo context still carries the old clip; this flag makes the next Cairo() call replace
    // it.
    m_crClipDirty = true;
    return m_clip;
}

// Makes the context on first use and keeps it until SurfaceChanged. Callers should ask for it
// again for each operation, since this is where a changed clip reaches it.
cairo_t* Dc::Cairo()
{
    if (!m_cr) {
        m_cr = cairo_create(surface);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        m_crClipDirty = true;
    }
    // Has to come before the flag is tested, because Clip() may rebuild the region and set
    // m_crClipDirty.
    const cairo_region_t* clip = Clip();
    if (m_crClipDirty) {
        // cairo_clip can only narrow the clip in force, so the old one is reset before the new
        // rectangles are added as one path.
        cairo_reset_clip(m_cr);
        int n = cairo_region_num_rectangles(clip);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(clip, i, &r);
            cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
        }
        // With an empty region, the zero-sized rectangle gives a clip without area, so nothing is
        // drawn.
        if (n == 0) cairo_rectangle(m_cr, 0, 0, 0, 0);
        cairo_clip(m_cr);
        m_crClipDirty = false;
    }
    return m_cr;
}

// Drops whatever was built over the old surface. Call it after each change of `surface`; the
// context, layout and clip are then made anew on demand, the clip with the new surface's size.
void Dc::SurfaceChanged()
{
    if (m_layout) g_object_unref(m_layout);
    m_layout = nullptr;
    // The remembered font and text describe the layout just dropped. Left in place, they would
    // claim that a new, empty layout already had them set.
    layoutFont = nullptr;
    layoutText.clear();
    if (m_cr) cairo_destroy(m_cr);
    m_cr = nullptr;
    m_clipDirty = true;
}

// The caller owns the returned layout and releases it with g_object_unref.
PangoLayout* NewTextLayout(cairo_t* cr)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    PangoContext* context = pango_layout_get_context(layout);
    pango_cairo_context_set_font_options(context, options);
    // At 96 dots per inch a 12 point font is 16 pixels high.
    pango_cairo_context_set_resolution(context, 96.0);
    // The layout was made before its context was changed, so it must be told to drop what it
    // worked out from the old settings.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    return layout;
}

PangoLayout* Dc::Layout()
{
    if (!m_layout) m_layout = NewTextLayout(Cairo());
    return m_layout;
}

void Dc::Touch(int x, int y, int w, int h)
{
    // Cairo has to hear about pixels written straight into an image surface's memory, or it may go
    // on using what it knew of them before.
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) cairo_surface_mark_dirty_rectangle(surface, x, y, w, h);
}

namespace {

// A kept window DC draws where its window is now, as Windows' DCs do: the target is taken
// again whenever the window core reports a change of any window's layout.
void Follow(Dc& dc)
{
    // Read before the target is taken: if the layout changes in between, the stored epoch is
    // already old and the next lookup takes the target again.
    const std::uint64_t epoch = WindowLayoutEpoch();
    if (epoch == dc.layoutEpoch) return;
    dc.layoutEpoch = epoch;
    WindowDrawTarget target;
    // Other surface types count as no target, because GetPixel and SetPixel work on the image's
    // memory directly.
    const bool found = GetWindowDrawTarget(dc.hwnd, dc.wholeWindow, target) && target.surface &&
                       cairo_surface_get_type(target.surface) == CAIRO_SURFACE_TYPE_IMAGE;
    if (dc.visible) cairo_region_destroy(dc.visible);
    dc.visible = nullptr;
    if (!found) {
        // The window is gone or has no surface: the DC draws nowhere until it comes back.
        if (target.clip) cairo_region_destroy(target.clip);
        // An empty region, not null: null would mean the whole surface is visible. The epoch is
        // already stored, so the window is looked for again only after the next layout change.
        dc.visible = cairo_region_create();
        dc.ClipChanged();
        return;
    }
    // If only the position or clip changed, the surface is the same and the Cairo context and text
    // layout are kept.
    if (target.surface != dc.surface) {
        cairo_surface_t* previous = dc.ownSurface;
        // The new reference is taken first and the old one is dropped only after SurfaceChanged
        // has let go of the context drawing on it.
        dc.ownSurface = cairo_surface_reference(target.surface);
        dc.surface = target.surface;
        dc.SurfaceChanged();
        if (previous) {
            cairo_surface_flush(previous);
            cairo_surface_destroy(previous);
        }
    }
    dc.origin = target.origin;
    // The DC takes over the target's clip region and destroys it on the next change or in its
    // destructor.
    dc.visible = target.clip;
    dc.ClipChanged();
}

}  // namespace

DcPtr GetDcPtr(HDC hdc)
{
    // Drawing calls come in runs on one DC: the thread keeps the one it found last, which
    // stays good until any DC leaves the table.
    struct Last {
        std::uint32_t value { 0 };
        std::uint64_t removals { 0 };
        std::weak_ptr<Dc> dc;
    };
    thread_local Last last;
    HandleTable<Dc>& table = Dcs();
    // Read before the table lookup: a removal that slips in between leaves an older count stored,
    // so the next call looks in the table again instead of trusting the kept DC.
    const std::uint64_t removals = table.Removals();
    DcPtr dc;
    // The kept pointer is weak, so an idle thread does not hold a DC alive. An expired one locks
    // to null and falls through to the table.
    if (hdc.value != 0 && hdc.value == last.value && removals == last.removals) dc = last.dc.lock();
    if (!dc) {
        dc = table.Get(hdc.value);
        last.value = hdc.value;
        last.removals = removals;
        last.dc = dc;
    }
    // Also done for a DC found in the thread's cache, so callers get a window DC already aimed at
    // its current surface.
    if (dc && dc->follows) Follow(*dc);
    return dc;
}

namespace {

void InitState(DcState& st)
{
    st.pen = StockObject(BLACK_PEN);
    st.brush = StockObject(WHITE_BRUSH);
    st.font = StockObject(SYSTEM_FONT);
    // This bitmap is what a new memory DC draws on until another is selected; CreateCompatibleDC
    // takes its surface from here.
    st.bitmap = StockObject(-1);
}

}  // namespace

// Takes over the caller's reference to `surface`; the DC's destructor releases it. No handle
// exists for this DC, so it lives only as long as the returned pointer.
DcPtr SurfaceDc(cairo_surface_t* surface)
{
    auto dc = std::make_shared<Dc>();
    dc->ownSurface = surface;
    dc->surface = surface;
    dc->memory = true;
    InitState(dc->state);
    return dc;
}

// Set hwnd, memory, screen and job before calling this: they decide whether the DC joins the held
// list. The pen, brush, font and bitmap are overwritten with the defaults.
HDC AddDc(DcPtr dc)
{
    InitState(dc->state);
    if (dc->hwnd && !dc->memory && !dc->screen && !dc->job) {
        auto& list = HeldWindowDcs();
        std::lock_guard lock(list.mutex);
        list.out.emplace(dc.get(), dc);
        dc->held = true;
    }
    return HDC(Dcs().Add(std::move(dc)));
}

namespace {


HDC ScreenDc()
{
    auto dc = std::make_shared<Dc>();
    // One pixel is enough to give Cairo and Pango a surface to measure text on. GetDeviceCaps
    // takes the screen's size from ScreenSize instead.
    dc->ownSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    dc->surface = dc->ownSurface;
    dc->screen = true;
    return AddDc(dc);
}

HDC NewWindowDc(HWND hwnd, bool wholeWindow)
{
    WindowDrawTarget target;
    if (!GetWindowDrawTarget(hwnd, wholeWindow, target)) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::uint64_t epoch = WindowLayoutEpoch();
    HDC hdc = CreateDCOnTarget(hwnd, target);
    // Looks in the table directly, as the target is fresh and needs no Follow. If no DC was made,
    // the handle finds nothing and is returned as it is.
    if (DcPtr dc = Dcs().Get(hdc.value)) {
        dc->follows = true;
        dc->wholeWindow = wholeWindow;
        dc->layoutEpoch = epoch;
    }
    return hdc;
}

// The one DC of a CS_OWNDC window or of a CS_CLASSDC class, kept until its window goes.
struct ClassDcs {
    std::mutex mutex;
    std::map<std::uint32_t, HDC> byWindow;  // CS_OWNDC
    std::map<ULONG_PTR, HDC> byClass;       // CS_CLASSDC, by class atom
};

ClassDcs& KeptDcs()
{
    static ClassDcs kept;
    return kept;
}

// Returns the same handle on each call while that DC exists. The lock is held throughout, so two
// threads asking at once cannot both make one.
HDC KeptDc(HWND hwnd, UINT classStyle)
{
    auto& kept = KeptDcs();
    std::lock_guard lock(kept.mutex);
    // CS_OWNDC wins if both styles are set. A first request inserts an empty slot, which finds no
    // DC below and is then filled. std::map keeps this reference good while other entries are
    // erased.
    HDC& slot = (classStyle & CS_OWNDC) ? kept.byWindow[hwnd.value]
                                        : kept.byClass[::GetClassLongPtrW(hwnd, GCW_ATOM)];
    DcPtr dc = Dcs().Get(slot.value);
    if (!dc) {
        // DCs of destroyed windows are dropped when the next one is made, not on every GetDC.
        std::erase_if(kept.byWindow, [](const auto& entry) {
            if (::IsWindow(HWND(entry.first))) return false;
            // The DC may be destroyed here, and its destructor takes the held list's mutex while
            // this one is locked. Code holding the held list's mutex must therefore not ask for
            // this one.
            Dcs().Remove(entry.second.value);
            return true;
        });
        slot = NewWindowDc(hwnd, false);
        dc = Dcs().Get(slot.value);
        if (!dc) return nullptr;
        dc->classOwned = true;
    } else if (dc->hwnd != hwnd) {
        dc->hwnd = hwnd;  // a class DC moves to the window that asks for it
        // Zero no longer matches a nonzero layout epoch, so the next GetDcPtr takes the new
        // window's surface, origin and clip.
        dc->layoutEpoch = 0;
    }
    return slot;
}

// Tells the display what window DCs drew since it was last told: the UI thread calls it before
// it sleeps, so that drawing through a DC that is never released still shows.
void ReportHeldDamage()
{
    // Held outside the lock: a DC released meanwhile on another thread is destroyed here, and
    // its destructor takes the lock.
    std::vector<DcPtr> out;
    {
        auto& list = HeldWindowDcs();
        std::lock_guard lock(list.mutex);
        out.reserve(list.out.size());
        // lock() gives null for a DC whose last reference is already gone but whose destructor has
        // not yet erased its entry.
        for (const auto& entry : list.out)
            if (DcPtr dc = entry.second.lock()) out.push_back(std::move(dc));
    }
    // exchange reads and clears the flag in one step, so drawing marked in between stays marked
    // for the next round. The whole visible region is reported, not just the part drawn on.
    for (const DcPtr& dc : out)
        if (dc->drewSinceShown.exchange(false, std::memory_order_relaxed) && dc->hwnd)
            platform::ReportWindowDamage(dc->hwnd, dc->visible);
}

// A null window gives the screen DC. A whole-window DC is made new each time, even for windows
// whose class keeps a DC.
HDC WindowDc(HWND hwnd, bool wholeWindow)
{
    if (!hwnd) return ScreenDc();
    if (!wholeWindow && &::GetClassLongPtrW) {
        const auto style = static_cast<UINT>(::GetClassLongPtrW(hwnd, GCL_STYLE));
        if (style & (CS_OWNDC | CS_CLASSDC)) return KeptDc(hwnd, style);
    }
    return NewWindowDc(hwnd, wholeWindow);
}

// Common path of the calls that take a handle: finds the DC, runs `fn` on it, or sets
// ERROR_INVALID_HANDLE and returns `fail` converted to fn's return type. The local pointer keeps
// the DC alive until `fn` returns, even if another thread deletes it.
template <class F>
auto WithDc(HDC hdc, auto fail, F fn)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<decltype(fn(*dc))>(fail);
    }
    return fn(*dc);
}

// Takes long so that callers can test a coordinate before narrowing it to int for Cairo.
bool InSurface(Dc& dc, long x, long y)
{
    return x >= 0 && y >= 0 && x < dc.Width() && y < dc.Height();
}

BOOL SetPoint(Dc& dc, POINT& field, int x, int y, LPPOINT old)
{
    if (old) *old = field;
    field = { x, y };
    dc.ClipChanged();
    return TRUE;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

// Takes the target's clip region whether or not it succeeds, and nulls the field so that the
// caller does not destroy it a second time.
HDC platform::CreateDCOnTarget(HWND hwnd, WindowDrawTarget& target)
{
    cairo_region_t* clip = target.clip;
    target.clip = nullptr;
    if (!target.surface || cairo_surface_get_type(target.surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        if (clip) cairo_region_destroy(clip);
        return nullptr;
    }
    auto dc = std::make_shared<Dc>();
    dc->hwnd = hwnd;
    // A reference keeps the surface alive should the window core replace it (a resize) while
    // the DC is still out.
    dc->ownSurface = cairo_surface_reference(target.surface);
    dc->surface = target.surface;
    dc->origin = target.origin;
    dc->visible = clip;
    // `hwnd` is set by now, so AddDc puts this DC on the held list.
    return AddDc(dc);
}

HDC GetDC(HWND hwnd) { return WindowDc(hwnd, false); }
void platform::ReportHeldDcDamage() { ReportHeldDamage(); }
HDC GetWindowDC(HWND hwnd) { return WindowDc(hwnd, true); }

int ReleaseDC(HWND, HDC hdc)
{
    // Read from the table without Follow, so the damage reported is for the region the DC last
    // drew through.
    DcPtr dc = Dcs().Get(hdc.value);
    if (!dc || dc->memory) return 0;
    if (dc->hwnd && !dc->screen) platform::ReportWindowDamage(dc->hwnd, dc->visible);
    // The damage has just been reported; without this, a class-owned DC would be reported again at
    // the next idle.
    dc->drewSinceShown.store(false, std::memory_order_relaxed);
    if (dc->classOwned) return 1;
    Dcs().Remove(hdc.value);
    return 1;
}

HDC CreateCompatibleDC(HDC)
{
    auto dc = std::make_shared<Dc>();
    dc->memory = true;
    HDC hdc = AddDc(dc);
    // Only possible after AddDc, which selects the default bitmap. The bitmap object owns the
    // surface, so ownSurface stays null.
    dc->surface = dc->state.bitmap->bitmap()->surface;
    return hdc;
}

BOOL DeleteDC(HDC hdc)
{
    // Gives up the table's reference. The DC itself is destroyed when the last call still using it
    // ends.
    return Dcs().Remove(hdc.value) ? TRUE : FALSE;
}

HWND WindowFromDC(HDC hdc)
{
    return WithDc(hdc, HWND(), [](Dc& dc) { return dc.hwnd; });
}

// The number returned is the depth after saving, counted from 1, which RestoreDC accepts; 0 means
// failure.
int SaveDC(HDC hdc)
{
    return WithDc(hdc, 0, [](Dc& dc) {
        dc.saved.push_back(dc.state);
        return static_cast<int>(dc.saved.size());
    });
}

BOOL RestoreDC(HDC hdc, int savedDc)
{
    return WithDc(hdc, FALSE, [savedDc](Dc& dc) -> BOOL {
        int count = static_cast<int>(dc.saved.size());
        // Positive numbers name a level from 1, negative ones count back from the latest. With
        // three saved states, 2 gives index 1 and -1 gives index 2; 0 gives -1 and is refused.
        int index = savedDc < 0 ? count + savedDc : savedDc - 1;
        if (index < 0 || index >= count) return FALSE;
        cairo_surface_t* before = dc.state.bitmap ? dc.state.bitmap->bitmap()->surface : nullptr;
        dc.state = dc.saved[static_cast<size_t>(index)];
        // Drops the restored level and those saved after it: restoring level 2 of 3 leaves one.
        dc.saved.resize(static_cast<size_t>(index));
        // A memory DC draws on its selected bitmap, so a state with a different bitmap also
        // changes the surface. Other DCs keep theirs.
        if (dc.memory && dc.state.bitmap && dc.state.bitmap->bitmap()->surface != before) {
            dc.surface = dc.state.bitmap->bitmap()->surface;
            dc.SurfaceChanged();
        }
        dc.ClipChanged();
        return TRUE;
    });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) { return SetPoint(dc, dc.state.viewportOrg, x, y, old); });
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        if (org) *org = dc.state.viewportOrg;
        return TRUE;
    });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        POINT p = dc.state.viewportOrg;
        return SetPoint(dc, dc.state.viewportOrg, p.x + dx, p.y + dy, old);
    });
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) { return SetPoint(dc, dc.state.windowOrg, x, y, old); });
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT org)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        if (org) *org = dc.state.windowOrg;
        return TRUE;
    });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        POINT p = dc.state.windowOrg;
        return SetPoint(dc, dc.state.windowOrg, p.x + dx, p.y + dy, old);
    });
}

// The mapping is a shift without scaling. With a window origin of 10 and a viewport origin of 100,
// device x 105 becomes 105 + 10 - 100 = 15, and LPtoDP turns 15 back into 105. The DC's place on
// the surface does not enter into it.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        for (int i = 0; pts && i < count; ++i) {
            pts[i].x += dc.state.windowOrg.x - dc.state.viewportOrg.x;
            pts[i].y += dc.state.windowOrg.y - dc.state.viewportOrg.y;
        }
        return TRUE;
    });
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        for (int i = 0; pts && i < count; ++i) {
            pts[i].x += dc.state.viewportOrg.x - dc.state.windowOrg.x;
            pts[i].y += dc.state.viewportOrg.y - dc.state.windowOrg.y;
        }
        return TRUE;
    });
}

// Defines a setter and getter pair. `valid` is an expression over the setter's `value`; when it is
// false the state is left alone and the result is zero, the same as for a bad handle.
#define GDI_STATE_ACCESSORS(Set, Get, Type, field, valid)                           \
    Type Set(HDC hdc, Type value)                                                   \
    {                                                                               \
        return WithDc(hdc, Type {}, [&](Dc& dc) -> Type {                           \
            if (!(valid)) return Type {};                                           \
            Type old = dc.state.field;                                              \
            dc.state.field = value;                                                 \
            return old;                                                             \
        });                                                                         \
    }                                                                               \
    Type Get(HDC hdc)                                                               \
    {                                                                               \
        return WithDc(hdc, Type {}, [&](Dc& dc) -> Type { return dc.state.field; }); \
    }

GDI_STATE_ACCESSORS(SetBkMode, GetBkMode, int, bkMode, value == TRANSPARENT || value == OPAQUE)
GDI_STATE_ACCESSORS(SetROP2, GetROP2, int, rop2, value >= R2_BLACK && value <= R2_WHITE)
GDI_STATE_ACCESSORS(SetPolyFillMode, GetPolyFillMode, int, polyFillMode, value == ALTERNATE || value == WINDING)
GDI_STATE_ACCESSORS(SetStretchBltMode, GetStretchBltMode, int, stretchMode, value >= BLACKONWHITE && value <= HALFTONE)
GDI_STATE_ACCESSORS(SetTextAlign, GetTextAlign, UINT, textAlign, true)

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) {
        COLORREF old = dc.state.bkColor;
        // Resolved when set, so the state holds a plain colour and a later call returns that
        // rather than the palette form passed in.
        dc.state.bkColor = ResolveColor(color);
        return old;
    });
}
COLORREF GetBkColor(HDC hdc) { return WithDc(hdc, CLR_INVALID, [](Dc& dc) { return dc.state.bkColor; }); }

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) {
        COLORREF old = dc.state.textColor;
        dc.state.textColor = ResolveColor(color);
        return old;
    });
}
COLORREF GetTextColor(HDC hdc) { return WithDc(hdc, CLR_INVALID, [](Dc& dc) { return dc.state.textColor; }); }

// The colour is kept in the DC's state, not in a brush object, so SaveDC and RestoreDC carry it
// along.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color)
{
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) {
        COLORREF old = dc.state.dcBrushColor;
        dc.state.dcBrushColor = ResolveColor(color);
        return old;
    });
}

COLORREF GetDCBrushColor(HDC hdc)
{
    return WithDc(hdc, CLR_INVALID, [](Dc& dc) { return dc.state.dcBrushColor; });
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color)
{
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) {
        COLORREF old = dc.state.dcPenColor;
        dc.state.dcPenColor = ResolveColor(color);
        return old;
    });
}

int SetArcDirection(HDC hdc, int dir)
{
    return WithDc(hdc, 0, [&](Dc& dc) {
        if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return 0;
        int old = dc.state.arcDirection;
        dc.state.arcDirection = dir;
        return old;
    });
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return WithDc(hdc, FALSE, [&](Dc& dc) { return SetPoint(dc, dc.state.brushOrg, x, y, old); });
}

int GetDeviceCaps(HDC hdc, int index)
{
    return WithDc(hdc, 0, [&](Dc& dc) {
        // Must come first: a printer DC's surface is not an image, so the image size calls below
        // would not give its size.
        if (dc.Printer()) return PrinterDeviceCaps(dc, index);
        switch (index) {
        case TECHNOLOGY: return DT_RASDISPLAY;
        case LOGPIXELSX:
        case LOGPIXELSY: return platform::GetScreenDpi();
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB;
        // A window or memory DC answers with the size of the surface it draws on; the screen DC's
        // own surface is a single pixel.
        case HORZRES: return dc.screen ? platform::gdi::ScreenSize().cx : cairo_image_surface_get_width(dc.surface);
        case VERTRES: return dc.screen ? platform::gdi::ScreenSize().cy : cairo_image_surface_get_height(dc.surface);
        default: return 0;
        }
    });
}

platform::AnyGdiObject SelectObject(HDC hdc, platform::AnyGdiObject obj)
{
    DcPtr dc = GetDcPtr(hdc);
    ObjectPtr object = platform::gdi::GetObject(obj.value, 0);
    if (!dc || !object) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Puts the object in its slot and returns the handle of the one it replaces. The slot shares
    // ownership, so the DC can go on drawing with an object its creator has deleted.
    auto swap = [](ObjectPtr& slot, ObjectPtr object) {
        std::uint32_t old = slot ? slot->handle : 0;
        slot = std::move(object);
        return platform::AnyGdiObject(HGDIOBJ(old));
    };
    switch (object->type) {
    case OBJ_PEN: return swap(dc->state.pen, object);
    case OBJ_BRUSH: return swap(dc->state.brush, object);
    case OBJ_FONT: return swap(dc->state.font, object);
    case OBJ_BITMAP: {
        if (!dc->memory) return nullptr;
        // The surface is switched and the old context dropped while the old bitmap is still in its
        // slot; the swap then lets it go.
        dc->surface = object->bitmap()->surface;
        dc->SurfaceChanged();
        return swap(dc->state.bitmap, object);
    }
    // DcState has no slot for a region object, so what comes back is SelectClipRgn's result code
    // dressed as a handle, not the previous object.
    case OBJ_REGION: return platform::AnyGdiObject(HGDIOBJ(static_cast<std::uint32_t>(SelectClipRgn(hdc, HRGN(obj.value)))));
    default: return nullptr;
    }
}

platform::AnyGdiObject GetCurrentObject(HDC hdc, UINT type)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return nullptr;
    ObjectPtr object;
    switch (type) {
    case OBJ_PEN: object = dc->state.pen; break;
    case OBJ_BRUSH: object = dc->state.brush; break;
    case OBJ_FONT: object = dc->state.font; break;
    case OBJ_BITMAP: object = dc->state.bitmap; break;
    default: break;
    }
    return object ? platform::AnyGdiObject(HGDIOBJ(object->handle)) : nullptr;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) -> COLORREF {
        long sx = static_cast<long>(dc.SX(x)), sy = static_cast<long>(dc.SY(y));
        // The order matters: printer DCs and points off the surface are turned away before the
        // pixel memory is touched. Asking for the clip also marks a held window DC as drawn on,
        // though this only reads.
        if (dc.Printer() || !InSurface(dc, sx, sy) ||
            !cairo_region_contains_point(dc.Clip(), static_cast<int>(sx), static_cast<int>(sy)))
            return CLR_INVALID;
        // Brings any drawing Cairo still holds back into the image memory before it is read.
        cairo_surface_flush(dc.surface);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
        // The stride is in bytes and a pixel takes four. For a stride of 400, a row is 100 words
        // and pixel (3, 2) is word 203.
        int stride = cairo_image_surface_get_stride(dc.surface) / 4;
        return FromPixel(data[sy * stride + sx]);
    });
}

// Returns the colour as resolved, not the one it replaces. The pixel is written as given, without
// the DC's raster operation.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) -> COLORREF {
        long sx = static_cast<long>(dc.SX(x)), sy = static_cast<long>(dc.SY(y));
        if (!InSurface(dc, sx, sy) || !cairo_region_contains_point(dc.Clip(), static_cast<int>(sx), static_cast<int>(sy)))
            return CLR_INVALID;
        // A printer page has no pixel memory to write, so the pixel is painted as a one by one
        // rectangle.
        if (dc.Printer()) {
            cairo_t* cr = dc.Cairo();
            SetSourceColor(cr, ResolveColor(color));
            cairo_rectangle(cr, static_cast<double>(sx), static_cast<double>(sy), 1, 1);
            cairo_fill(cr);
            return ResolveColor(color);
        }
        cairo_surface_flush(dc.surface);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
        int stride = cairo_image_surface_get_stride(dc.surface) / 4;
        data[sy * stride + sx] = ToPixel(ResolveColor(color));
        // Comes after the write, so that Cairo takes note of the new pixel.
        dc.Touch(static_cast<int>(sx), static_cast<int>(sy), 1, 1);
        return ResolveColor(color);
    });
}

// Does no work: what window DCs drew is told to the display by ReleaseDC and
// platform::ReportHeldDcDamage.
BOOL GdiFlush() { return TRUE; }
