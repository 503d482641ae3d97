// SPDX-License-Identifier: MIT
#include "platform/pdf/FontEmbedder_p.h"

#include "platform/pdf/CffCharset_p.h"
#include "platform/pdf/Deflate_p.h"
#include "platform/pdf/PdfSyntax_p.h"
#include "platform/rtl/System.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace platform::pdf {

namespace {

// Scales a length in font units to thousandths of the em, the unit of a PDF font's metrics: 1229
// units in an em of 2048 give 600.1, written as 600. Halves round away from zero, and an em size
// below 1 counts as 1 so that the division stays defined.
int Thousandths(int fontUnits, int unitsPerEm)
{
    return int(std::lround(double(fontUnits) * 1000.0 / std::max(unitsPerEm, 1)));
}

// The face's PostScript name, reduced to the characters a PDF name keeps plainly.
std::string PostScriptName(hb_face_t* face, const std::string& family)
{
    char buffer[128] = {};
    // HarfBuzz reads the buffer's size from here and cuts a longer name to fit, closing NUL
    // included. A face without this name leaves the buffer empty, and the family name takes its
    // place.
    unsigned int size = sizeof buffer;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
    std::string raw = buffer[0] ? std::string(buffer) : family;
    std::string name;
    for (const char c : raw)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_')
            name.push_back(c);
    // A name written wholly outside ASCII loses all its bytes in the loop above; a fixed word
    // keeps something after the subset tag.
    if (name.empty())
        name = "Font";
    // Only ASCII is left, so the cut cannot split a character. With the six letters of the tag and
    // the plus sign, a base name has at most 67 bytes.
    return name.substr(0, 60);
}

// The subset's tag: six capitals from the glyphs it holds and its place in the document.
std::string SubsetTag(const std::vector<std::uint32_t>& glyphs, int ordinal)
{
    // The ordinal goes into the seed, so two faces with equal glyph lists start from different
    // values. The glyphs are hashed in the order of their entries, so the tag depends on the
    // drawing order too.
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(ordinal);
    for (const std::uint32_t g : glyphs)
        h = (h ^ g) * 1099511628211ull;
    std::string tag(6, 'A');
    // Writes the hash in base 26, lowest digit first: a hash of 27 would give "BBAAAA".
    for (char& c : tag) {
        c = char('A' + h % 26);
        h /= 26;
    }
    return tag;
}

// The face's bounding box from its 'head' table, font units; zeros when it is missing.
std::array<int, 4> FontBox(hb_face_t* face)
{
    std::array<int, 4> box{};
    hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned int length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(head, &length));
    // The four box values are 16-bit fields at offsets 36, 38, 40 and 42, so the table must reach
    // 44 bytes before any of them is read.
    if (data && length >= 44) {
        // The fields are big-endian and signed: bytes FF 38 make 0xFF38, which the 16-bit cast
        // turns into -200.
        for (int i = 0; i < 4; ++i)
            box[std::size_t(i)] = std::int16_t((data[36 + 2 * i] << 8) | data[37 + 2 * i]);
    }
    // Releases the reference taken above; the data pointer belongs to the blob, so the bytes must
    // be read before this.
    hb_blob_destroy(head);
    return box;
}

// A code point as UTF-16BE hexadecimal; false for one a text cannot hold.
bool AppendUtf16(std::string& out, char32_t c)
{
    if (c == 0 || c > 0x10FFFF || IsSurrogate(c))
        return false;
    // A character above U+FFFF becomes two units, so U+1F600 is written as D83DDE00: eight digits,
    // where others take four.
    String units;
    AppendCodePoint(units, c);
    for (const char16_t unit : units)
        AppendHex16(out, unit);
    return true;
}

// A map entry holds at most 512 bytes of text.
constexpr std::size_t kMaxMappedUnits = 256;

// The entries of a face in the order of their codes.
std::vector<std::uint32_t> ByCode(const std::vector<std::uint16_t>& codes)
{
    std::vector<std::uint32_t> order(codes.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps entries with the same code in the order they were made. MetricsArray
    // relies on this: of equal codes it writes the first and skips the rest.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return codes[a] < codes[b]; });
    return order;
}

// A /W or /W2 array: runs of consecutive codes, each its first code and the values of each.
template <class Values>
std::string MetricsArray(const std::vector<std::uint16_t>& codes, const std::vector<std::uint32_t>& order,
                         Values values)
{
    std::string out("[");
    // The code that would continue the open run, or -1 while no run is open. It is wider than a
    // code so that the value after 0xFFFF does not wrap to 0.
    std::int64_t next = -1;
    for (const std::uint32_t entry : order) {
        const std::uint16_t code = codes[entry];
        if (code == next - 1)
            continue; // the code's entry is written already
        // A gap closes the open run and starts another. Codes 1, 2 and 5 with widths 500, 600 and
        // 700 come out as "[1[500 600]5[700]]".
        if (code != next) {
            if (next >= 0)
                out.append("]");
            AppendInteger(out, code);
            out.append("[");
        } else {
            out.push_back(' ');
        }
        values(out, entry);
        next = std::int64_t(code) + 1;
    }
    if (next >= 0)
        out.append("]");
    out.append("]");
    return out;
}

// Builds the CMap that leads from codes back to characters. It expects `order` sorted by code,
// since duplicates are recognised by comparing with the last entry kept.
void AppendToUnicode(std::string& out, const std::vector<std::uint16_t>& codes,
                     const std::vector<std::uint32_t>& order, const std::vector<std::u32string>& texts)
{
    out.append("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
               "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<std::pair<std::uint16_t, std::string>> entries;
    for (const std::uint32_t i : order) {
        std::string hex;
        // Four hex digits make one unit, and room for two is required before each character
        // because it may need a surrogate pair. At 254 units a pair still fits; at 255 nothing
        // more is added, so a pair is never cut in half. Characters AppendUtf16 refuses are left
        // out.
        for (const char32_t c : texts[i])
            if (hex.size() / 4 + 2 <= kMaxMappedUnits)
                AppendUtf16(hex, c);
        // A code without characters gets no entry. Where entries share a code, the first one with
        // text wins.
        if (!hex.empty() && (entries.empty() || entries.back().first != codes[i]))
            entries.emplace_back(codes[i], std::move(hex));
    }
    // A CMap allows at most 100 entries in one bfchar block, and each block states its count
    // first: 250 entries become blocks of 100, 100 and 50.
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        const std::size_t end = std::min(entries.size(), start + 100);
        AppendInteger(out, std::int64_t(end - start));
        out.append(" beginbfchar\n");
        for (std::size_t i = start; i < end; ++i) {
            out.push_back('<');
            AppendHex16(out, entries[i].first);
            out.append("> <").append(entries[i].second).append(">\n");
        }
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
}

// The face's file as the subsetter reads it, opened once for the process, so that the tables
// the subsetter decodes (glyph locations, character map) stay decoded for the next document.
hb_face_t* SubsetSource(const text::FontFace& face)
{
    struct FaceDeleter {
        void operator()(hb_face_t* f) const { hb_face_destroy(f); }
    };
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::unique_ptr<hb_face_t, FaceDeleter>> opened;
    // Held through the lookup and the opening, so two threads asking for the same file and index
    // cannot both fill the slot.
    const std::lock_guard lock(mutex);
    auto& source = opened[{face.File(), face.Index()}];
    if (!source) {
        // A file that cannot be opened gives a face over an empty blob. It has no outline tables,
        // so Used() leaves it at Outlines::None. That face stays in the map, so the file is not
        // tried again.
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.File().c_str());
        source.reset(hb_face_create(blob ? blob : hb_blob_get_empty(), unsigned(std::max(face.Index(), 0))));
        // The face holds its own reference to the blob; this drops the one from opening the file.
        hb_blob_destroy(blob);
    }
    // The map keeps ownership: callers must not destroy the face, and the pointer stays good
    // because entries are not removed.
    return source.get();
}

} // namespace

FontEmbedder::~FontEmbedder() = default;

// Finds the record of a face, making it at first use. Records are keyed by the address of the
// FontFace and keep that pointer until Write, so the face must stay alive and in place until the
// fonts are written.
FontEmbedder::UsedFace& FontEmbedder::Used(const text::FontFace& face)
{
    if (last_ && last_->face == &face)
        return *last_;
    // The slot holds a pointer to the record, not the record itself, so the addresses kept in
    // order_ and last_ survive a rehash of the map.
    auto& slot = faces_[&face];
    if (!slot) {
        slot = std::make_unique<UsedFace>();
        slot->face = &face;
        slot->hbFace = SubsetSource(face);
        // TrueType and CFF outlines are embedded; other faces are drawn as outlines.
        hb_blob_t* glyf = hb_face_reference_table(slot->hbFace, HB_TAG('g', 'l', 'y', 'f'));
        hb_blob_t* cff = hb_face_reference_table(slot->hbFace, HB_TAG('C', 'F', 'F', ' '));
        const unsigned int glyphCount = hb_face_get_glyph_count(slot->hbFace);
        // A face with a 'glyf' table counts as TrueType, even if it has a 'CFF ' table as well.
        if (hb_blob_get_length(glyf) > 0) {
            slot->outlines = Outlines::TrueType;
        } else if (hb_blob_get_length(cff) > 0) {
            unsigned int length = 0;
            const char* data = hb_blob_get_data(cff, &length);
            // A table the reader could not follow to its glyphs is drawn as outlines.
            if (std::optional<std::vector<std::uint16_t>> cids =
                    CffGlyphCids(std::string_view(data, length))) {
                // An empty list means a face keyed by glyph names. Otherwise the list must cover
                // every glyph, because NewEntry and Write index it by glyph without a check.
                if (cids->empty() || cids->size() >= glyphCount) {
                    slot->outlines = Outlines::Cff;
                    slot->cffCids = std::move(*cids);
                }
            }
        }
        hb_blob_destroy(cff);
        hb_blob_destroy(glyf);
        // One place at least, even for a face without glyphs, so that Entry can fall back to glyph
        // 0.
        slot->entryOf.assign(std::max(glyphCount, 1u), 0);
        order_.push_back(slot.get());
    }
    last_ = slot.get();
    return *slot;
}

// Asking already makes the face's record, but without a font object; WriteAll passes over it
// unless Font() is called for it as well.
bool FontEmbedder::Embeddable(const text::FontFace& face)
{
    return Used(face).outlines != Outlines::None;
}

FontEmbedder::FontRef FontEmbedder::Font(const text::FontFace& face, bool vertical)
{
    UsedFace& used = Used(face);
    int& object = vertical ? used.vertical : used.horizontal;
    std::string& name = vertical ? used.verticalName : used.horizontalName;
    // Zero means not reserved yet. Only the object number is taken here, so pages can refer to the
    // font at once; Write fills the object in at the end. Horizontal and vertical fonts share one
    // counter for their names.
    if (object == 0) {
        object = file_.Reserve();
        name = ResourceName("F", ++names_);
    }
    return {name, object};
}

// Adds one entry to the five parallel vectors, which must stay the same length since one index
// reads them all. It may move their storage, so references into them do not survive the call.
std::uint32_t FontEmbedder::NewEntry(UsedFace& used, std::uint32_t glyph, std::u32string_view text)
{
    const auto entry = std::uint32_t(used.glyphs.size());
    // Codes of TrueType faces start at 1, which leaves code 0 for the missing glyph. Entry stops
    // at 0xFFFF entries, so the last code is 0xFFFF and does not wrap.
    std::uint16_t code = std::uint16_t(entry + 1);
    // Here the code follows from the glyph alone: its CID, or its index in a face keyed by names.
    if (used.outlines == Outlines::Cff)
        code = used.cffCids.empty() ? std::uint16_t(glyph) : used.cffCids[glyph];
    used.codes.push_back(code);
    used.glyphs.push_back(glyph);
    used.texts.emplace_back(text);
    used.widths.push_back(Thousandths(used.face->Advance(glyph), used.face->Metrics().unitsPerEm));
    used.upright.emplace_back();
    return entry;
}

// Chooses the entry, and so the code, for a glyph drawn for a given text. The first text is found
// through entryOf, further ones of a TrueType glyph through otherEntries.
std::uint32_t FontEmbedder::Entry(UsedFace& used, std::uint32_t glyph, std::u32string_view text)
{
    // A glyph the face does not have shows as its missing glyph.
    if (glyph >= used.entryOf.size())
        glyph = 0;
    // Stores the entry plus one, so that 0 can mean not used yet.
    std::uint32_t& first = used.entryOf[glyph];
    // Two-byte codes: once they are all taken a glyph keeps its first code (and one never
    // drawn before takes the first glyph's).
    const bool full = used.outlines != Outlines::Cff && used.glyphs.size() >= 0xFFFF;
    if (first == 0) {
        if (full)
            return 0;
        first = NewEntry(used, glyph, text) + 1;
        return first - 1;
    }
    std::u32string& known = used.texts[first - 1];
    if (known == text || full)
        return first - 1;
    if (used.outlines == Outlines::Cff) {
        // One code per glyph: it shows the characters of its first drawing that had any.
        if (known.empty())
            known = text;
        return first - 1;
    }
    // If glyph 40 is first drawn for "a" it gets code 1; drawn next for "ab" it gets code 2, and
    // later drawings for "ab" find that code here. The 0 is a placeholder, replaced at once when
    // the key is new.
    auto [it, added] = used.otherEntries.try_emplace({glyph, std::u32string(text)}, 0);
    if (added)
        it->second = NewEntry(used, glyph, text);
    return it->second;
}

FontEmbedder::Code FontEmbedder::Glyph(const text::FontFace& face, std::uint32_t glyph,
                                       std::u32string_view text)
{
    UsedFace& used = Used(face);
    const std::uint32_t entry = Entry(used, glyph, text);
    return {used.codes[entry], used.widths[entry]};
}

FontEmbedder::Code FontEmbedder::UprightGlyph(const text::FontFace& face, std::uint32_t glyph,
                                              std::u32string_view text, const text::UprightMetrics& metrics)
{
    UsedFace& used = Used(face);
    const std::uint32_t entry = Entry(used, glyph, text);
    VerticalMetrics& v = used.upright[entry];
    // The font declares one set of vertical metrics per code, so those of the first upright
    // drawing stay, and later calls return that same advance whatever metrics they bring.
    if (!v.known) {
        const int upem = face.Metrics().unitsPerEm;
        // PDF counts the advance down a line as negative: 2048 units in an em of 2048 become
        // -1000. The two offsets change sign as well, because PDF states the vertical origin as
        // seen from the horizontal one.
        v.advance = -Thousandths(metrics.advance, upem);
        v.vx = -Thousandths(metrics.xOffset, upem);
        v.vy = -Thousandths(metrics.yOffset, upem);
        v.known = true;
    }
    return {used.codes[entry], v.advance};
}

// Follows the order of first use rather than the hash map's, which makes the output and the
// ordinals repeatable. The ordinal counts just the faces that are written.
void FontEmbedder::WriteAll()
{
    int ordinal = 0;
    for (UsedFace* used : order_)
        if (used->horizontal || used->vertical)
            Write(*used, ++ordinal);
}

// Writes everything a face needs: font file, code map, ToUnicode, descriptor, then one or two
// fonts that share them. The codes are already on the pages, so whatever form the subset takes,
// they must still reach the same glyphs.
void FontEmbedder::Write(UsedFace& used, int ordinal)
{
    const text::FontFace& face = *used.face;
    const int upem = face.Metrics().unitsPerEm;

    // The subset: glyph 0 and every glyph drawn, without hinting, layout tables (the
    // document places every glyph itself), character map or names. Codes reach glyphs
    // through the document's own map (TrueType), or for CFF outlines as their CIDs: the
    // subset's CFF table gets a charset giving its glyphs their CIDs in the face back, or
    // where it cannot, and in a face keyed by names, whose CIDs are glyph indices, the
    // subset's glyphs keep their places.
    const bool cff = used.outlines == Outlines::Cff;
    const bool cidKeyed = cff && !used.cffCids.empty();
    // Indexed by code, with code 0 at glyph 0. For CFF it is empty, and the loops below test `i +
    // 1 < size()` so that an empty map is skipped without underflow.
    std::vector<std::uint16_t> cidToGid(cff ? 0 : used.glyphs.size() + 1, 0); // TrueType
    std::string fontData;                                                     // a TrueType or OpenType file
    std::string cffData;                                                      // or a CID-keyed CFF table
    // Runs the subsetter once and puts the result in fontData or cffData. On failure both may stay
    // empty, which the code after it takes as the sign to fall back.
    const auto subset = [&](bool keepPlaces) {
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        if (!input)
            return;
        hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
        hb_set_add(glyphSet, 0);
        for (const std::uint32_t g : used.glyphs)
            hb_set_add(glyphSet, g);
        // Glyphs are chosen by index alone; no character may bring in others.
        hb_set_clear(hb_subset_input_unicode_set(input));
        hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const hb_tag_t tag :
             {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
              HB_TAG('v', 'h', 'e', 'a'), HB_TAG('v', 'm', 't', 'x'), HB_TAG('V', 'O', 'R', 'G'),
              HB_TAG('k', 'e', 'r', 'n'), HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'),
              HB_TAG('D', 'S', 'I', 'G'), HB_TAG('h', 'd', 'm', 'x'), HB_TAG('V', 'D', 'M', 'X'),
              HB_TAG('L', 'T', 'S', 'H'), HB_TAG('g', 'a', 's', 'p'), HB_TAG('c', 'm', 'a', 'p'),
              HB_TAG('n', 'a', 'm', 'e'), HB_TAG('p', 'o', 's', 't')})
            hb_set_add(drop, tag);
        // Without RETAIN_GIDS the glyphs are renumbered closely: 0, 57 and 90 may become 0, 1 and
        // 2. With it 57 stays 57, which codes that are glyph indices depend on.
        hb_subset_input_set_flags(input, unsigned(HB_SUBSET_FLAGS_NO_HINTING) |
                                             (keepPlaces ? unsigned(HB_SUBSET_FLAGS_RETAIN_GIDS) : 0u));
        hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(used.hbFace, input);
        hb_subset_input_destroy(input);
        if (!plan)
            return;
        // The mapping belongs to the plan, so the plan is destroyed after the last use of
        // newGlyph.
        const hb_map_t* oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
        const auto newGlyph = [&](std::uint32_t old) {
            const hb_codepoint_t mapped = hb_map_get(oldToNew, old);
            return mapped == HB_MAP_VALUE_INVALID ? 0u : mapped;
        };
        for (std::size_t i = 0; i + 1 < cidToGid.size(); ++i)
            cidToGid[i + 1] = std::uint16_t(newGlyph(used.glyphs[i]));
        if (hb_face_t* result = hb_subset_plan_execute_or_fail(plan)) {
            if (cidKeyed && !keepPlaces) {
                // The CIDs are laid out by the subset's numbering: if glyph 57 with CID 1200
                // became glyph 1, cids[1] is 1200. Glyphs that were not drawn themselves keep 0.
                std::vector<std::uint16_t> cids(hb_face_get_glyph_count(result), 0);
                for (const std::uint32_t g : used.glyphs)
                    if (const unsigned int n = newGlyph(g); n < cids.size())
                        cids[n] = used.cffCids[g];
                hb_blob_t* table = hb_face_reference_table(result, HB_TAG('C', 'F', 'F', ' '));
                unsigned int length = 0;
                const char* data = hb_blob_get_data(table, &length);
                std::string bytes(data ? data : "", data ? length : 0);
                // On failure cffData stays empty, and the call with keepPlaces set follows below.
                if (ReplaceCffCharset(bytes, cids))
                    cffData = std::move(bytes);
                hb_blob_destroy(table);
            } else {
                hb_blob_t* blob = hb_face_reference_blob(result);
                unsigned int length = 0;
                const char* data = hb_blob_get_data(blob, &length);
                fontData.assign(data ? data : "", data ? length : 0);
                hb_blob_destroy(blob);
            }
            hb_face_destroy(result);
        }
        hb_subset_plan_destroy(plan);
    };
    subset(cff && !cidKeyed);
    if (cidKeyed && cffData.empty())
        subset(true);
    if (fontData.empty() && cffData.empty()) {
        // The subsetter failed: the whole face, its glyphs as they are.
        hb_blob_t* blob = hb_face_reference_blob(used.hbFace);
        unsigned int length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        fontData.assign(data ? data : "", data ? length : 0);
        hb_blob_destroy(blob);
        // The plan may have filled the map with the subset's numbers before its execution failed.
        // The whole face has its own numbering, so each code is pointed at the original glyph
        // again.
        for (std::size_t i = 0; i + 1 < cidToGid.size(); ++i)
            cidToGid[i + 1] = std::uint16_t(used.glyphs[i]);
    }

    std::string baseName = SubsetTag(used.glyphs, ordinal);
    baseName.push_back('+');
    baseName.append(PostScriptName(used.hbFace, face.Family()));

    // The stream's subtype tells readers what it holds: a bare CFF table, an OpenType file around
    // one, or, without a subtype, TrueType. For TrueType, Length1 is the size before compression.
    const int fontFile = file_.Reserve();
    if (!cffData.empty()) {
        file_.WriteStream(fontFile, "/Filter/FlateDecode/Subtype/CIDFontType0C", Deflate(cffData));
    } else if (cff) {
        file_.WriteStream(fontFile, "/Filter/FlateDecode/Subtype/OpenType", Deflate(fontData));
    } else {
        std::string dict("/Filter/FlateDecode/Length1 ");
        AppendInteger(dict, std::int64_t(fontData.size()));
        file_.WriteStream(fontFile, dict, Deflate(fontData));
    }

    int map = 0;
    if (!cff) {
        map = file_.Reserve();
        std::string mapBytes;
        // Two bytes per code, high byte first: code 2 is at bytes 4 and 5, and glyph 300 is
        // written as 01 2C.
        mapBytes.reserve(cidToGid.size() * 2);
        for (const std::uint16_t gid : cidToGid) {
            mapBytes.push_back(char(gid >> 8));
            mapBytes.push_back(char(gid & 0xFF));
        }
        file_.WriteStream(map, "/Filter/FlateDecode", Deflate(mapBytes));
    }

    const std::vector<std::uint32_t> order = ByCode(used.codes);
    const int toUnicode = file_.Reserve();
    std::string cmap;
    AppendToUnicode(cmap, used.codes, order, used.texts);
    file_.WriteStream(toUnicode, "/Filter/FlateDecode", Deflate(cmap));

    const int descriptor = file_.Reserve();
    const std::array<int, 4> box = FontBox(used.hbFace);
    const text::FaceMetrics& m = face.Metrics();
    std::string d("<</Type/FontDescriptor/FontName/");
    d.append(baseName);
    d.append("/Flags 4/FontBBox[");
    for (int i = 0; i < 4; ++i) {
        if (i)
            d.push_back(' ');
        AppendInteger(d, Thousandths(box[std::size_t(i)], upem));
    }
    d.append("]/ItalicAngle 0/Ascent ");
    AppendInteger(d, Thousandths(m.cellAscent, upem));
    d.append("/Descent ");
    // PDF wants depths below the baseline as negative numbers, hence the sign.
    AppendInteger(d, -Thousandths(m.cellDescent, upem));
    d.append("/CapHeight ");
    AppendInteger(d, Thousandths(m.cellAscent, upem));
    // The key must agree with the stream written above: FontFile3 for either CFF form, FontFile2
    // for TrueType.
    d.append(cff ? "/StemV 80/FontFile3 " : "/StemV 80/FontFile2 ");
    AppendReference(d, fontFile);
    d.append(">>");
    file_.WriteObject(descriptor, d);

    const std::string widths = "/W" + MetricsArray(used.codes, order, [&](std::string& out, std::uint32_t i) {
                                   AppendInteger(out, used.widths[i]);
                               });

    // Fills in the Type0 object that Font() reserved and adds the CID font below it. Both
    // directions use the same codes, descriptor and ToUnicode map; they differ in the encoding and
    // the vertical metrics.
    auto writeFont = [&](int type0, bool vertical) {
        const int cidFont = file_.Reserve();
        std::string c(cff ? "<</Type/Font/Subtype/CIDFontType0/BaseFont/"
                          : "<</Type/Font/Subtype/CIDFontType2/BaseFont/");
        c.append(baseName);
        c.append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
        AppendReference(c, descriptor);
        if (map) {
            c.append("/CIDToGIDMap ");
            AppendReference(c, map);
        }
        c.append("/DW 1000");
        c.append(widths);
        if (vertical) {
            // Each code's advance down the line and its vertical origin; codes never drawn
            // upright get the usual origin at the top centre.
            c.append("/DW2[880 -1000]/W2");
            // Three numbers per code: the advance, then x and y of the vertical origin. A code 600
            // wide that was not drawn upright gets "-1000 300 880", from the defaults of
            // VerticalMetrics and half its width.
            c.append(MetricsArray(used.codes, order, [&](std::string& out, std::uint32_t i) {
                const VerticalMetrics& v = used.upright[i];
                AppendInteger(out, v.advance);
                out.push_back(' ');
                AppendInteger(out, v.known ? v.vx : used.widths[i] / 2);
                out.push_back(' ');
                AppendInteger(out, v.vy);
            }));
        }
        c.append(">>");
        file_.WriteObject(cidFont, c);
        std::string t("<</Type/Font/Subtype/Type0/BaseFont/");
        t.append(baseName);
        t.append(vertical ? "/Encoding/Identity-V/DescendantFonts["
                          : "/Encoding/Identity-H/DescendantFonts[");
        AppendReference(t, cidFont);
        t.append("]/ToUnicode ");
        AppendReference(t, toUnicode);
        t.append(">>");
        file_.WriteObject(type0, t);
    };
    if (used.horizontal)
        writeFont(used.horizontal, false);
    if (used.vertical)
        writeFont(used.vertical, true);
}

} // namespace platform::pdf
