/*
 * Handles inline text tags in two passes that share a font stack. While text is laid out,
 * ParseRichTextTag recognises one tag at a time, appends an ATTRI run and updates the heights and
 * fonts of a TagLayoutState. While it is drawn, ApplyAttributeRun replays those runs on a
 * TagDrawState and sets colours on the device. Both passes derive fonts with the same helpers, so
 * measured and drawn text agree on script, size and face. RestoreTagColors undoes colours left
 * open, and StripRichTextTags works on its own, without any state.
 */
#include "engine/device/richtext.h"

#include "engine/base/textvalues.h"
#include "engine/base/formgrammar.h"
#include "platform/dc/gdiobjects.h"

namespace {

bool startsWithTag(QStringView text, qsizetype pos, QLatin1StringView tag)
{
    return text.mid(pos).startsWith(tag, Qt::CaseInsensitive);
}

// 0xrrggbb as written in a tag → COLORREF (red in the low byte).
COLORREF colorFromTag(unsigned rrggbb)
{
    return RGB(int((rrggbb >> 16) & 0xFF), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

// Index just after the next ">" at or after i, or the end of the text.
qsizetype pastClosingBracket(QStringView text, qsizetype i)
{
    // A tag that is never closed swallows the rest of the text.
    const qsizetype close = text.indexOf(u'>', i);
    return close < 0 ? text.size() : close + 1;
}

// The value tells apart tags of one kind: the style bit, or 0 for superscript and 1 for subscript.
struct ClosingTag {
    QLatin1StringView text;
    WORD kind;
    int value;
};

// The texts are compared as prefixes and include the closing bracket, so none can match the start
// of another and their order does not matter. A blank before the bracket makes the tag unknown.
const ClosingTag kClosingTags[] = {
    {QLatin1StringView("</Font Color>"), kRunTextColor, 0},
    {QLatin1StringView("</Font BackGround>"), kRunBackground, 0},
    {QLatin1StringView("</B>"), kRunStyle, 1},
    {QLatin1StringView("</I>"), kRunStyle, 2},
    {QLatin1StringView("</U>"), kRunStyle, 4},
    {QLatin1StringView("</S>"), kRunStyle, 8},
    {QLatin1StringView("</Sup>"), kRunScript, 0},
    {QLatin1StringView("</Sub>"), kRunScript, 1},
    {QLatin1StringView("</Font Size>"), kRunSize, 0},
    {QLatin1StringView("</Font Face>"), kRunFace, 0},
    {QLatin1StringView("</Font>"), kRunFontClose, 0},
};

struct SimpleTag {
    QLatin1StringView text;
    WORD kind;
    int value;
};

const SimpleTag kSimpleTags[] = {
    {QLatin1StringView("<B>"), kRunStyle, 1},   {QLatin1StringView("<I>"), kRunStyle, 2},
    {QLatin1StringView("<U>"), kRunStyle, 4},   {QLatin1StringView("<S>"), kRunStyle, 8},
    {QLatin1StringView("<Sup>"), kRunScript, 0}, {QLatin1StringView("<Sub>"), kRunScript, 1},
};

// Font of a superscript or subscript: three fifths of the height in force.
LOGFONT scriptFont(const LOGFONT &current)
{
    LOGFONT lf = current;
    // A height of 40 becomes 24, and the sign is kept. Nested scripts shrink again, from 24 to 14.
    lf.lfHeight = MulDivRounded(current.lfHeight, 3, 5);
    return lf;
}

// <Font Size=n>: n points in 0.1 mm, a positive (cell) height.
LOGFONT sizedFont(const LOGFONT &current, int points)
{
    LOGFONT lf = current;
    // For 12 points this is 120 * 254 / 720, rounded to 42. The width is reset to 0 so that the
    // font mapper picks one that suits the new height.
    lf.lfHeight = MulDivRounded(points * 10, 254, 720);
    lf.lfWidth = 0;
    return lf;
}

LOGFONT facedFont(const LOGFONT &current, const QString &face)
{
    LOGFONT lf = current;
    platform::setFaceName(lf, face);
    return lf;
}

// The tag font kind a closing size, face or "</Font>" tag pops; 0 for other runs.
int fontKindClosedBy(WORD runKind)
{
    switch (runKind) {
    case kRunSize:
        return kTagFontSize;
    case kRunFace:
        return kTagFontFace;
    case kRunFontClose:
        return kTagFontAnyClose;
    default:
        return 0;
    }
}

void applyClosingLayout(const ATTRI &run, TagLayoutState &state)
{
    switch (run.wKind) {
    case kRunBackground:
        state.backgroundOpen = false;
        break;
    case kRunScript:
        if (run.nValue == 0)
            state.extraHeight = 0;
        else
            state.subscriptDrop = 0;
        // Superscript and subscript share one font kind, so either closing tag takes the latest
        // script font off.
        state.fonts.pop(kTagFontScript);
        break;
    case kRunSize:
    case kRunFace:
    case kRunFontClose:
        state.fonts.pop(fontKindClosedBy(run.wKind));
        // Measured after the pop, so that the height difference belongs to the font that is in
        // force again.
        state.extraHeight = GetFontHeightDelta(state.fonts, state.base);
        break;
    default:  // styles and colours change no width
        break;
    }
}

void applyOpeningLayout(const ATTRI &run, TagLayoutState &state)
{
    switch (run.wKind) {
    case kRunBackground:
        state.backgroundOpen = true;
        break;
    case kRunScript:
        // The shift is a tenth of the line height held in the state: h = 40 gives 4.
        if (run.nValue == 0)
            state.extraHeight = state.h / 10;
        else
            state.subscriptDrop = state.h / 10;
        state.fonts.push(kTagFontScript, scriptFont(state.fonts.current()));
        break;
    case kRunSize: {
        const int before = state.fonts.current().lfHeight;
        const LOGFONT lf = sizedFont(state.fonts.current(), run.nValue);
        state.fonts.push(kTagFontSize, lf);
        state.h = lf.lfHeight;
        // Heights may be negative, so the difference is taken between magnitudes: from -40 or from
        // 40 to 42 it is 2 in both cases.
        state.extraHeight = before < 0 ? lf.lfHeight + before : lf.lfHeight - before;
        break;
    }
    case kRunFace:
        state.fonts.push(kTagFontFace, facedFont(state.fonts.current(), run.szFace));
        break;
    default:
        break;
    }
}

} // namespace

void TagFontStack::push(int kind, const LOGFONT &font)
{
    // An entry keeps the font that was in force before the push, so it must be stored before
    // m_current is replaced.
    m_entries.append(TagFontEntry{kind, m_current});
    m_current = font;
}

bool TagFontStack::pop(int kind)
{
    // The search runs from the latest entry down, so nested tags of one kind close from the inside
    // out.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const int k = m_entries[i].kind;
        // The any-close kind matches negative kinds above itself. Styles are pushed under their
        // positive bits 1, 2, 4 and 8, so a plain closing font tag passes over them.
        const bool match = kind == kTagFontAnyClose ? (k < 0 && k > kTagFontAnyClose) : k == kind;
        if (!match)
            continue;
        // The font returns to its state before the matching push. Tags opened after it lose their
        // effect as well, while their entries stay for their own closing tags.
        m_current = m_entries[i].saved;
        m_entries.removeAt(i);
        return true;
    }
    return false;
}

void TagFontStack::unwind(const LOGFONT &base)
{
    while (!m_entries.isEmpty()) {
        m_current = m_entries.last().saved;
        m_entries.removeLast();
    }
    // The base replaces whatever the oldest entry had saved, and also applies when the stack was
    // already empty.
    m_current = base;
}

int GetFontHeightDelta(const TagFontStack &fonts, const LOGFONT &base)
{
    // A current height of 42 over a base of 35 gives 7.
    return fonts.current().lfHeight - base.lfHeight;
}

// Returns the number of characters the tag takes up. A result of 0 means that no known tag starts
// at pos; runs and state are then unchanged, and the caller can treat the bracket as text. The run
// is marked with n, not with pos.
qsizetype ParseRichTextTag(QStringView text, qsizetype pos, int n, TagLayoutState &state,
                           QList<ATTRI> &runs)
{
    if (pos >= text.size() || text[pos] != u'<')
        return 0;
    ATTRI run;
    run.nPos = n;
    if (startsWithTag(text, pos, QLatin1StringView("</"))) {
        for (const ClosingTag &tag : kClosingTags) {
            if (!startsWithTag(text, pos, tag.text))
                continue;
            run.nClose = 1;
            run.wKind = tag.kind;
            // For the other kinds the value stays 0, as their closing tag carries no choice.
            run.nValue = tag.kind == kRunStyle || tag.kind == kRunScript ? tag.value : 0;
            runs.append(run);
            applyClosingLayout(run, state);
            return tag.text.size();
        }
        return 0;
    }

    // An absolute position in the text, turned into a length at the return.
    qsizetype end = -1;
    struct ValueTag {
        QLatin1StringView text;
        WORD kind;
    };
    static const ValueTag colorTags[] = {
        {QLatin1StringView("<Font Color"), kRunTextColor},
        {QLatin1StringView("<Font BackGround"), kRunBackground},
    };
    static const ValueTag laterTags[] = {
        {QLatin1StringView("<Font Size"), kRunSize},
        {QLatin1StringView("<Font Face"), kRunFace},
    };
    // Value forms: name, blanks, "=", blanks, then the value.
    auto valueStart = [&](const ValueTag &tag) -> qsizetype {
        // For "<Font Size = 12>" at position 0 the name ends at 10, the equals sign stands at 11
        // and the value starts at 13. Without an equals sign the result is -1.
        if (!startsWithTag(text, pos, tag.text))
            return -1;
        qsizetype i = skipBlanks(text, pos + tag.text.size());
        if (i >= text.size() || text[i] != u'=')
            return -1;
        return skipBlanks(text, i + 1);
    };
    auto readValue = [&](const ValueTag &tag, qsizetype v) {
        run.wKind = tag.kind;
        if (tag.kind == kRunTextColor || tag.kind == kRunBackground) {
            run.crColor = colorFromTag(formfile::parseColor(text.mid(v)));
            // The end is found by the bracket, not by how much of the value was read, so trailing
            // characters inside the tag are skipped.
            end = pastClosingBracket(text, v);
        } else if (tag.kind == kRunSize) {
            run.nValue = formfile::parseInt(text.mid(v));
            end = pastClosingBracket(text, v);
        } else {
            qsizetype i = v;
            QString face;
            for (; i < text.size() && text[i] != u'>'; ++i) {
                // Quotation marks are dropped wherever they stand, so quoted and bare face names
                // give the same result.
                if (text[i] != u'"')
                    face.append(text[i]);
            }
            // A blank before ">" belongs to the tag, not to the face name.
            while (face.endsWith(u' '))
                face.chop(1);
            // The length limit applies after quotes and trailing blanks are gone, so these do not
            // use up room.
            run.szFace = face.left(kMaxTagFaceLength);
            end = i < text.size() ? i + 1 : i;
        }
    };

    bool found = false;
    for (const ValueTag &tag : colorTags) {
        if (startsWithTag(text, pos, tag.text)) {
            const qsizetype v = valueStart(tag);
            // The name matched but no value follows, so no other form can apply and the bracket is
            // not a tag.
            if (v < 0)
                return 0;
            readValue(tag, v);
            found = true;
            break;
        }
    }
    if (!found) {
        for (const SimpleTag &tag : kSimpleTags) {
            if (startsWithTag(text, pos, tag.text)) {
                run.wKind = tag.kind;
                run.nValue = tag.value;
                end = pos + tag.text.size();
                found = true;
                break;
            }
        }
    }
    if (!found) {
        for (const ValueTag &tag : laterTags) {
            if (startsWithTag(text, pos, tag.text)) {
                const qsizetype v = valueStart(tag);
                if (v < 0)
                    return 0;
                readValue(tag, v);
                found = true;
                break;
            }
        }
    }
    if (!found)
        return 0;
    runs.append(run);
    // Layout changes wait until the tag has been read completely, so a rejected tag leaves the
    // state alone.
    applyOpeningLayout(run, state);
    return end - pos;
}

void ApplyAttributeRun(const ATTRI &run, TagDrawState &state, TextDevice &device)
{
    auto recomputeSizeOffset = [&state] {
        const int b = state.base.lfHeight;
        const int c = state.fonts.current().lfHeight;
        // Growth is positive for either sign of the base: base -40 with current -24 gives -16, and
        // so does base 40 with current 24.
        state.sizeOffset = b < 0 ? b - c : c - b;
    };
    if (run.nClose == 0) {
        // A copy of the current font is changed and pushed, so styles add up with those already
        // open.
        LOGFONT lf = state.fonts.current();
        switch (run.wKind) {
        case kRunStyle:
            if (run.nValue == 1)
                lf.lfWeight |= FW_BOLD;
            else if (run.nValue == 2)
                lf.lfItalic |= 1;
            else if (run.nValue == 4)
                lf.lfUnderline |= 1;
            else if (run.nValue == 8)
                lf.lfStrikeOut |= 1;
            // The style bit doubles as the stack kind, which lets a closing tag find the entry of
            // its own style.
            state.fonts.push(run.nValue, lf);
            break;
        case kRunScript: {
            const int h = lf.lfHeight;
            // The offset comes from the height before it is reduced: 40 gives 4 for superscript
            // and -20 for subscript.
            state.scriptOffset = run.nValue == 0 ? h / 10 : -(h / 2);
            state.fonts.push(kTagFontScript, scriptFont(lf));
            break;
        }
        case kRunSize:
            state.fonts.push(kTagFontSize, sizedFont(lf, run.nValue));
            recomputeSizeOffset();
            break;
        case kRunFace:
            state.fonts.push(kTagFontFace, facedFont(lf, run.szFace));
            recomputeSizeOffset();
            break;
        case kRunTextColor:
            // What the device returns is kept on a list and handed back to it by the closing tag,
            // so nested colours unwind in reverse order.
            state.textColors.append(device.setTextColor(run.crColor));
            break;
        case kRunBackground: {
            BackgroundState saved;
            // Mode and colour are saved as a pair, since the closing tag has to restore both.
            saved.mode = device.setBkMode(2);  // OPAQUE
            saved.color = device.setBkColor(run.crColor);
            state.backgrounds.append(saved);
            break;
        }
        default:
            break;
        }
        return;
    }
    switch (run.wKind) {
    case kRunStyle:
        state.fonts.pop(run.nValue);
        break;
    case kRunScript:
        state.fonts.pop(kTagFontScript);
        state.scriptOffset = 0;
        recomputeSizeOffset();
        break;
    case kRunSize:
    case kRunFace:
    case kRunFontClose:
        state.fonts.pop(fontKindClosedBy(run.wKind));
        recomputeSizeOffset();
        break;
    case kRunTextColor:
        // A closing tag without an opening one finds an empty list and leaves the device alone.
        if (!state.textColors.isEmpty())
            device.setTextColor(state.textColors.takeLast());
        break;
    case kRunBackground:
        if (!state.backgrounds.isEmpty()) {
            const BackgroundState saved = state.backgrounds.takeLast();
            device.setBkMode(saved.mode);
            device.setBkColor(saved.color);
        }
        break;
    default:
        break;
    }
}

void RestoreTagColors(TagDrawState &state, TextDevice &device)
{
    if (!state.textColors.isEmpty()) {
        // The first saved colour is the one from before the earliest tag still open, so a single
        // call undoes all nested ones. Fonts are not touched here.
        device.setTextColor(state.textColors.first());
        state.textColors.clear();
    }
    if (!state.backgrounds.isEmpty()) {
        const BackgroundState saved = state.backgrounds.first();
        device.setBkMode(saved.mode);
        device.setBkColor(saved.color);
        state.backgrounds.clear();
    }
}

void StripRichTextTags(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Whatever stands between the brackets is removed, known tag or not: "a<B>b</B><c" becomes
        // "ab".
        if (text[i] == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            // A bracket that is never closed ends the copy, and the text after it is dropped.
            if (close < 0)
                break;
            // The index stops on the closing bracket, and the loop's own step moves past it.
            i = close;
            continue;
        }
        out.append(text[i]);
    }
    text = out;
}
