#pragma once
// Rich-text tags of text objects: <B>, <I>, <U>, <S>, <Sup>, <Sub>,
// <Font Size=n>, <Font Face=name>, <Font Color=rrggbb>, <Font BackGround=rrggbb>
// and their closing forms, matched case-insensitively. The layout offers every
// position to ParseRichTextTag; a tag takes no room, changes the measuring font
// at once when it changes widths, and is recorded as a run (ATTRI) on the line
// being filled. Drawing applies the runs between the pieces of each line.

#include "engine/device/textdevice.h"
#include "platform/wintypes.h"

#include <QList>
#include <QString>
#include <QStringView>

// Run kinds.
constexpr WORD kRunStyle = 1, kRunScript = 2, kRunSize = 3, kRunFace = 4, kRunFontClose = 5,
               kRunTextColor = 6, kRunBackground = 7;

// Kinds on the tag font stack: the style bits 1, 2, 4, 8 and these.
constexpr int kTagFontSize = -1, kTagFontFace = -2, kTagFontScript = -3;
// PopTagFont's kind for "the newest size, face or script entry".
constexpr int kTagFontAnyClose = -9;

// The longest face name a run holds (UTF-16 units, without terminator).
constexpr int kMaxTagFaceLength = 31;

// One recorded run.
struct ATTRI {
    int nClose = 0;      // 0 opening tag, 1 closing tag
    int nPos = 0;        // characters of the line before the tag: the run applies from here
    WORD wKind = 0;      // kRunStyle ... kRunBackground
    int nValue = 0;      // style bit; 0 superscript, 1 subscript; size in points
    COLORREF crColor = 0;
    QString szFace;      // face of a kRunFace opening tag, quotes removed
    friend bool operator==(const ATTRI &, const ATTRI &) = default;
};

// The fonts tags put in force, as descriptions: each entry keeps its kind and
// the font in force before it. Closing tags pop by kind, not by position.
struct TagFontEntry {
    int kind = 0;
    LOGFONT saved;
};

class TagFontStack
{
public:
    explicit TagFontStack(const LOGFONT &base) : m_current(base) {}
    const LOGFONT &current() const { return m_current; }
    void setCurrent(const LOGFONT &font) { m_current = font; }
    const QList<TagFontEntry> &entries() const { return m_entries; }

    // PushTagFont: remembers (kind, the font in force) and puts `font` in force.
    void push(int kind, const LOGFONT &font);
    // PopTagFont: the newest entry of `kind` (kTagFontAnyClose: of any kind
    // between -9 and 0) puts its saved font back in force and goes. False when
    // there is none.
    bool pop(int kind);
    // Pops every entry, newest first, and puts `base` in force.
    void unwind(const LOGFONT &base);

private:
    LOGFONT m_current;
    QList<TagFontEntry> m_entries;
};

// The layout side of the tags.
struct TagLayoutState {
    explicit TagLayoutState(const LOGFONT &baseFont) : base(baseFont), fonts(baseFont)
    {
        h = baseFont.lfHeight;
    }
    LOGFONT base;
    TagFontStack fonts;
    int h = 0;                // working font height: the base height, then each <Font Size>
    int extraHeight = 0;      // in force now
    int subscriptDrop = 0;    // in force now
    bool backgroundOpen = false;
};

// When a tag starts at text[pos], consumes it: appends its run (at nPos = n)
// to `runs`, applies its layout effect and returns the number of code units
// the tag takes. Returns 0 when no tag starts there.
qsizetype ParseRichTextTag(QStringView text, qsizetype pos, int n, TagLayoutState &state,
                           QList<ATTRI> &runs);

// lfHeight of the font in force minus that of the base font.
int GetFontHeightDelta(const TagFontStack &fonts, const LOGFONT &base);

// The drawing side of the tags: what runs put in force on the device.
struct BackgroundState {
    int mode = 0;
    COLORREF color = 0;
};

struct TagDrawState {
    explicit TagDrawState(const LOGFONT &baseFont) : base(baseFont), fonts(baseFont) {}
    LOGFONT base;
    TagFontStack fonts;
    QList<COLORREF> textColors;          // colours replaced by open colour tags
    QList<BackgroundState> backgrounds;  // states replaced by open background tags
    int scriptOffset = 0;                // superscript (+) or subscript (-) offset
    int sizeOffset = 0;
};

// ApplyAttributeRun: applies one run on the device (colours and background at
// once; fonts through state.fonts, which the caller selects before drawing).
void ApplyAttributeRun(const ATTRI &run, TagDrawState &state, TextDevice &device);

// Puts back the text colour and background that open colour and background
// tags replaced, so that no tag colour stays on the device after the call.
void RestoreTagColors(TagDrawState &state, TextDevice &device);

// Removes every span from "<" to the next ">" inclusive; an unclosed "<"
// removes the rest; a ">" outside a span stays.
void StripRichTextTags(QString &text);
