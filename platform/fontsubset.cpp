#include "platform/fontsubset.h"

#include "platform/sharedlibrary.h"

#include <hb-subset.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// HarfBuzz's subsetter, opened on the first cut: only a PDF that embeds its
// fonts needs it. Its core functions come through it from libharfbuzz.
struct Subsetter {
    decltype(&::hb_blob_create) blob_create = nullptr;
    decltype(&::hb_blob_destroy) blob_destroy = nullptr;
    decltype(&::hb_blob_get_data) blob_get_data = nullptr;
    decltype(&::hb_face_create) face_create = nullptr;
    decltype(&::hb_face_destroy) face_destroy = nullptr;
    decltype(&::hb_face_get_glyph_count) face_get_glyph_count = nullptr;
    decltype(&::hb_face_get_table_tags) face_get_table_tags = nullptr;
    decltype(&::hb_face_reference_blob) face_reference_blob = nullptr;
    decltype(&::hb_font_create) font_create = nullptr;
    decltype(&::hb_font_destroy) font_destroy = nullptr;
    decltype(&::hb_font_get_nominal_glyph) font_get_nominal_glyph = nullptr;
    decltype(&::hb_set_add) set_add = nullptr;
    decltype(&::hb_subset_input_create_or_fail) input_create_or_fail = nullptr;
    decltype(&::hb_subset_input_destroy) input_destroy = nullptr;
    decltype(&::hb_subset_input_glyph_set) input_glyph_set = nullptr;
    decltype(&::hb_subset_input_unicode_set) input_unicode_set = nullptr;
    decltype(&::hb_subset_input_set) input_set = nullptr;
    decltype(&::hb_subset_input_set_flags) input_set_flags = nullptr;
    decltype(&::hb_subset_or_fail) subset_or_fail = nullptr;
    QString error;  // why there is no subsetter; empty when loaded
};

const Subsetter &subsetter()
{
    static const Subsetter api = [] {
        Subsetter s;
        s.error = OpenSharedLibrary("libharfbuzz-subset.so.0",
                                    {{"hb_blob_create", s.blob_create},
                                     {"hb_blob_destroy", s.blob_destroy},
                                     {"hb_blob_get_data", s.blob_get_data},
                                     {"hb_face_create", s.face_create},
                                     {"hb_face_destroy", s.face_destroy},
                                     {"hb_face_get_glyph_count", s.face_get_glyph_count},
                                     {"hb_face_get_table_tags", s.face_get_table_tags},
                                     {"hb_face_reference_blob", s.face_reference_blob},
                                     {"hb_font_create", s.font_create},
                                     {"hb_font_destroy", s.font_destroy},
                                     {"hb_font_get_nominal_glyph", s.font_get_nominal_glyph},
                                     {"hb_set_add", s.set_add},
                                     {"hb_subset_input_create_or_fail", s.input_create_or_fail},
                                     {"hb_subset_input_destroy", s.input_destroy},
                                     {"hb_subset_input_glyph_set", s.input_glyph_set},
                                     {"hb_subset_input_unicode_set", s.input_unicode_set},
                                     {"hb_subset_input_set", s.input_set},
                                     {"hb_subset_input_set_flags", s.input_set_flags},
                                     {"hb_subset_or_fail", s.subset_or_fail}});
        return s;
    }();
    return api;
}

hb_tag_t tagOf(const QByteArray &name)
{
    char t[4] = {' ', ' ', ' ', ' '};
    std::copy_n(name.constData(), std::min<qsizetype>(name.size(), 4), t);
    return HB_TAG(t[0], t[1], t[2], t[3]);
}

// Whether every glyph of `glyphs` is 0 or what one of `codes` maps to in
// the face's character map.
bool nominalGlyphsCover(const Subsetter &hb, hb_face_t *face, unsigned glyphCount,
                        const std::vector<unsigned> &glyphs, const std::vector<char32_t> &codes)
{
    hb_font_t *font = hb.font_create(face);
    std::vector<bool> mapped(glyphCount, false);
    for (const char32_t c : codes) {
        hb_codepoint_t g = 0;
        if (hb.font_get_nominal_glyph(font, c, &g) && g < glyphCount)
            mapped[g] = true;
    }
    hb.font_destroy(font);
    return std::all_of(glyphs.begin(), glyphs.end(),
                       [&](unsigned g) { return g == 0 || g >= glyphCount || mapped[g]; });
}

} // namespace

QByteArray SubsetTrueTypeFace(QByteArrayView bytes, int faceIndex,
                              const std::vector<unsigned> &glyphs,
                              const std::vector<char32_t> &codes,
                              const std::vector<QByteArray> &keptTables, QString *error)
{
    const Subsetter &hb = subsetter();
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!hb.error.isEmpty())
        return fail(hb.error);
    if (bytes.size() < 12 || bytes.size() > qsizetype(std::numeric_limits<int>::max()))
        return fail(QStringLiteral("not a font file"));
    // A collection holds the faces its header counts, any other file one
    // (HarfBuzz would give that one for any number).
    const auto *head = reinterpret_cast<const unsigned char *>(bytes.data());
    const bool collection = std::equal(head, head + 4, "ttcf");
    const qint64 faces = collection ? qint64(head[8]) << 24 | head[9] << 16 | head[10] << 8
                                          | head[11]
                                    : 1;
    if (faceIndex < 0 || faceIndex >= faces)
        return fail(QStringLiteral("the file holds no face %1").arg(faceIndex));
    // The bytes are the caller's for the whole call: read where they lie.
    hb_blob_t *blob = hb.blob_create(bytes.data(), unsigned(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb.face_create(blob, unsigned(faceIndex));
    hb.blob_destroy(blob);
    const unsigned glyphCount = hb.face_get_glyph_count(face);
    hb_subset_input_t *input = glyphCount > 0 ? hb.input_create_or_fail() : nullptr;
    if (!input) {
        hb.face_destroy(face);
        return fail(glyphCount == 0 ? QStringLiteral("face %1 has no glyphs").arg(faceIndex)
                                    : QStringLiteral("no memory for the font's subset"));
    }
    hb.input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    // Glyphs given by number make the subsetter read the face's whole
    // character map (a CJK face's tens of thousands of entries, most of the
    // cut's time and memory). Where every glyph asked for is a drawn
    // character's own (or the empty glyph 0, always kept), the characters
    // alone give the same outlines; a glyph no character maps to (a vertical
    // form) is asked for by number.
    if (!nominalGlyphsCover(hb, face, glyphCount, glyphs, codes)) {
        hb_set_t *glyphSet = hb.input_glyph_set(input);
        for (const unsigned g : glyphs)
            if (g < glyphCount)
                hb.set_add(glyphSet, g);
    }
    hb_set_t *unicodes = hb.input_unicode_set(input);
    for (const char32_t c : codes)
        hb.set_add(unicodes, c);
    // Every table of the face but the kept ones is dropped.
    hb_set_t *dropped = hb.input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    std::vector<hb_tag_t> kept;
    for (const QByteArray &name : keptTables)
        kept.push_back(tagOf(name));
    hb_tag_t tags[64];
    for (unsigned start = 0;;) {
        unsigned count = 64;
        hb.face_get_table_tags(face, start, &count, tags);
        for (unsigned i = 0; i < count; ++i)
            if (std::find(kept.begin(), kept.end(), tags[i]) == kept.end())
                hb.set_add(dropped, tags[i]);
        if (count < 64)
            break;
        start += count;
    }
    hb_face_t *cut = hb.subset_or_fail(face, input);
    hb.input_destroy(input);
    hb.face_destroy(face);
    if (!cut)
        return fail(QStringLiteral("the face could not be cut to its glyphs"));
    hb_blob_t *written = hb.face_reference_blob(cut);
    unsigned length = 0;
    const char *data = hb.blob_get_data(written, &length);
    QByteArray result(data, qsizetype(length));
    hb.blob_destroy(written);
    hb.face_destroy(cut);
    if (result.isEmpty())
        return fail(QStringLiteral("the face could not be cut to its glyphs"));
    return result;
}

} // namespace platform
