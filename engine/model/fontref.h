#pragma once
// A font as the records of a form hold it: a share of the font that the form's
// font table made. A record keeps its font alive, so no reset of the table
// (another form read, a control form's fonts kept or dropped, the designer's
// font list) can leave a record pointing at a deleted font. It reads like the
// plain font pointer the drawers take.

#include <cstddef>
#include <memory>

class CFont;

class FontRef {
public:
    FontRef() = default;
    FontRef(std::nullptr_t) {}
    explicit FontRef(std::shared_ptr<CFont> font) : m_font(std::move(font)) {}
    // A font that its maker keeps alive for as long as the record is used (a
    // test's or a benchmark's own font); the record does not share it.
    static FontRef Unowned(CFont *font)
    {
        return FontRef(std::shared_ptr<CFont>(std::shared_ptr<CFont>(), font));
    }

    CFont *get() const { return m_font.get(); }
    operator CFont *() const { return m_font.get(); }
    CFont *operator->() const { return m_font.get(); }

    friend bool operator==(const FontRef &a, const FontRef &b) { return a.get() == b.get(); }
    friend bool operator==(const FontRef &a, const CFont *b) { return a.get() == b; }
    friend bool operator==(const FontRef &a, std::nullptr_t) { return !a.m_font; }

private:
    std::shared_ptr<CFont> m_font;
};
