// Text through Pango: font mapping, metrics, TextOutW/ExtTextOutW and DrawTextW's layout.
//
// Windows face names map to the fonts the setup installs, so metrics match on every machine.
// Characters a face lacks fall back to the CJK serif, as Chinese Windows falls back to 宋体.
// The CJK faces have no bold: their Latin letters take a Latin face's bold (emboldening their
// small bitmap strikes fills letters such as "m" into blocks), their Han is emboldened.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <hb-ot.h>
#include <pixman.h>

#include "gdi_internal.h"
#include "platform/codec.h"

namespace platform::gdi {

// Images of the glyphs drawn in one scaled font, kept in the thread's glyph cache under it: the
// ink's box from the glyph's origin (empty: no image), or not `laid` when Cairo draws it.
struct GlyphImages {
    struct Box {
        int left { 0 };
        int right { 0 };
        int top { 0 };
        int bottom { 0 };
        bool laid { false };
        // A bitmap glyph at most 32 pixels wide: a row of bits per pixel row from `left`. Laid
        // in an opaque colour it only sets the pixels of its bits to that colour.
        std::vector<std::uint32_t> rows;
    };
    pixman_glyph_cache_t* cache { nullptr };
    cairo_scaled_font_t* scaledFont { nullptr };
    std::unordered_map<PangoGlyph, Box> boxes;

    static void* Key(PangoGlyph glyph) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(glyph) + 1); }
    void Drop()
    {
        for (const auto& [glyph, box] : boxes)
            if (box.laid && box.right > box.left) pixman_glyph_cache_remove(cache, scaledFont, Key(glyph));
        boxes.clear();
    }
};

// A line of printable ASCII whose characters all come from one font of the fontset is a
// single item to Pango's itemiser. Such a line is shaped here with the analysis that item
// gets, which is taken from a real layout of every such character, and kept for its font's
// description by the thread (whose font map the fonts come from): so measuring a line and
// then drawing it shapes it once, and drawing it again, in any DC, not at all. A font's lines
// take this way only when shaping its sample here gives the layout's glyphs.
struct PlainFont {
    LOGFONTW logFont;  // the description it stands for
    bool usable { false };
    PangoAnalysis letters {};  // lines with a letter: one Latin item
    PangoAnalysis signs {};    // digits, spaces and signs only: one Common item
    struct Line {
        PangoGlyphString* glyphs { nullptr };
        int width { 0 };  // pixels
        int baseline { 0 };  // Pango units below the line's top
        // The glyphs as Pango's renderer hands them to Cairo, from the baseline's left end;
        // empty when a glyph needs Pango's own drawing (a missing character's box).
        std::vector<cairo_glyph_t> drawn;
    };
    // A line whose characters the font's layout tables leave alone (no ligature, kerning or
    // other substitution takes them) is the run of its characters shaped one by one: so a
    // new line costs no shaping. They are kept here, one table per analysis.
    struct Char {
        PangoGlyph glyph { PANGO_GLYPH_UNKNOWN_FLAG };  // unknown: a line with it is shaped whole
        PangoGlyphGeometry geometry {};
    };
    bool tabled { false };
    int tableBaseline { 0 };
    std::array<Char, 0x7F - 0x20> letterChars {};
    std::array<Char, 0x7F - 0x20> signChars {};
    // The images of the glyphs it draws.
    GlyphImages images;
    std::unordered_map<std::string, Line> lines;
    // The line asked for last: a cell's text is measured, laid out and drawn in a row.
    const std::string* lastText { nullptr };
    const Line* lastLine { nullptr };

    explicit PlainFont(const LOGFONTW& lf) : logFont(lf) {}
    PlainFont(const PlainFont&) = delete;
    PlainFont& operator=(const PlainFont&) = delete;
    ~PlainFont()
    {
        Forget();
        images.Drop();
        for (PangoAnalysis* a : { &letters, &signs })
            if (a->font) g_object_unref(a->font);
    }
    void Forget()
    {
        for (auto& [text, line] : lines)
            if (line.glyphs) pango_glyph_string_free(line.glyphs);
        lines.clear();
        lastText = nullptr;
        lastLine = nullptr;
    }
};

namespace {

constexpr const char* kCjkSerif = "AR PL UMing CN";
constexpr const char* kCjkSans = "WenQuanYi Zen Hei";
// Bold Latin letters of the CJK faces: a face with a bold of its own, as wide as 宋体's
// simulated bold (half an em and a pixel).
constexpr const char* kCjkBoldLatin = "Liberation Sans";

std::wstring Lower(std::wstring s)
{
    for (auto& c : s)
        if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
    return s;
}

// A process-wide context for metrics that do not depend on a surface.
struct MeasureContext {
    std::mutex mutex;
    PangoFontMap* map { nullptr };
    PangoContext* context { nullptr };
    MeasureContext()
    {
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(context, options);
        pango_cairo_context_set_resolution(context, 96.0);
        cairo_font_options_destroy(options);
    }
};

MeasureContext& Measure()
{
    static MeasureContext m;
    return m;
}

void CellHeight(PangoFontDescription* desc, int& ascent, int& descent)
{
    MeasureContext& m = Measure();
    std::lock_guard lock(m.mutex);
    PangoFontMetrics* metrics = pango_context_get_metrics(m.context, desc, pango_language_from_string("zh-cn"));
    ascent = static_cast<int>(std::ceil(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE)));
    descent = static_cast<int>(std::ceil(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE)));
    pango_font_metrics_unref(metrics);
}

double EmPixels(const LOGFONTW& lf)
{
    if (lf.lfHeight < 0) return -static_cast<double>(lf.lfHeight);
    if (lf.lfHeight == 0) return 12;
    return lf.lfHeight;  // refined to a cell height by FontDescription
}

const TEXTMETRICW& Metrics(FontData& font)
{
    // Fonts are shared between threads; their metrics are filled once, under a lock.
    if (font.metricsReady.load(std::memory_order_acquire)) return font.metrics;
    static std::mutex mutex;
    std::lock_guard guard(mutex);
    if (font.metricsReady.load(std::memory_order_relaxed)) return font.metrics;
    // A bold CJK face measures as the face itself: its cell and average width stay the face's.
    PangoFontDescription* measure = pango_font_description_copy(font.desc);
    const std::string families = pango_font_description_get_family(measure) ? pango_font_description_get_family(measure) : "";
    const std::string latin = std::string(kCjkBoldLatin) + ",";
    if (families.rfind(latin, 0) == 0 && (families.substr(latin.size()) == kCjkSerif || families.substr(latin.size()) == kCjkSans))
        pango_font_description_set_family(measure, families.substr(latin.size()).c_str());
    int ascent = 0, descent = 0;
    CellHeight(measure, ascent, descent);
    TEXTMETRICW& tm = font.metrics;
    double em = pango_font_description_get_size(measure) / double(PANGO_SCALE);
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmHeight = ascent + descent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(em)));
    tm.tmExternalLeading = 0;
    {
        MeasureContext& m = Measure();
        std::lock_guard lock(m.mutex);
        PangoFontMetrics* metrics = pango_context_get_metrics(m.context, measure, pango_language_from_string("en"));
        tm.tmAveCharWidth = static_cast<LONG>(
            std::lround(pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE)));
        pango_font_metrics_unref(metrics);
    }
    pango_font_description_free(measure);
    tm.tmMaxCharWidth = std::max<LONG>(static_cast<LONG>(std::lround(em)), tm.tmAveCharWidth);
    tm.tmWeight = font.logFont.lfWeight ? font.logFont.lfWeight : FW_NORMAL;
    tm.tmItalic = font.logFont.lfItalic;
    tm.tmUnderlined = font.logFont.lfUnderline;
    tm.tmStruckOut = font.logFont.lfStrikeOut;
    tm.tmCharSet = font.logFont.lfCharSet;
    tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | TMPF_FIXED_PITCH;  // set bit means variable pitch
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    font.metricsReady.store(true, std::memory_order_release);
    return tm;
}

FontData& CurrentFont(Dc& dc)
{
    if (!dc.state.font || !dc.state.font->font()) dc.state.font = StockObject(SYSTEM_FONT);
    return *dc.state.font->font();
}

void SetFont(PangoLayout* layout, const FontData& font)
{
    pango_layout_set_font_description(layout, font.desc);
    if (font.logFont.lfUnderline || font.logFont.lfStrikeOut) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (font.logFont.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.logFont.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    } else {
        pango_layout_set_attributes(layout, nullptr);
    }
}

PangoLayout* PrepareLayout(Dc& dc)
{
    FontData& font = CurrentFont(dc);
    PangoLayout* layout = dc.Layout();
    if (dc.layoutFont != dc.state.font) {
        SetFont(layout, font);
        dc.layoutFont = dc.state.font;
    }
    return layout;
}

// Measuring and then drawing the same text lays it out once: unchanged text is not set again.
void SetText(Dc& dc, PangoLayout* layout, std::string utf8)
{
    if (utf8 == dc.layoutText) return;
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    dc.layoutText = std::move(utf8);
}

void SetText(Dc& dc, PangoLayout* layout, std::wstring_view text) { SetText(dc, layout, WideToUtf8(text)); }

std::atomic<bool> g_plainLines { true };
std::atomic<bool> g_charTables { true };

constexpr std::size_t kPlainLineLimit = 256;    // characters
constexpr std::size_t kPlainLinesPerFont = 2048;
constexpr std::size_t kPlainFontsPerThread = 32;
constexpr std::size_t kRunFontsPerThread = 64;
constexpr std::size_t kGlyphImagesPerFont = 4096;

// A font of kept layouts' runs, held while its glyph images are kept: the images are found by
// its scaled font, which no other font may take the place of meanwhile.
struct RunFont {
    PangoFont* font;
    GlyphImages images;
    bool usable { false };  // no colour glyphs, which Cairo draws in their own colours
    RunFont(PangoFont* f, pixman_glyph_cache_t* cache) : font(PANGO_FONT(g_object_ref(f)))
    {
        images.cache = cache;
        images.scaledFont = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        hb_font_t* hb = pango_font_get_hb_font(font);
        hb_face_t* face = hb ? hb_font_get_face(hb) : nullptr;
        usable = images.scaledFont && cairo_scaled_font_status(images.scaledFont) == CAIRO_STATUS_SUCCESS && face &&
                 !hb_ot_color_has_layers(face) && !hb_ot_color_has_png(face) && !hb_ot_color_has_svg(face);
    }
    RunFont(const RunFont&) = delete;
    RunFont& operator=(const RunFont&) = delete;
    ~RunFont()
    {
        images.Drop();
        g_object_unref(font);
    }
};

// What a thread keeps for its plain lines: their fonts, and the glyph images they lay on
// image surfaces with pixman, as Cairo's image backend lays them, without Cairo's setting up.
struct PlainText {
    pixman_glyph_cache_t* glyphCache { pixman_glyph_cache_create() };
    std::vector<std::unique_ptr<PlainFont>> fonts;
    std::unordered_map<PangoFont*, std::unique_ptr<RunFont>> runFonts;
    std::size_t keptLinesLaid { 0 };
    // The surface last drawn on, as pixman sees it.
    pixman_image_t* target { nullptr };
    void* targetData { nullptr };
    int targetWidth { 0 };
    int targetHeight { 0 };
    int targetStride { 0 };
    pixman_format_code_t targetFormat {};
    pixman_image_t* ink { nullptr };
    COLORREF inkColor { 0 };
    PlainText() = default;
    PlainText(const PlainText&) = delete;
    PlainText& operator=(const PlainText&) = delete;
    ~PlainText()
    {
        fonts.clear();
        runFonts.clear();
        if (target) pixman_image_unref(target);
        if (ink) pixman_image_unref(ink);
        pixman_glyph_cache_destroy(glyphCache);
    }
};

PlainText& ThreadPlainText()
{
    thread_local PlainText text;
    return text;
}

std::vector<std::unique_ptr<PlainFont>>& PlainFonts() { return ThreadPlainText().fonts; }

// Room for the fonts of a line's runs, made before any is looked up: the fonts are let go all
// at once when they would be too many, never while a line holds some of them.
void MakeRoomForRunFonts(std::size_t runs)
{
    PlainText& text = ThreadPlainText();
    if (text.runFonts.size() + runs > kRunFontsPerThread) text.runFonts.clear();
}

// The thread's images of a run font's glyphs, or null when its glyphs take Cairo's drawing.
GlyphImages* RunImages(PangoFont* font)
{
    PlainText& text = ThreadPlainText();
    auto found = text.runFonts.find(font);
    if (found == text.runFonts.end())
        found = text.runFonts.emplace(font, std::make_unique<RunFont>(font, text.glyphCache)).first;
    return found->second->usable ? &found->second->images : nullptr;
}

// Glyph images, plain fonts and the fonts they hold let go (a way of drawing switched).
void ForgetGlyphFonts()
{
    PlainFonts().clear();
    ThreadPlainText().runFonts.clear();
}

bool SameDescription(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// ---- Kept layouts ------------------------------------------------------------------------
// A list repaints mostly the texts it drew last time. So the thread keeps, for each font
// description, the Pango layouts of the lines it measures and draws again, and DrawTextW's
// breaking of a text into lines (wrapping, ellipsis, prefixes). Colours and positions are not
// part of either: they are applied when a line is drawn. Printers are left out.

std::atomic<bool> g_keptLayouts { true };

constexpr std::size_t kKeptTextLimit = 1024;  // characters; longer texts are laid out each time
// A generation is full at either limit: the count for a list's short cells, the characters for
// long texts (a news title's layout costs tens of bytes a character).
constexpr std::size_t kKeptLinesPerGeneration = 512;
constexpr std::size_t kKeptLineCharsPerGeneration = 32 * 1024;
constexpr std::size_t kKeptBreaksPerGeneration = 2048;
constexpr std::size_t kKeptBreakCharsPerGeneration = 128 * 1024;
constexpr std::size_t kSeenPerGeneration = 4096;

// Two generations: when the newer is full the older is let go and the newer takes its place;
// what is found in the older moves to the newer. So the texts of every repaint stay, and the
// rest ages out without a list to keep in order at each look-up. A key's weight is its text's
// length.
template <class Key, class Value, class Hash, class Equal>
class Generations {
public:
    Generations(std::size_t entries, std::size_t characters) : m_entries(entries), m_characters(characters) {}
    template <class Probe>
    Value* Find(const Probe& probe)
    {
        if (auto found = m_newer.find(probe); found != m_newer.end()) return &found->second;
        const auto found = m_older.find(probe);
        if (found == m_older.end()) return nullptr;
        auto node = m_older.extract(found);
        const std::size_t weight = Weight(node.key());
        Age(weight);
        m_newerWeight += weight;
        return &m_newer.insert(std::move(node)).position->second;
    }
    // Only for a key that Find did not find.
    Value& Put(Key key, Value value)
    {
        const std::size_t weight = Weight(key);
        Age(weight);
        m_newerWeight += weight;
        return m_newer.emplace(std::move(key), std::move(value)).first->second;
    }
    void Clear()
    {
        m_newer.clear();
        m_older.clear();
        m_newerWeight = 0;
        ++m_drops;
    }
    std::size_t Size() const { return m_newer.size() + m_older.size(); }
    // How many times values were let go: a value found stays where it is until this changes.
    std::uint64_t Drops() const { return m_drops; }

private:
    static std::size_t Weight(const Key& key) { return key.text.size() + 1; }
    void Age(std::size_t coming)
    {
        if (m_newer.size() < m_entries && m_newerWeight + coming <= m_characters) return;
        m_older = std::move(m_newer);
        m_newer.clear();
        m_newerWeight = 0;
        ++m_drops;
    }
    std::size_t m_entries;
    std::size_t m_characters;
    std::size_t m_newerWeight { 0 };
    std::uint64_t m_drops { 0 };
    std::unordered_map<Key, Value, Hash, Equal> m_newer;
    std::unordered_map<Key, Value, Hash, Equal> m_older;
};

std::size_t HashFont(const LOGFONTW& lf)
{
    // Texts come in runs in one font: the thread keeps the hash of the description it hashed
    // last (a description that differs in any byte is hashed anew).
    struct Last {
        LOGFONTW font {};
        std::size_t hash { 0 };
        bool set { false };
    };
    thread_local Last last;
    if (last.set && std::memcmp(&last.font, &lf, sizeof lf) == 0) return last.hash;
    std::size_t hash = std::hash<std::wstring_view>()(std::wstring_view(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE)));
    for (long value : { long(lf.lfHeight), long(lf.lfWidth), long(lf.lfEscapement), long(lf.lfOrientation),
                        long(lf.lfWeight), long(lf.lfItalic), long(lf.lfUnderline), long(lf.lfStrikeOut),
                        long(lf.lfCharSet), long(lf.lfQuality), long(lf.lfPitchAndFamily) })
        hash = (hash ^ static_cast<std::size_t>(value)) * 0x100000001B3ull;
    last.font = lf;
    last.hash = hash;
    last.set = true;
    return hash;
}

// A line in a font description; looked up by a view, kept with its own copy.
struct LineProbe {
    const LOGFONTW& font;
    std::wstring_view text;
};
struct LineKey {
    LOGFONTW font;
    std::wstring text;
};
struct LineHash {
    using is_transparent = void;
    std::size_t operator()(const LineProbe& p) const { return HashFont(p.font) ^ std::hash<std::wstring_view>()(p.text); }
    std::size_t operator()(const LineKey& k) const { return (*this)(LineProbe { k.font, k.text }); }
};
struct LineEqual {
    using is_transparent = void;
    static bool Same(const LineProbe& a, const LineProbe& b) { return a.text == b.text && SameDescription(a.font, b.font); }
    bool operator()(const LineKey& a, const LineKey& b) const { return Same({ a.font, a.text }, { b.font, b.text }); }
    bool operator()(const LineProbe& a, const LineKey& b) const { return Same(a, { b.font, b.text }); }
    bool operator()(const LineKey& a, const LineProbe& b) const { return Same({ a.font, a.text }, b); }
};

// A run of a kept line's glyphs as Pango's renderer hands them to Cairo: from the run's start,
// `x` from the line's left end and `y` below its top (the baseline, shifted for the run's font).
struct KeptRun {
    PangoFont* font;  // held by the layout
    double x;
    double y;
    std::vector<cairo_glyph_t> glyphs;
};

// A kept layout with what drawing and measuring it read each time: its width, its baseline and,
// for a line that Pango's renderer would hand to Cairo as glyph runs alone, those runs.
class KeptLine {
public:
    explicit KeptLine(PangoLayout* layout) : m_layout(layout)
    {
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        m_width = logical.width;
        m_baseline = pango_layout_get_baseline(layout);
        m_drawable = TakeRuns();
        if (!m_drawable) m_runs.clear();
    }
    PangoLayout* Layout() const { return m_layout.get(); }
    int Width() const { return m_width; }          // pixels
    int Baseline() const { return m_baseline; }    // Pango units below the top
    const std::vector<KeptRun>* Runs() const { return m_drawable ? &m_runs : nullptr; }

private:
    // False when the renderer does more than show the runs' glyphs: more lines, attributes
    // (underlines, strike-outs, rises, spacing) or a missing character's box.
    bool TakeRuns()
    {
        PangoLayout* layout = m_layout.get();
        if (pango_layout_get_line_count(layout) != 1 || pango_layout_get_attributes(layout)) return false;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        pango_layout_iter_free(iter);
        if (baseline != m_baseline) return false;
        int x = logical.x;
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        for (GSList* l = line ? line->runs : nullptr; l; l = l->next) {
            const auto* run = static_cast<const PangoGlyphItem*>(l->data);
            PangoFont* font = run->item->analysis.font;
            if (run->item->analysis.extra_attrs || run->start_x_offset || run->end_x_offset || !font ||
                !PANGO_IS_CAIRO_FONT(font))
                return false;
            KeptRun out { font, static_cast<double>(x) / PANGO_SCALE,
                          static_cast<double>(m_baseline - run->y_offset) / PANGO_SCALE, {} };
            out.glyphs.reserve(static_cast<std::size_t>(run->glyphs->num_glyphs));
            int position = 0;
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
                if (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
                if (glyph.glyph != PANGO_GLYPH_EMPTY)
                    out.glyphs.push_back({ glyph.glyph,
                                           static_cast<double>(position + glyph.geometry.x_offset) / PANGO_SCALE,
                                           static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE });
                position += glyph.geometry.width;
            }
            x += position;
            m_runs.push_back(std::move(out));
        }
        return true;
    }
    struct Unref {
        void operator()(PangoLayout* layout) const { g_object_unref(layout); }
    };
    std::unique_ptr<PangoLayout, Unref> m_layout;
    int m_width { 0 };
    int m_baseline { 0 };
    bool m_drawable { false };
    std::vector<KeptRun> m_runs;
};

// DrawTextW's lines before they are placed in the rectangle: x and y are not set.
struct LaidText {
    std::vector<TextLine> lines;
    int lineHeight { 0 };
    int width { 0 };   // widest line
    int height { 0 };  // all lines
};

// A text broken into lines: what the breaking reads of the format, and the width only where
// it wraps or cuts.
struct BreakProbe {
    const LOGFONTW& font;
    std::wstring_view text;
    UINT format;
    int avail;
};
struct BreakKey {
    LOGFONTW font;
    std::wstring text;
    UINT format;
    int avail;
};
struct BreakHash {
    using is_transparent = void;
    std::size_t operator()(const BreakProbe& p) const
    {
        return (HashFont(p.font) ^ std::hash<std::wstring_view>()(p.text)) * 31 + p.format * 131 +
               static_cast<std::size_t>(p.avail);
    }
    std::size_t operator()(const BreakKey& k) const { return (*this)(BreakProbe { k.font, k.text, k.format, k.avail }); }
};
struct BreakEqual {
    using is_transparent = void;
    static bool Same(const BreakProbe& a, const BreakProbe& b)
    {
        return a.format == b.format && a.avail == b.avail && a.text == b.text && SameDescription(a.font, b.font);
    }
    static BreakProbe Of(const BreakKey& k) { return { k.font, k.text, k.format, k.avail }; }
    bool operator()(const BreakKey& a, const BreakKey& b) const { return Same(Of(a), Of(b)); }
    bool operator()(const BreakProbe& a, const BreakKey& b) const { return Same(a, Of(b)); }
    bool operator()(const BreakKey& a, const BreakProbe& b) const { return Same(Of(a), b); }
};

struct KeptTexts {
    PangoContext* context { nullptr };  // set up as every DC's
    Generations<LineKey, KeptLine, LineHash, LineEqual> lines { kKeptLinesPerGeneration, kKeptLineCharsPerGeneration };
    Generations<BreakKey, LaidText, BreakHash, BreakEqual> breaks { kKeptBreaksPerGeneration,
                                                                    kKeptBreakCharsPerGeneration };
    KeptTexts() = default;
    KeptTexts(const KeptTexts&) = delete;
    KeptTexts& operator=(const KeptTexts&) = delete;
    ~KeptTexts()
    {
        lines.Clear();
        if (context) g_object_unref(context);
    }
    // Hashes of the lines and texts asked for once, in two generations as the kept ones are:
    // a repaint's texts all stay until they are asked for again (with one slot a hash, two
    // texts of a repaint that took the same slot put each other off at every repaint).
    std::unordered_set<std::size_t> seenNewer;
    std::unordered_set<std::size_t> seenOlder;
    bool SeenBefore(std::size_t hash)
    {
        if (seenNewer.count(hash) || seenOlder.count(hash)) return true;
        if (seenNewer.size() >= kSeenPerGeneration) {
            seenOlder = std::move(seenNewer);
            seenNewer.clear();
        }
        seenNewer.insert(hash);
        return false;
    }
    void ForgetSeen()
    {
        seenNewer.clear();
        seenOlder.clear();
    }
    // The line found last, found again without a look-up: a text is measured, then drawn.
    const KeptLine* lastLine { nullptr };
    std::uint64_t lastDrops { 0 };
    LOGFONTW lastFont {};
    std::wstring lastText;
    const KeptLine* Last(const LineProbe& probe) const
    {
        if (!lastLine || lastDrops != lines.Drops() || probe.text != lastText || !SameDescription(probe.font, lastFont))
            return nullptr;
        return lastLine;
    }
    void Remember(const LineProbe& probe, const KeptLine* line)
    {
        lastLine = line;
        lastDrops = lines.Drops();
        lastFont = probe.font;
        lastText.assign(probe.text);
    }
    PangoContext* Context()
    {
        if (!context) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* cr = cairo_create(surface);
            PangoLayout* layout = NewTextLayout(cr);
            context = PANGO_CONTEXT(g_object_ref(pango_layout_get_context(layout)));
            g_object_unref(layout);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
        return context;
    }
};

KeptTexts& ThreadKeptTexts()
{
    thread_local KeptTexts kept;
    return kept;
}

// Printers lay their texts out over their own surfaces, whose fonts hint otherwise.
bool KeepsLayouts(const Dc& dc, std::wstring_view text)
{
    return g_keptLayouts.load(std::memory_order_relaxed) && !dc.Printer() && text.size() <= kKeptTextLimit;
}

// The layout to measure or draw `text` with in the DC's font: the thread's kept one, else the
// DC's own. A text is kept the second time it is asked for, unless the DC's own layout holds it
// from a moment ago: so a text measured and drawn once (a page scrolled past) costs no more
// than laying it out, and one drawn at every repaint is laid out once.
PangoLayout* LineLayout(Dc& dc, std::wstring_view text, const KeptLine** keptLine = nullptr)
{
    if (KeepsLayouts(dc, text)) {
        const FontData& font = CurrentFont(dc);
        KeptTexts& kept = ThreadKeptTexts();
        const LineProbe probe { font.logFont, text };
        const KeptLine* found = kept.Last(probe);
        if (!found && (found = kept.lines.Find(probe))) kept.Remember(probe, found);
        if (found) {
            if (keptLine) *keptLine = found;
            return found->Layout();
        }
        std::string utf8 = WideToUtf8(text);
        const bool held = dc.layoutFont == dc.state.font && dc.layoutText == utf8;
        if (!held && kept.SeenBefore(LineHash()(probe))) {
            PangoLayout* layout = pango_layout_new(kept.Context());
            SetFont(layout, font);
            pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
            const KeptLine& put = kept.lines.Put(LineKey { font.logFont, std::wstring(text) }, KeptLine(layout));
            kept.Remember(probe, &put);
            if (keptLine) *keptLine = &put;
            return put.Layout();
        }
        PangoLayout* layout = PrepareLayout(dc);
        SetText(dc, layout, std::move(utf8));
        return layout;
    }
    PangoLayout* layout = PrepareLayout(dc);
    SetText(dc, layout, text);
    return layout;
}

void ForgetKeptLayouts()
{
    KeptTexts& kept = ThreadKeptTexts();
    kept.lines.Clear();
    kept.breaks.Clear();
    kept.ForgetSeen();
}

bool IsPlain(std::wstring_view text)
{
    if (text.empty() || text.size() > kPlainLineLimit) return false;
    for (wchar_t c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool SameGlyphs(const PangoGlyphString* a, const PangoGlyphString* b)
{
    if (a->num_glyphs != b->num_glyphs) return false;
    for (int i = 0; i < a->num_glyphs; ++i) {
        const PangoGlyphInfo& x = a->glyphs[i];
        const PangoGlyphInfo& y = b->glyphs[i];
        if (x.glyph != y.glyph || x.geometry.width != y.geometry.width || x.geometry.x_offset != y.geometry.x_offset ||
            x.geometry.y_offset != y.geometry.y_offset || x.attr.is_cluster_start != y.attr.is_cluster_start ||
            a->log_clusters[i] != b->log_clusters[i])
            return false;
    }
    return true;
}

PlainFont::Line Shape(const PangoAnalysis& analysis, const std::string& text)
{
    PlainFont::Line line { pango_glyph_string_new(), 0, 0, {} };
    const int length = static_cast<int>(text.size());
    pango_shape_with_flags(text.data(), length, text.data(), length, &analysis, line.glyphs,
                           PANGO_SHAPE_ROUND_POSITIONS);
    PangoRectangle logical;
    pango_glyph_string_extents(line.glyphs, analysis.font, nullptr, &logical);
    line.baseline = -logical.y;
    pango_extents_to_pixels(&logical, nullptr);
    line.width = logical.width;
    int position = 0;
    line.drawn.reserve(static_cast<std::size_t>(line.glyphs->num_glyphs));
    for (int i = 0; i < line.glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = line.glyphs->glyphs[i];
        if (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
            line.drawn.clear();
            break;
        }
        if (glyph.glyph != PANGO_GLYPH_EMPTY)
            line.drawn.push_back({ glyph.glyph, static_cast<double>(position + glyph.geometry.x_offset) / PANGO_SCALE,
                                   static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE });
        position += glyph.geometry.width;
    }
    return line;
}

// The analysis of the one item a layout makes of `sample`, checked against shaping it here.
bool TakeAnalysis(PangoContext* context, const FontData& font, const char* sample, PangoAnalysis& out)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font.desc);
    pango_layout_set_text(layout, sample, -1);
    bool ok = false;
    PangoLayoutLine* line = pango_layout_get_line_count(layout) == 1 ? pango_layout_get_line_readonly(layout, 0) : nullptr;
    if (line && line->runs && !line->runs->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
        const PangoAnalysis& analysis = run->item->analysis;
        if (!analysis.extra_attrs && analysis.font && run->item->offset == 0 &&
            run->item->length == static_cast<int>(std::strlen(sample))) {
            PlainFont::Line mine = Shape(analysis, sample);
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout, nullptr, &logical);
            ok = SameGlyphs(mine.glyphs, run->glyphs) && mine.width == logical.width &&
                 mine.baseline == pango_layout_get_baseline(layout);
            pango_glyph_string_free(mine.glyphs);
            if (ok) {
                out = analysis;
                g_object_ref(out.font);
            }
        }
    }
    g_object_unref(layout);
    return ok;
}

// The glyphs that a substitution or positioning of shaping with `analysis` takes as input
// (`affected`), or false when an older kerning or layout table is there, which may move any
// glyph. Glyphs outside `affected` do not change with their neighbours.
bool AffectedGlyphs(const PangoAnalysis& analysis, hb_set_t* affected)
{
    hb_font_t* hb = pango_font_get_hb_font(analysis.font);
    if (!hb) return false;
    hb_face_t* face = hb_font_get_face(hb);
    for (hb_tag_t tag : { HB_TAG('k', 'e', 'r', 'n'), HB_TAG('k', 'e', 'r', 'x'), HB_TAG('m', 'o', 'r', 'x'),
                          HB_TAG('m', 'o', 'r', 't'), HB_TAG('t', 'r', 'a', 'k') }) {
        hb_blob_t* blob = hb_face_reference_table(face, tag);
        const unsigned length = hb_blob_get_length(blob);
        hb_blob_destroy(blob);
        if (length) return false;
    }
    hb_segment_properties_t props = HB_SEGMENT_PROPERTIES_DEFAULT;
    props.direction = HB_DIRECTION_LTR;
    props.script = hb_script_from_iso15924_tag(
        g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(analysis.script)));
    props.language = hb_language_from_string(pango_language_to_string(analysis.language), -1);
    // The features the font's configuration asks for, as Pango shapes with them; fractions
    // are formed only around a fraction slash, which no plain line holds.
    hb_feature_t features[32];
    guint count = 0;
    pango_font_get_features(analysis.font, features, 29, &count);
    for (hb_tag_t fraction : { HB_TAG('f', 'r', 'a', 'c'), HB_TAG('n', 'u', 'm', 'r'), HB_TAG('d', 'n', 'o', 'm') })
        features[count++] = { fraction, 0, 0, HB_FEATURE_GLOBAL_END };
    hb_shape_plan_t* plan = hb_shape_plan_create_cached(face, &props, features, count, nullptr);
    hb_set_t* lookups = hb_set_create();
    hb_set_t* input = hb_set_create();
    for (hb_tag_t table : { HB_OT_TAG_GSUB, HB_OT_TAG_GPOS }) {
        hb_set_clear(lookups);
        hb_ot_shape_plan_collect_lookups(plan, table, lookups);
        for (hb_codepoint_t i = HB_SET_VALUE_INVALID; hb_set_next(lookups, &i);) {
            hb_set_clear(input);
            hb_ot_layout_lookup_collect_glyphs(face, table, i, nullptr, input, nullptr, nullptr);
            hb_set_union(affected, input);
        }
    }
    hb_set_destroy(input);
    hb_set_destroy(lookups);
    hb_shape_plan_destroy(plan);
    return true;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A line made of its characters' kept shapes; false when one of them must be shaped whole.
bool ShapeFromTable(const PlainFont& plain, std::string_view text, bool letter, PlainFont::Line& line)
{
    const auto& chars = letter ? plain.letterChars : plain.signChars;
    line.drawn.clear();
    line.drawn.reserve(text.size());
    int position = 0;
    for (char c : text) {
        const PlainFont::Char& one = chars[static_cast<unsigned char>(c) - 0x20];
        if (one.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
        line.drawn.push_back({ one.glyph, static_cast<double>(position + one.geometry.x_offset) / PANGO_SCALE,
                               static_cast<double>(one.geometry.y_offset) / PANGO_SCALE });
        position += one.geometry.width;
    }
    line.glyphs = nullptr;
    line.baseline = plain.tableBaseline;
    line.width = PANGO_PIXELS_CEIL(position);
    return true;
}

// Shapes every printable character alone; keeps those that no substitution or positioning
// of the font takes, when the samples come out as shaping them whole does.
void MakeTables(PlainFont& plain, std::initializer_list<const char*> samples)
{
    bool ok = true;
    bool baselineSet = false;
    for (bool letter : { true, false }) {
        const PangoAnalysis& analysis = letter ? plain.letters : plain.signs;
        hb_set_t* affected = hb_set_create();
        ok = ok && AffectedGlyphs(analysis, affected);
        hb_face_t* face = ok ? hb_font_get_face(pango_font_get_hb_font(analysis.font)) : nullptr;
        for (int c = 0x20; c < 0x7F && ok; ++c) {
            const char text[2] = { static_cast<char>(c), 0 };
            if (!letter && IsLetter(text[0])) continue;
            PlainFont::Line one = Shape(analysis, text);
            if (one.glyphs->num_glyphs == 1 && (!baselineSet || one.baseline == plain.tableBaseline)) {
                plain.tableBaseline = one.baseline;
                baselineSet = true;
                const PangoGlyphInfo& glyph = one.glyphs->glyphs[0];
                auto& entry = (letter ? plain.letterChars : plain.signChars)[static_cast<std::size_t>(c - 0x20)];
                if (!(glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph.glyph != PANGO_GLYPH_EMPTY &&
                    !hb_set_has(affected, glyph.glyph) &&
                    hb_ot_layout_get_glyph_class(face, glyph.glyph) != HB_OT_LAYOUT_GLYPH_CLASS_MARK) {
                    entry.glyph = glyph.glyph;
                    entry.geometry = glyph.geometry;
                }
            } else {
                ok = false;
            }
            pango_glyph_string_free(one.glyphs);
        }
        hb_set_destroy(affected);
    }
    for (const char* sample : samples) {
        if (!ok) break;
        const std::string_view text(sample);
        const bool letter = std::any_of(text.begin(), text.end(), IsLetter);
        PlainFont::Line mine;
        if (!ShapeFromTable(plain, text, letter, mine)) continue;  // shaped whole
        PlainFont::Line whole = Shape(letter ? plain.letters : plain.signs, std::string(text));
        ok = mine.width == whole.width && mine.baseline == whole.baseline && mine.drawn.size() == whole.drawn.size() &&
             std::equal(mine.drawn.begin(), mine.drawn.end(), whole.drawn.begin(),
                        [](const cairo_glyph_t& a, const cairo_glyph_t& b) {
                            return a.index == b.index && a.x == b.x && a.y == b.y;
                        });
        pango_glyph_string_free(whole.glyphs);
    }
    plain.tabled = ok;
}

PlainFont& PlainFontOf(Dc& dc)
{
    const FontData& font = *dc.state.font->font();
    auto& fonts = PlainFonts();
    for (auto& f : fonts)
        if (SameDescription(f->logFont, font.logFont)) return *f;
    if (fonts.size() >= kPlainFontsPerThread) fonts.clear();
    auto entry = std::make_unique<PlainFont>(font.logFont);
    entry->images.cache = ThreadPlainText().glyphCache;
    if (!font.logFont.lfUnderline && !font.logFont.lfStrikeOut) {
        PangoContext* context = pango_layout_get_context(dc.Layout());
        entry->usable = TakeAnalysis(context, font,
                                     " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                     "abcdefghijklmnopqrstuvwxyz{|}~",
                                     entry->letters) &&
                        TakeAnalysis(context, font, " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~", entry->signs) &&
                        entry->letters.font == entry->signs.font;
        if (entry->usable && g_charTables.load(std::memory_order_relaxed))
            MakeTables(*entry, { " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~", "1049.01 -0.35% 1/2 3/4 +7.5",
                                 "AV To Wa fi ffl", "(+3.5) [x]{y} WAVE", "rty cdf gh jk lp qs vw xz" });
    }
    fonts.push_back(std::move(entry));
    return *fonts.back();
}

// The kept shaping of a plain line in the DC's font, or null when the line takes the layout.
const PlainFont::Line* PlainLine(Dc& dc, std::wstring_view text, PangoFont*& font, PlainFont** owner = nullptr)
{
    if (!g_plainLines.load(std::memory_order_relaxed) || dc.Printer() || !IsPlain(text)) return nullptr;
    CurrentFont(dc);
    PlainFont& plain = PlainFontOf(dc);
    if (!plain.usable) return nullptr;
    font = plain.letters.font;
    if (owner) *owner = &plain;
    if (plain.lastText && std::equal(text.begin(), text.end(), plain.lastText->begin(), plain.lastText->end()))
        return plain.lastLine;
    std::string key(text.begin(), text.end());
    auto found = plain.lines.find(key);
    if (found == plain.lines.end()) {
        if (plain.lines.size() >= kPlainLinesPerFont) plain.Forget();
        const bool letter = std::any_of(key.begin(), key.end(), IsLetter);
        PlainFont::Line line;
        if (!plain.tabled || !ShapeFromTable(plain, key, letter, line))
            line = Shape(letter ? plain.letters : plain.signs, key);
        found = plain.lines.emplace(std::move(key), std::move(line)).first;
    }
    plain.lastText = &found->first;
    plain.lastLine = &found->second;
    return &found->second;
}

std::atomic<bool> g_laidGlyphs { true };

// The glyph's image as Cairo draws it, put in the thread's cache; not laid when its ink is
// not found whole inside the image made from its extents.
GlyphImages::Box LayGlyph(GlyphImages& images, PangoGlyph glyph)
{
    GlyphImages::Box box;
    cairo_glyph_t one { glyph, 0, 0 };
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(images.scaledFont, &one, 1, &extents);
    if (cairo_scaled_font_status(images.scaledFont) != CAIRO_STATUS_SUCCESS) return box;
    constexpr int kMargin = 3;
    const int left = static_cast<int>(std::floor(extents.x_bearing)) - kMargin;
    const int top = static_cast<int>(std::floor(extents.y_bearing)) - kMargin;
    const int width = static_cast<int>(std::ceil(extents.x_bearing + extents.width)) + kMargin - left;
    const int height = static_cast<int>(std::ceil(extents.y_bearing + extents.height)) + kMargin - top;
    if (width > 512 || height > 512) return box;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_scaled_font(cr, images.scaledFont);
    cairo_set_source_rgb(cr, 1, 1, 1);
    one.x = -left;
    one.y = -top;
    cairo_show_glyphs(cr, &one, 1);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int inkLeft = width;
    int inkRight = 0;
    int inkTop = height;
    int inkBottom = 0;
    bool edge = false;
    bool twoLevels = true;  // a bitmap glyph: kept as one bit a pixel, as Cairo keeps it
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (data[y * stride + x]) {
                twoLevels &= data[y * stride + x] == 255;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y + 1);
                edge |= x == 0 || y == 0 || x == width - 1 || y == height - 1;
            }
    if (!edge && inkRight <= inkLeft) {
        box.laid = true;  // no ink: nothing to keep
    } else if (!edge) {
        // Only the ink's box is kept: Cairo's blank edges change no pixel.
        const int inkWidth = inkRight - inkLeft;
        const int inkHeight = inkBottom - inkTop;
        pixman_image_t* drawn = pixman_image_create_bits(
            PIXMAN_a8, width, height, reinterpret_cast<std::uint32_t*>(const_cast<unsigned char*>(data)), stride);
        pixman_image_t* bits = pixman_image_create_bits(twoLevels ? PIXMAN_a1 : PIXMAN_a8, inkWidth, inkHeight, nullptr, 0);
        if (drawn && bits) {
            pixman_image_composite32(PIXMAN_OP_SRC, drawn, nullptr, bits, inkLeft, inkTop, 0, 0, 0, 0, inkWidth,
                                     inkHeight);
            // Descriptions that differ only where Pango does not look share a scaled font.
            if (pixman_glyph_cache_lookup(images.cache, images.scaledFont, GlyphImages::Key(glyph)) ||
                pixman_glyph_cache_insert(images.cache, images.scaledFont, GlyphImages::Key(glyph),
                                          -left - inkLeft, -top - inkTop, bits))
                box = { inkLeft + left, inkRight + left, inkTop + top, inkBottom + top, true, {} };
            if (box.laid && twoLevels && inkWidth <= 32) {
                box.rows.assign(static_cast<std::size_t>(inkHeight), 0);
                for (int y = 0; y < inkHeight; ++y)
                    for (int x = 0; x < inkWidth; ++x)
                        if (data[(y + inkTop) * stride + x + inkLeft]) box.rows[static_cast<std::size_t>(y)] |= 1u << x;
            }
        }
        if (bits) pixman_image_unref(bits);
        if (drawn) pixman_image_unref(drawn);
    }
    cairo_surface_destroy(image);
    return box;
}

// A run of glyphs in one scaled font, from its origin on the surface.
struct GlyphRun {
    GlyphImages* images;
    const cairo_glyph_t* glyphs;
    std::size_t count;
    double x;
    double y;
};

// Lays runs of glyphs on an image surface with pixman as Cairo would draw them run after run;
// false leaves the drawing to Cairo (other surfaces, glyph images that overlap within a run)
// and has drawn nothing. Glyphs off whole pixels are refused, or with `rounded` put at the
// nearest, halves up, as Cairo's image surfaces put them.
bool LayRuns(Dc& dc, const GlyphRun* runs, std::size_t runCount, const cairo_rectangle_int_t* extraClip,
             bool rounded)
{
    std::size_t total = 0;
    for (std::size_t r = 0; r < runCount; ++r) {
        total += runs[r].count;
        // A font's images are let go all at once when it has kept many (a text of rare Han).
        if (runs[r].images->boxes.size() >= kGlyphImagesPerFont) runs[r].images->Drop();
    }
    if (!g_laidGlyphs.load(std::memory_order_relaxed) || dc.Printer() || total > 256 ||
        cairo_surface_get_type(dc.surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(dc.surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    PlainText& text = ThreadPlainText();
    pixman_glyph_t glyphs[256];
    const GlyphImages::Box* glyphBoxes[256];
    bool bitRows = true;
    int count = 0;
    int inkLeft = INT32_MAX;
    int inkRight = INT32_MIN;
    int inkTop = INT32_MAX;
    int inkBottom = INT32_MIN;
    pixman_glyph_cache_freeze(text.glyphCache);
    bool ok = true;
    for (std::size_t r = 0; r < runCount && ok; ++r) {
        const GlyphRun& run = runs[r];
        GlyphImages& images = *run.images;
        int lastRight = INT32_MIN;
        for (std::size_t g = 0; g < run.count; ++g) {
            const cairo_glyph_t& drawn = run.glyphs[g];
            double gx = run.x + drawn.x;
            double gy = drawn.y != 0 ? run.y + drawn.y : run.y;
            if (rounded) {
                gx = std::floor(gx + 0.5);
                gy = std::floor(gy + 0.5);
            }
            if (gx != std::floor(gx) || gy != std::floor(gy) || std::fabs(gx) > 1e6 || std::fabs(gy) > 1e6) {
                ok = false;
                break;
            }
            const auto index = static_cast<PangoGlyph>(drawn.index);
            auto found = images.boxes.find(index);
            if (found == images.boxes.end()) found = images.boxes.emplace(index, LayGlyph(images, index)).first;
            GlyphImages::Box& box = found->second;
            if (box.laid && box.right <= box.left) continue;  // no ink
            const void* image =
                box.laid ? pixman_glyph_cache_lookup(text.glyphCache, images.scaledFont, GlyphImages::Key(index)) : nullptr;
            if (!image && box.laid) {
                // The cache let it go while it was thawed: made again.
                box = LayGlyph(images, index);
                if (box.laid && box.right <= box.left) continue;
                if (box.laid) image = pixman_glyph_cache_lookup(text.glyphCache, images.scaledFont, GlyphImages::Key(index));
            }
            if (!image) {
                ok = false;
                break;
            }
            const int left = static_cast<int>(gx) + box.left;
            // Glyph images that overlap are added up in a mask by Cairo first.
            if (left < lastRight) {
                ok = false;
                break;
            }
            lastRight = static_cast<int>(gx) + box.right;
            inkLeft = std::min(inkLeft, left);
            inkRight = std::max(inkRight, lastRight);
            inkTop = std::min(inkTop, static_cast<int>(gy) + box.top);
            inkBottom = std::max(inkBottom, static_cast<int>(gy) + box.bottom);
            bitRows &= !box.rows.empty();
            glyphBoxes[count] = &box;
            glyphs[count++] = { static_cast<int>(gx), static_cast<int>(gy), image };
        }
    }
    if (ok && count > 0) {
        cairo_surface_flush(dc.surface);
        void* data = cairo_image_surface_get_data(dc.surface);
        const int width = cairo_image_surface_get_width(dc.surface);
        const int height = cairo_image_surface_get_height(dc.surface);
        const int stride = cairo_image_surface_get_stride(dc.surface);
        const pixman_format_code_t pixmanFormat = format == CAIRO_FORMAT_ARGB32 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
        if (!text.target || text.targetData != data || text.targetWidth != width || text.targetHeight != height ||
            text.targetStride != stride || text.targetFormat != pixmanFormat) {
            if (text.target) pixman_image_unref(text.target);
            text.target =
                pixman_image_create_bits(pixmanFormat, width, height, static_cast<std::uint32_t*>(data), stride);
            text.targetData = data;
            text.targetWidth = width;
            text.targetHeight = height;
            text.targetStride = stride;
            text.targetFormat = pixmanFormat;
        }
        const COLORREF color = dc.state.textColor & 0xFFFFFF;
        if (!text.ink || text.inkColor != color) {
            if (text.ink) pixman_image_unref(text.ink);
            const pixman_color_t ink { static_cast<std::uint16_t>(GetRValue(color) * 257),
                                       static_cast<std::uint16_t>(GetGValue(color) * 257),
                                       static_cast<std::uint16_t>(GetBValue(color) * 257), 0xFFFF };
            text.ink = pixman_image_create_solid_fill(&ink);
            text.inkColor = color;
        }
        ok = text.target && text.ink;
        if (ok) {
            const cairo_region_t* clip = dc.Clip();
            const int n = cairo_region_num_rectangles(clip);
            pixman_box32_t few[8];
            std::vector<pixman_box32_t> many;
            pixman_box32_t* boxes = few;
            if (n > 8) {
                many.resize(static_cast<std::size_t>(n));
                boxes = many.data();
            }
            for (int i = 0; i < n; ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(clip, i, &r);
                boxes[i] = { r.x, r.y, r.x + r.width, r.y + r.height };
            }
            pixman_region32_t region;
            pixman_region32_init_rects(&region, boxes, n);
            if (extraClip) {
                pixman_region32_t extra;
                pixman_region32_init_rect(&extra, extraClip->x, extraClip->y,
                                          static_cast<unsigned>(std::max(0, extraClip->width)),
                                          static_cast<unsigned>(std::max(0, extraClip->height)));
                pixman_region32_intersect(&region, &region, &extra);
                pixman_region32_fini(&extra);
            }
            const pixman_box32_t* extents = pixman_region32_extents(&region);
            if (bitRows && pixman_region32_n_rects(&region) == 1) {
                // Bitmap glyphs in an opaque colour through one clip box: their bits' pixels
                // take the colour, as pixman's own compositing of them gives.
                const std::uint32_t pixel = ToPixel(color);
                auto* base = static_cast<unsigned char*>(data);
                for (int i = 0; i < count; ++i) {
                    const GlyphImages::Box& box = *glyphBoxes[i];
                    const int x0 = glyphs[i].x + box.left;
                    const int y0 = glyphs[i].y + box.top;
                    for (std::size_t r = 0; r < box.rows.size(); ++r) {
                        const int row = y0 + static_cast<int>(r);
                        if (row < extents->y1 || row >= extents->y2) continue;
                        auto* line = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * stride);
                        for (std::uint32_t bits = box.rows[r]; bits; bits &= bits - 1) {
                            const int px = x0 + __builtin_ctz(bits);
                            if (px >= extents->x1 && px < extents->x2) line[px] = pixel;
                        }
                    }
                }
            } else {
                pixman_image_set_clip_region32(text.target, &region);
                pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, text.ink, text.target, 0, 0, 0, 0, text.glyphCache,
                                                count, glyphs);
                pixman_image_set_clip_region32(text.target, nullptr);
            }
            const int x0 = std::max(inkLeft, extents->x1);
            const int y0 = std::max(inkTop, extents->y1);
            const int x1 = std::min(inkRight, extents->x2);
            const int y1 = std::min(inkBottom, extents->y2);
            if (x1 > x0 && y1 > y0) dc.Touch(x0, y0, x1 - x0, y1 - y0);
            pixman_region32_fini(&region);
        }
    }
    pixman_glyph_cache_thaw(text.glyphCache);
    return ok;
}

// A plain line's glyphs laid as above.
bool LayGlyphs(Dc& dc, PlainFont& plain, const PlainFont::Line& line, double x, double y,
               const cairo_rectangle_int_t* extraClip)
{
    if (line.drawn.size() > 256 || x != std::floor(x) || y != std::floor(y)) return false;
    if (!plain.images.scaledFont) {
        plain.images.scaledFont = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(plain.letters.font));
        if (!plain.images.scaledFont) return false;
    }
    const GlyphRun run { &plain.images, line.drawn.data(), line.drawn.size(), x, y };
    return LayRuns(dc, &run, 1, extraClip, false);
}

int TextWidth(Dc& dc, std::wstring_view text)
{
    if (text.empty()) return 0;
    PangoFont* font = nullptr;
    if (const PlainFont::Line* line = PlainLine(dc, text, font)) return line->width;
    const KeptLine* kept = nullptr;
    PangoLayout* layout = LineLayout(dc, text, &kept);
    if (kept) return kept->Width();
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical.width;
}

// Right edge of each character, from the line's start, in pixels.
std::vector<int> CharEdges(Dc& dc, std::wstring_view text)
{
    std::vector<int> edges;
    if (text.empty()) return edges;
    // The DC's own layout: the texts whose edges are asked for (lines to cut or wrap, the rest
    // of a paragraph) are seldom drawn as they are.
    PangoLayout* layout = PrepareLayout(dc);
    SetText(dc, layout, text);
    const int length = static_cast<int>(dc.layoutText.size());
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    int byte = 0;
    edges.reserve(text.size());
    for (wchar_t c : text) {
        std::string one = WideToUtf8(std::wstring_view(&c, 1));
        byte += static_cast<int>(one.size());
        int x = 0;
        pango_layout_line_index_to_x(line, std::min(byte, length), FALSE, &x);
        edges.push_back(static_cast<int>(std::lround(x / double(PANGO_SCALE))));
    }
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    edges.back() = logical.width;
    for (size_t i = 1; i < edges.size(); ++i) edges[i] = std::max(edges[i], edges[i - 1]);
    return edges;
}

// A kept line's runs laid with pixman where Pango's renderer puts them: the layout's top-left
// at the point the line is moved to, its baseline at `ascentLine` (the font's ascent below the
// line's top); false leaves it to Pango.
bool LayKeptLine(Dc& dc, const KeptLine& line, double x, double ascentLine, const cairo_rectangle_int_t* clip)
{
    const std::vector<KeptRun>* runs = line.Runs();
    constexpr std::size_t kMostRuns = 16;
    if (!runs || runs->size() > kMostRuns) return false;
    const double left = Clamp(x);
    const double top = Clamp(ascentLine - line.Baseline() / double(PANGO_SCALE));
    MakeRoomForRunFonts(runs->size());
    GlyphRun laid[kMostRuns];
    for (std::size_t i = 0; i < runs->size(); ++i) {
        const KeptRun& run = (*runs)[i];
        GlyphImages* images = RunImages(run.font);
        if (!images) return false;
        laid[i] = { images, run.glyphs.data(), run.glyphs.size(), left + run.x, top + run.y };
    }
    if (!LayRuns(dc, laid, runs->size(), clip, true)) return false;
    ++ThreadPlainText().keptLinesLaid;
    return true;
}

// Draws one line with its top-left at surface point (x, top).
// `clip`, in surface coordinates, is the one the caller added to the DC's clip, if any.
void ShowLine(Dc& dc, double x, double top, std::wstring_view text, double angle = 0, int underline = -1,
              const cairo_rectangle_int_t* clip = nullptr)
{
    if (text.empty()) return;
    FontData& font = CurrentFont(dc);
    const TEXTMETRICW& tm = Metrics(font);
    PangoFont* plainFont = nullptr;
    PlainFont* plain = nullptr;
    if (angle == 0 && underline < 0) {
        if (const PlainFont::Line* line = PlainLine(dc, text, plainFont, &plain)) {
            // Where the layout's first line would put its baseline.
            const double baseline = line->baseline / double(PANGO_SCALE);
            if (line->baseline % PANGO_SCALE == 0 && !line->drawn.empty() &&
                LayGlyphs(dc, *plain, *line, Clamp(x), Clamp(top + tm.tmAscent - baseline) + baseline, clip))
                return;
            cairo_t* cr = dc.Cairo();
            SetSourceColor(cr, dc.state.textColor);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_move_to(cr, Clamp(x), Clamp(top + tm.tmAscent - baseline));
            double cx = 0;
            double cy = 0;
            cairo_get_current_point(cr, &cx, &cy);
            cy += baseline;
            if (line->drawn.empty()) {
                cairo_move_to(cr, cx, cy);
                pango_cairo_show_glyph_string(cr, plainFont, line->glyphs);
                return;
            }
            // What Pango's renderer does for these glyphs, without its setting up.
            cairo_glyph_t placed[32];
            std::vector<cairo_glyph_t> many;
            cairo_glyph_t* glyphs = placed;
            const std::size_t count = line->drawn.size();
            if (count > std::size(placed)) {
                many.resize(count);
                glyphs = many.data();
            }
            for (std::size_t i = 0; i < count; ++i)
                glyphs[i] = { line->drawn[i].index, cx + line->drawn[i].x,
                              line->drawn[i].y != 0 ? cy + line->drawn[i].y : cy };
            cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(plainFont)));
            cairo_show_glyphs(cr, glyphs, static_cast<int>(count));
            return;
        }
    }
    // A rotated line or one with a marked character takes the DC's own layout, which is
    // turned or marked for it alone.
    PangoLayout* layout = nullptr;
    const KeptLine* kept = nullptr;
    if (angle == 0 && underline < 0) {
        layout = LineLayout(dc, text, &kept);
        if (kept && LayKeptLine(dc, *kept, x, top + tm.tmAscent, clip)) return;
    } else {
        layout = PrepareLayout(dc);
        SetText(dc, layout, text);
    }
    if (underline >= 0 && underline < static_cast<int>(text.size())) {
        PangoAttrList* attrs = pango_layout_get_attributes(layout);
        attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
        PangoAttribute* mark = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        mark->start_index = static_cast<guint>(WideToUtf8(text.substr(0, underline)).size());
        mark->end_index = static_cast<guint>(WideToUtf8(text.substr(0, underline + 1)).size());
        pango_attr_list_insert(attrs, mark);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
        dc.layoutFont = nullptr;  // the next line sets the font's own attributes again
    }
    cairo_t* cr = dc.Cairo();
    double baseline = (kept ? kept->Baseline() : pango_layout_get_baseline(layout)) / double(PANGO_SCALE);
    SetSourceColor(cr, dc.state.textColor);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (angle != 0) {
        cairo_save(cr);
        cairo_translate(cr, x, top);
        cairo_rotate(cr, -angle);
        pango_cairo_update_layout(cr, layout);
        cairo_move_to(cr, 0, tm.tmAscent - baseline);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        pango_cairo_update_layout(cr, layout);
        return;
    }
    cairo_move_to(cr, Clamp(x), Clamp(top + tm.tmAscent - baseline));
    pango_cairo_show_layout(cr, layout);
}

void FillBackground(Dc& dc, double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0) return;
    cairo_t* cr = dc.Cairo();
    SetSourceColor(cr, dc.state.bkColor);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    cairo_rectangle(cr, Clamp(x), Clamp(y), w, h);
    cairo_fill(cr);
}

// Removes '&' prefixes ("&&" stands for one '&'); `underline` gets the position of the
// character after the last single '&', or -1.
std::wstring StripPrefixes(std::wstring_view text, int& underline)
{
    std::wstring out;
    out.reserve(text.size());
    underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 >= text.size()) break;
            ++i;
            if (text[i] != L'&') underline = static_cast<int>(out.size());
        }
        out += text[i];
    }
    return out;
}

bool IsWide(wchar_t c) { return c >= 0x2E80; }

// Splits a paragraph into lines no wider than `avail`, breaking after spaces and around CJK
// characters; a single unbreakable word wider than the line is cut by characters.
std::vector<std::wstring> WrapParagraph(Dc& dc, const std::wstring& text, int avail)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        std::wstring_view rest(text.data() + start, text.size() - start);
        std::vector<int> edges = CharEdges(dc, rest);
        size_t fit = 0;
        while (fit < edges.size() && edges[fit] <= avail) ++fit;
        if (fit == rest.size()) {
            lines.emplace_back(rest);
            break;
        }
        size_t cut = 0;
        for (size_t i = fit; i > 0; --i) {
            wchar_t before = rest[i - 1], after = rest[i];
            if (before == L' ' || after == L' ' || IsWide(before) || IsWide(after)) {
                cut = i;
                break;
            }
        }
        if (cut == 0) cut = std::max<size_t>(fit, 1);
        std::wstring line(rest.substr(0, cut));
        while (!line.empty() && line.back() == L' ') line.pop_back();
        lines.push_back(line);
        start += cut;
        while (start < text.size() && text[start] == L' ') ++start;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::wstring Ellipsize(Dc& dc, const std::wstring& line, int avail, bool wordEllipsis)
{
    // A line that fits is measured the cheap way; only one to cut needs its characters' edges.
    if (line.empty() || TextWidth(dc, line) <= avail) return line;
    std::vector<int> edges = CharEdges(dc, line);
    if (edges.empty() || edges.back() <= avail) return line;
    int dots = TextWidth(dc, L"...");
    size_t keep = 0;
    while (keep < edges.size() && edges[keep] + dots <= avail) ++keep;
    if (wordEllipsis) {
        size_t word = keep;
        while (word > 0 && line[word - 1] != L' ' && !IsWide(line[word - 1]) && !IsWide(line[word])) --word;
        if (word > 0) keep = word;
    }
    std::wstring out = line.substr(0, keep);
    while (!out.empty() && out.back() == L' ') out.pop_back();
    return out + L"...";
}

}  // namespace

void UsePlainLines(bool on)
{
    g_plainLines.store(on, std::memory_order_relaxed);
    ForgetGlyphFonts();
    ForgetKeptLayouts();
}

void UseLaidGlyphs(bool on)
{
    g_laidGlyphs.store(on, std::memory_order_relaxed);
    ForgetGlyphFonts();
    ForgetKeptLayouts();
}

void UseCharTables(bool on)
{
    g_charTables.store(on, std::memory_order_relaxed);
    ForgetGlyphFonts();
    ForgetKeptLayouts();
}

bool CharTablesTaken()
{
    for (const auto& font : PlainFonts())
        if (font->tabled) return true;
    return false;
}

std::size_t GlyphsLaid()
{
    std::size_t count = 0;
    for (const auto& font : PlainFonts())
        for (const auto& [glyph, box] : font->images.boxes) count += box.laid ? 1 : 0;
    for (const auto& [pango, font] : ThreadPlainText().runFonts)
        for (const auto& [glyph, box] : font->images.boxes) count += box.laid ? 1 : 0;
    return count;
}

std::size_t KeptLinesLaid() { return ThreadPlainText().keptLinesLaid; }

std::size_t PlainLinesKept()
{
    std::size_t count = 0;
    for (const auto& font : PlainFonts()) count += font->lines.size();
    return count;
}

std::string MapFaceName(const std::wstring& face)
{
    std::wstring f = Lower(face);
    if (f.empty() || f == L"宋体" || f == L"新宋体" || f == L"simsun" || f == L"nsimsun" || f == L"ms shell dlg" ||
        f == L"ms shell dlg 2" || f == L"system")
        return kCjkSerif;
    if (f == L"微软雅黑" || f == L"黑体" || f == L"microsoft yahei" || f == L"simhei") return kCjkSans;
    if (f == L"arial") return "Liberation Sans";
    if (f == L"tahoma") return "DejaVu Sans";
    return WideToUtf8(face);
}

PangoFontDescription* FontDescription(const LOGFONTW& lf)
{
    std::wstring face(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
    std::string family = MapFaceName(face);
    if (family != kCjkSerif) family += std::string(",") + kCjkSerif;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    int weight = lf.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double em = std::min(EmPixels(lf), 2000.0);
    pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
    if (lf.lfHeight > 0) {
        // A positive height asks for the cell height (ascent + descent), not the em size.
        int ascent = 0, descent = 0;
        CellHeight(desc, ascent, descent);
        if (ascent + descent > 0)
            pango_font_description_set_absolute_size(desc, std::max(1.0, em * em / (ascent + descent)) * PANGO_SCALE);
    }
    if (weight >= FW_SEMIBOLD && (family == kCjkSerif || family == kCjkSans))
        pango_font_description_set_family(desc, (std::string(kCjkBoldLatin) + "," + family).c_str());
    return desc;
}

namespace {

// Breaks a text into DrawTextW's lines. `avail` is read only where `format` wraps or cuts.
void BreakText(Dc& dc, std::wstring_view raw, int avail, UINT format, LaidText& out)
{
    const TEXTMETRICW& tm = Metrics(CurrentFont(dc));
    out.lineHeight = tm.tmHeight;

    std::vector<std::wstring> paragraphs;
    if (format & DT_SINGLELINE) {
        std::wstring one;
        one.reserve(raw.size());
        for (wchar_t c : raw)
            if (c != L'\r' && c != L'\n') one += c;
        paragraphs.push_back(std::move(one));
    } else {
        std::wstring cur;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == L'\r' || raw[i] == L'\n') {
                paragraphs.push_back(cur);
                cur.clear();
                if (raw[i] == L'\r' && i + 1 < raw.size() && raw[i + 1] == L'\n') ++i;
            } else {
                cur += raw[i];
            }
        }
        paragraphs.push_back(cur);
    }

    struct Pending {
        std::wstring text;
        int underline { -1 };
    };
    std::vector<Pending> lines;
    bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (auto& raw : paragraphs) {
        int underline = -1;
        const bool prefixes = !(format & DT_NOPREFIX) && raw.find(L'&') != std::wstring::npos;
        std::wstring p = prefixes ? StripPrefixes(raw, underline) : std::move(raw);
        std::vector<std::wstring> wrapped;
        if (wrap && !p.empty()) wrapped = WrapParagraph(dc, p, std::max(avail, 1));
        if (wrapped.size() <= 1) {
            lines.push_back({ std::move(p), underline });
            continue;
        }
        for (auto& l : wrapped) lines.push_back({ std::move(l), -1 });
    }

    bool ellipsis = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(format & DT_CALCRECT);
    for (auto& pending : lines) {
        TextLine line;
        bool cut = false;
        if (ellipsis) {
            line.text = Ellipsize(dc, pending.text, avail, (format & DT_WORD_ELLIPSIS) && !(format & DT_END_ELLIPSIS));
            cut = line.text != pending.text;
        } else {
            line.text = std::move(pending.text);
        }
        const std::wstring& l = line.text;
        if (pending.underline >= 0 && (!cut || pending.underline < static_cast<int>(l.size()) - 3))
            line.underline = pending.underline;
        line.width = TextWidth(dc, l);
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.height = static_cast<int>(out.lines.size()) * out.lineHeight;
}

// The text's lines, kept by the thread when they may be: the breaking reads only the font,
// the text, the flags below and, where it wraps or cuts, the width. `scratch` holds them
// when they are not kept.
const LaidText& Break(Dc& dc, std::wstring_view raw, int avail, UINT format, LaidText& scratch)
{
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(format & DT_CALCRECT);
    const UINT reads = (format & (DT_SINGLELINE | DT_NOPREFIX)) | (wrap ? DT_WORDBREAK : 0) |
                       (ellipsis ? format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS) : 0);
    if (!wrap && !ellipsis) avail = 0;
    if (!KeepsLayouts(dc, raw)) {
        BreakText(dc, raw, avail, reads, scratch);
        return scratch;
    }
    const LOGFONTW& font = CurrentFont(dc).logFont;
    KeptTexts& kept = ThreadKeptTexts();
    const BreakProbe probe { font, raw, reads, avail };
    if (const LaidText* found = kept.breaks.Find(probe)) return *found;
    BreakText(dc, raw, avail, reads, scratch);
    // Kept, as lines are, from the second time.
    if (!kept.SeenBefore(BreakHash()(probe) * 0x9E3779B97F4A7C15ull)) return scratch;
    return kept.breaks.Put(BreakKey { font, std::wstring(raw), reads, avail }, std::move(scratch));
}

// Where the lines go in the rectangle: the first line's top, and how many are shown.
struct Placement {
    int top { 0 };
    std::size_t shown { 0 };
};

Placement Place(const LaidText& laid, const RECT& rect, UINT format)
{
    Placement at { rect.top, laid.lines.size() };
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) at.top = (rect.top + rect.bottom - laid.lineHeight) / 2;
        else if (format & DT_BOTTOM) at.top = rect.bottom - laid.lineHeight;
    }
    // A line shown only in part is left out in edit-control mode.
    if ((format & DT_EDITCONTROL) && !(format & DT_CALCRECT)) {
        while (at.shown > 1 && at.top + static_cast<int>(at.shown) * laid.lineHeight > rect.bottom) --at.shown;
    }
    return at;
}

int LineLeft(const TextLine& line, const RECT& rect, UINT format)
{
    if (format & DT_CENTER) return rect.left + (rect.right - rect.left - line.width) / 2;
    if (format & DT_RIGHT) return rect.right - line.width;
    return rect.left;
}

}  // namespace

void UseKeptLayouts(bool on)
{
    g_keptLayouts.store(on, std::memory_order_relaxed);
    ForgetKeptLayouts();
}

std::size_t KeptLayouts() { return ThreadKeptTexts().lines.Size(); }
std::size_t KeptBreaks() { return ThreadKeptTexts().breaks.Size(); }

TextLayout LayoutText(HDC hdc, std::wstring_view raw, const RECT& rect, UINT format)
{
    TextLayout out;
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return out;
    LaidText scratch;
    const LaidText& laid = Break(*dc, raw, rect.right - rect.left, format, scratch);
    const Placement at = Place(laid, rect, format);
    out.lineHeight = laid.lineHeight;
    out.width = laid.width;
    out.height = laid.height;
    out.lines.assign(laid.lines.begin(), laid.lines.begin() + static_cast<std::ptrdiff_t>(at.shown));
    for (size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        line.y = at.top + static_cast<int>(i) * out.lineHeight;
        line.x = LineLeft(line, rect, format);
    }
    return out;
}

}  // namespace platform::gdi

using namespace platform::gdi;

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !text || !rect) return 0;
    std::wstring_view view(text, count < 0 ? std::wcslen(text) : static_cast<size_t>(count));
    if (view.empty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    LaidText scratch;
    const LaidText& laid = Break(*dc, view, rect->right - rect->left, format, scratch);
    if (format & DT_CALCRECT) {
        rect->right = rect->left + laid.width;
        rect->bottom = rect->top + laid.height;
        return laid.height;
    }
    const Placement at = Place(laid, *rect, format);
    const auto lineTop = [&](std::size_t i) { return at.top + static_cast<int>(i) * laid.lineHeight; };
    cairo_t* cr = dc->Cairo();
    // Clipping to the rectangle costs; it is needed only when some line reaches outside.
    bool clip = false;
    if (!(format & DT_NOCLIP)) {
        for (std::size_t i = 0; i < at.shown; ++i) {
            const int x = LineLeft(laid.lines[i], *rect, format);
            const int y = lineTop(i);
            clip |= x < rect->left || x + laid.lines[i].width > rect->right || y < rect->top ||
                    y + laid.lineHeight > rect->bottom;
        }
    }
    cairo_rectangle_int_t box { static_cast<int>(Clamp(dc->SX(rect->left))), static_cast<int>(Clamp(dc->SY(rect->top))),
                                std::max(0, rect->right - rect->left), std::max(0, rect->bottom - rect->top) };
    if (clip) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_clip(cr);
    }
    // A line whose box, with room for ink that overhangs it, misses the clip draws nothing: a
    // chart draws its trade lines again clipped to the one small price label under the cursor.
    cairo_rectangle_int_t reach {};
    const bool skipsUnseen = !dc->Printer();
    if (skipsUnseen) cairo_region_get_extents(dc->Clip(), &reach);
    const double overhang = 2.0 * std::max(laid.lineHeight, 1);
    for (std::size_t i = 0; i < at.shown; ++i) {
        const TextLine& line = laid.lines[i];
        const int x = LineLeft(line, *rect, format);
        const int y = lineTop(i);
        if (skipsUnseen) {
            const double left = dc->SX(x) - overhang;
            const double top = dc->SY(y) - overhang;
            const double right = dc->SX(x) + line.width + overhang;
            const double bottom = dc->SY(y) + laid.lineHeight + overhang;
            if (right <= reach.x || left >= reach.x + reach.width || bottom <= reach.y || top >= reach.y + reach.height) continue;
        }
        if (dc->state.bkMode == OPAQUE) FillBackground(*dc, dc->SX(x), dc->SY(y), line.width, laid.lineHeight);
        ShowLine(*dc, dc->SX(x), dc->SY(y), line.text, 0, line.underline, clip ? &box : nullptr);
    }
    if (clip) cairo_restore(cr);
    if (at.shown == 0) return 0;
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return lineTop(at.shown - 1) + laid.lineHeight - rect->top;
    return laid.height;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    cairo_t* cr = dc->Cairo();
    if (rect && (options & ETO_OPAQUE))
        FillBackground(*dc, dc->SX(rect->left), dc->SY(rect->top), rect->right - rect->left, rect->bottom - rect->top);
    if (!text || count == 0) return TRUE;
    std::wstring_view view(text, count);
    FontData& font = CurrentFont(*dc);
    const TEXTMETRICW& tm = Metrics(font);
    UINT align = dc->state.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    int width = 0;
    // The width is needed only to align, to advance the position or to fill the background.
    bool needWidth = (align & (TA_RIGHT | TA_CENTER | TA_UPDATECP)) || dc->state.bkMode == OPAQUE;
    if (dx) {
        for (UINT i = 0; i < count; ++i) width += dx[i];
    } else if (needWidth) {
        width = TextWidth(*dc, view);
    }
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - tm.tmAscent;
    else if (align & TA_BOTTOM) top = y - tm.tmHeight;
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) == TA_CENTER) {
        } else if (align & TA_RIGHT) {
            dc->state.position.x = left;
        } else {
            dc->state.position.x = left + width;
        }
    }
    bool clipped = rect && (options & ETO_CLIPPED);
    cairo_rectangle_int_t box {};
    if (clipped) {
        box = { static_cast<int>(Clamp(dc->SX(rect->left))), static_cast<int>(Clamp(dc->SY(rect->top))),
                std::max(0, int(rect->right - rect->left)), std::max(0, int(rect->bottom - rect->top)) };
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_clip(cr);
    }
    if (dc->state.bkMode == OPAQUE) FillBackground(*dc, dc->SX(left), dc->SY(top), width, tm.tmHeight);
    double angle = font.logFont.lfEscapement / 10.0 * M_PI / 180.0;
    if (dx) {
        int pos = left;
        for (UINT i = 0; i < count; ++i) {
            ShowLine(*dc, dc->SX(pos), dc->SY(top), view.substr(i, 1), 0, -1, clipped ? &box : nullptr);
            pos += dx[i];
        }
    } else {
        ShowLine(*dc, dc->SX(left), dc->SY(top), view, angle, -1, clipped ? &box : nullptr);
    }
    if (clipped) cairo_restore(cr);
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    if (count < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    const TEXTMETRICW& tm = Metrics(CurrentFont(*dc));
    size->cx = count ? TextWidth(*dc, std::wstring_view(text, count)) : 0;
    size->cy = tm.tmHeight;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* dx, LPSIZE size)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || count < 0 || (!text && count > 0)) return FALSE;
    std::vector<int> edges = CharEdges(*dc, std::wstring_view(text, count));
    int n = 0;
    while (n < count && (!fit || edges[n] <= maxExtent)) ++n;
    if (fit) *fit = n;
    for (int i = 0; dx && i < count; ++i) dx[i] = edges[i];
    if (size) {
        size->cx = edges.empty() ? 0 : edges.back();
        size->cy = Metrics(CurrentFont(*dc)).tmHeight;
    }
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !metrics) return FALSE;
    *metrics = Metrics(CurrentFont(*dc));
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return 0;
    const LOGFONTW& lf = CurrentFont(*dc).logFont;
    int len = static_cast<int>(wcsnlen(lf.lfFaceName, LF_FACESIZE));
    if (!face) return len + 1;
    int n = std::min(len, count - 1);
    if (n < 0) return 0;
    std::memcpy(face, lf.lfFaceName, static_cast<size_t>(n) * sizeof(wchar_t));
    face[n] = 0;
    return n;
}
