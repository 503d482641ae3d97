// SPDX-License-Identifier: MIT
#include "platform/pdf/FontEmbedder_p.h"

#include "platform/pdf/Deflate_p.h"
#include "platform/pdf/PdfSyntax_p.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace platform::pdf {

namespace {

int Thousandths(int fontUnits, int unitsPerEm)
{
    return int(std::lround(double(fontUnits) * 1000.0 / std::max(unitsPerEm, 1)));
}

// The face's PostScript name, reduced to the characters a PDF name keeps plainly.
std::string PostScriptName(hb_face_t* face, const std::string& family)
{
    char buffer[128] = {};
    unsigned int size = sizeof buffer;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
    std::string raw = buffer[0] ? std::string(buffer) : family;
    std::string name;
    for (const char c : raw)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_')
            name.push_back(c);
    if (name.empty())
        name = "Font";
    return name.substr(0, 60);
}

// The subset's tag: six capitals from the glyphs it holds and its place in the document.
std::string SubsetTag(const std::vector<std::uint32_t>& glyphs, int ordinal)
{
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(ordinal);
    for (const std::uint32_t g : glyphs)
        h = (h ^ g) * 1099511628211ull;
    std::string tag(6, 'A');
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
    if (data && length >= 44) {
        for (int i = 0; i < 4; ++i)
            box[std::size_t(i)] = std::int16_t((data[36 + 2 * i] << 8) | data[37 + 2 * i]);
    }
    hb_blob_destroy(head);
    return box;
}

// A code point as UTF-16BE hexadecimal; false for one a text cannot hold.
bool AppendUtf16(std::string& out, char32_t c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    if (c >= 0x10000) {
        AppendHex16(out, 0xD800 + ((c - 0x10000) >> 10));
        AppendHex16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        AppendHex16(out, c);
    }
    return true;
}

// A map entry holds at most 512 bytes of text.
constexpr std::size_t kMaxMappedUnits = 256;

void AppendToUnicode(std::string& out, const std::vector<std::u32string>& texts)
{
    out.append("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
               "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<std::pair<std::uint16_t, std::string>> entries;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string hex;
        for (const char32_t c : texts[i])
            if (hex.size() / 4 + 2 <= kMaxMappedUnits)
                AppendUtf16(hex, c);
        if (!hex.empty())
            entries.emplace_back(std::uint16_t(i + 1), std::move(hex));
    }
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
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, hb_face_t*> opened;
    const std::lock_guard lock(mutex);
    hb_face_t*& source = opened[{face.File(), face.Index()}];
    if (!source) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.File().c_str());
        source = hb_face_create(blob ? blob : hb_blob_get_empty(), unsigned(std::max(face.Index(), 0)));
        hb_blob_destroy(blob);
    }
    return source;
}

} // namespace

FontEmbedder::~FontEmbedder() = default;

FontEmbedder::UsedFace& FontEmbedder::Used(const text::FontFace& face)
{
    if (last_ && last_->face == &face)
        return *last_;
    auto& slot = faces_[&face];
    if (!slot) {
        slot = std::make_unique<UsedFace>();
        slot->face = &face;
        slot->hbFace = SubsetSource(face);
        // CID-keyed TrueType takes glyf outlines; other faces are drawn as outlines.
        hb_blob_t* glyf = hb_face_reference_table(slot->hbFace, HB_TAG('g', 'l', 'y', 'f'));
        slot->embeddable = hb_blob_get_length(glyf) > 0;
        hb_blob_destroy(glyf);
        slot->cidOf.assign(std::max(hb_face_get_glyph_count(slot->hbFace), 1u), 0);
        order_.push_back(slot.get());
    }
    last_ = slot.get();
    return *slot;
}

bool FontEmbedder::Embeddable(const text::FontFace& face)
{
    return Used(face).embeddable;
}

FontEmbedder::FontRef FontEmbedder::Font(const text::FontFace& face, bool vertical)
{
    UsedFace& used = Used(face);
    int& object = vertical ? used.vertical : used.horizontal;
    std::string& name = vertical ? used.verticalName : used.horizontalName;
    if (object == 0) {
        object = file_.Reserve();
        name = ResourceName("F", ++names_);
    }
    return {name, object};
}

std::uint16_t FontEmbedder::NewCid(UsedFace& used, std::uint32_t glyph, std::u32string_view text)
{
    const auto cid = std::uint16_t(used.glyphs.size() + 1);
    used.glyphs.push_back(glyph);
    used.texts.emplace_back(text);
    used.widths.push_back(Thousandths(used.face->Advance(glyph), used.face->Metrics().unitsPerEm));
    used.upright.emplace_back();
    return cid;
}

std::uint16_t FontEmbedder::Cid(UsedFace& used, std::uint32_t glyph, std::u32string_view text)
{
    // A glyph the face does not have shows as its missing glyph.
    if (glyph >= used.cidOf.size())
        glyph = 0;
    // Two-byte codes: once they are all taken a glyph keeps its first code (and one never
    // drawn before takes the first glyph's).
    const bool full = used.glyphs.size() >= 0xFFFF;
    std::uint16_t& first = used.cidOf[glyph];
    if (first == 0) {
        if (full)
            return 1;
        first = NewCid(used, glyph, text);
        return first;
    }
    if (used.texts[first - 1] == text || full)
        return first;
    auto [it, added] = used.otherCids.try_emplace({glyph, std::u32string(text)}, 0);
    if (added)
        it->second = NewCid(used, glyph, text);
    return it->second;
}

FontEmbedder::Code FontEmbedder::Glyph(const text::FontFace& face, std::uint32_t glyph,
                                       std::u32string_view text)
{
    UsedFace& used = Used(face);
    const std::uint16_t cid = Cid(used, glyph, text);
    return {cid, used.widths[cid - 1]};
}

FontEmbedder::Code FontEmbedder::UprightGlyph(const text::FontFace& face, std::uint32_t glyph,
                                              std::u32string_view text, const text::UprightMetrics& metrics)
{
    UsedFace& used = Used(face);
    const std::uint16_t cid = Cid(used, glyph, text);
    VerticalMetrics& v = used.upright[cid - 1];
    if (!v.known) {
        const int upem = face.Metrics().unitsPerEm;
        v.advance = -Thousandths(metrics.advance, upem);
        v.vx = -Thousandths(metrics.xOffset, upem);
        v.vy = -Thousandths(metrics.yOffset, upem);
        v.known = true;
    }
    return {cid, v.advance};
}

std::pair<int, int> FontEmbedder::VerticalOrigin(const text::FontFace& face, std::uint16_t cid)
{
    const VerticalMetrics& v = Used(face).upright[cid - 1];
    return {v.vx, v.vy};
}

void FontEmbedder::WriteAll()
{
    int ordinal = 0;
    for (UsedFace* used : order_)
        if (used->horizontal || used->vertical)
            Write(*used, ++ordinal);
}

void FontEmbedder::Write(UsedFace& used, int ordinal)
{
    const text::FontFace& face = *used.face;
    const int upem = face.Metrics().unitsPerEm;

    // The subset: glyph 0 and every glyph drawn, without hinting, layout tables (the
    // document places every glyph itself), character map or names (codes reach glyphs
    // through the document's own map).
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    hb_set_add(glyphSet, 0);
    for (const std::uint32_t g : used.glyphs)
        hb_set_add(glyphSet, g);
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
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(used.hbFace, input);
    hb_subset_input_destroy(input);
    std::vector<std::uint16_t> cidToGid(used.glyphs.size() + 1, 0);
    std::string fontData;
    if (plan) {
        const hb_map_t* oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
        for (std::size_t i = 0; i < used.glyphs.size(); ++i) {
            const hb_codepoint_t mapped = hb_map_get(oldToNew, used.glyphs[i]);
            cidToGid[i + 1] = mapped == HB_MAP_VALUE_INVALID ? 0 : std::uint16_t(mapped);
        }
        if (hb_face_t* subset = hb_subset_plan_execute_or_fail(plan)) {
            hb_blob_t* blob = hb_face_reference_blob(subset);
            unsigned int length = 0;
            const char* data = hb_blob_get_data(blob, &length);
            fontData.assign(data, length);
            hb_blob_destroy(blob);
            hb_face_destroy(subset);
        }
        hb_subset_plan_destroy(plan);
    }
    if (fontData.empty()) {
        // The subsetter failed: the whole face, its glyphs as they are.
        hb_blob_t* blob = hb_face_reference_blob(used.hbFace);
        unsigned int length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        fontData.assign(data, length);
        hb_blob_destroy(blob);
        for (std::size_t i = 0; i < used.glyphs.size(); ++i)
            cidToGid[i + 1] = std::uint16_t(used.glyphs[i]);
    }

    std::string baseName = SubsetTag(used.glyphs, ordinal);
    baseName.push_back('+');
    baseName.append(PostScriptName(used.hbFace, face.Family()));

    const int fontFile = file_.Reserve();
    std::string dict("/Filter/FlateDecode/Length1 ");
    AppendInteger(dict, std::int64_t(fontData.size()));
    file_.WriteStream(fontFile, dict, Deflate(fontData));

    const int map = file_.Reserve();
    std::string mapBytes;
    mapBytes.reserve(cidToGid.size() * 2);
    for (const std::uint16_t gid : cidToGid) {
        mapBytes.push_back(char(gid >> 8));
        mapBytes.push_back(char(gid & 0xFF));
    }
    file_.WriteStream(map, "/Filter/FlateDecode", Deflate(mapBytes));

    const int toUnicode = file_.Reserve();
    std::string cmap;
    AppendToUnicode(cmap, used.texts);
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
    AppendInteger(d, -Thousandths(m.cellDescent, upem));
    d.append("/CapHeight ");
    AppendInteger(d, Thousandths(m.cellAscent, upem));
    d.append("/StemV 80/FontFile2 ");
    AppendReference(d, fontFile);
    d.append(">>");
    file_.WriteObject(descriptor, d);

    std::string widths("/W[1[");
    for (std::size_t i = 0; i < used.widths.size(); ++i) {
        if (i)
            widths.push_back(' ');
        AppendInteger(widths, used.widths[i]);
    }
    widths.append("]]");

    auto writeFont = [&](int type0, bool vertical) {
        const int cidFont = file_.Reserve();
        std::string c("<</Type/Font/Subtype/CIDFontType2/BaseFont/");
        c.append(baseName);
        c.append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
        AppendReference(c, descriptor);
        c.append("/CIDToGIDMap ");
        AppendReference(c, map);
        c.append("/DW 1000");
        c.append(widths);
        if (vertical) {
            // Each code's advance down the line and its vertical origin; codes never drawn
            // upright get the usual origin at the top centre.
            c.append("/DW2[880 -1000]/W2[1[");
            for (std::size_t i = 0; i < used.upright.size(); ++i) {
                const VerticalMetrics& v = used.upright[i];
                if (i)
                    c.push_back(' ');
                AppendInteger(c, v.advance);
                c.push_back(' ');
                AppendInteger(c, v.known ? v.vx : used.widths[i] / 2);
                c.push_back(' ');
                AppendInteger(c, v.vy);
            }
            c.append("]]");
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
