/*
 * Answers layout code with sizes worked out from the LOGFONT alone and turns its drawing requests
 * into FakeCall entries in one list, in the order they come. Selecting a font changes the current
 * font, which later text entries copy; a font scope saves it on a stack and puts it back at the
 * end. Background and HTML settings are only kept in fields, while a text colour change also goes
 * into the list. Tests read the list through the filters near the end of the class.
 */
#pragma once
// A text device with fixed advances: a half-width character is half the font
// height wide, any other character the full height, so layout results can be
// worked out by hand and do not depend on installed fonts. Records every call.

#include "engine/device/textdevice.h"

#include <QList>
#include <QString>
#include <cstdlib>
#include <cstring>

// One record serves every kind of call, so the meaning of a field depends on what: for "line" x
// and x2 are the two ends, for "even" x, y and x2 hold format, vertical alignment and columns.
struct FakeCall {
    QString what;  // "text", "whole", "font", "restore", "color", "bkmode", "bkcolor", "line",
                   // "even"
    int x = 0, y = 0, x2 = 0;
    QString text;
    QList<int> advances;
    LOGFONT font;
    int value = 0;
    RECT rect;
    UINT flags = 0;
};

inline LOGFONT makeFont(int height, BYTE charset = 128, const QString &face = QStringLiteral("ＭＳ ゴシック"))
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfCharSet = charset;
    // Stops one short of LF_FACESIZE, so a long name never takes the last place, which is kept for
    // the terminating zero.
    for (int i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i].unicode();
    return lf;
}

inline QString faceOf(const LOGFONT &lf)
{
    int n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n])
        ++n;
    return QString::fromUtf16(lf.lfFaceName, n);
}

class FakeTextDevice : public TextDevice
{
public:
    // font is declared before callerFont, so it is already built when callerFont copies it.
    // callerFont then keeps the starting font whatever is selected later.
    explicit FakeTextDevice(int height = 20, BYTE charset = 128)
        : font(makeFont(height, charset)), callerFont(font)
    {
    }

    // The second range is the half-width katakana block.
    static bool halfWidth(char16_t c) { return c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F); }

    int outputMode() const override { return mode; }
    void drawWholeText(const QString &text, RECT &rect, UINT flags) override
    {
        FakeCall c;
        c.what = QStringLiteral("whole");
        c.text = text;
        c.rect = rect;
        c.flags = flags;
        calls.append(c);
    }
    void setHtmlTextFlags(UINT flags) override { htmlFlags = flags; }
    void setHtmlCharSpacing(int spacing) override { htmlSpacing = spacing; }
    LOGFONT currentFont() const override { return font; }
    void selectFont(const LOGFONT &lf) override
    {
        font = lf;
        FakeCall c;
        c.what = QStringLiteral("font");
        c.font = lf;
        calls.append(c);
    }
    void beginFontScope() override { scopes.append(font); }
    void endFontScope() override
    {
        // An end without a begin is counted for the test to check, since taking from an empty list
        // is not allowed.
        if (scopes.isEmpty()) {
            ++unbalancedScopes;
            return;
        }
        const LOGFONT saved = scopes.takeLast();
        // A restore is logged only if the font changed inside the scope. The comparison covers all
        // bytes of the LOGFONT, including the face name.
        if (std::memcmp(&saved, &font, sizeof font) != 0) {
            font = saved;
            FakeCall c;
            c.what = QStringLiteral("restore");
            c.font = saved;
            calls.append(c);
        }
    }
    void beginMeasuring() override { ++measuringDepth; }
    void endMeasuring() override { --measuringDepth; }
    int charWidth(const LOGFONT &lf, QStringView ch) override
    {
        ++measured;
        // lfHeight may be negative, so its size is taken. At height 20 a half-width character is
        // 10 wide and a full-width one 20, or 12 and 22 in bold. The view must hold at least one
        // character.
        const int h = std::abs(lf.lfHeight);
        // Bold glyphs are 2 wider, so a layout that measured them would show.
        const int bold = lf.lfWeight >= 700 ? 2 : 0;
        if (ch.size() == 2)
            return h + bold;  // a surrogate pair: one wide character
        return (halfWidth(ch[0].unicode()) ? h / 2 : h) + bold;
    }
    TextFontMetrics fontMetrics(const LOGFONT &lf) override
    {
        const int h = std::abs(lf.lfHeight);
        // Whole-number division: height 20 gives 16 and 2, height 15 gives 12 and 1.
        return {h * 8 / 10, h / 10};
    }
    void drawChars(int x, int y, const RECT &clip, QStringView text, const int *adv) override
    {
        FakeCall c;
        c.what = QStringLiteral("text");
        c.x = x;
        c.y = y;
        // The text and the advances are only lent for the call, so both are copied. adv must hold
        // one entry for each UTF-16 unit of the text.
        c.text = text.toString();
        for (qsizetype i = 0; i < text.size(); ++i)
            c.advances.append(adv[i]);
        c.font = font;
        c.rect = clip;
        calls.append(c);
    }
    COLORREF setTextColor(COLORREF color) override
    {
        COLORREF old = textColor;
        textColor = color;
        FakeCall c;
        c.what = QStringLiteral("color");
        c.value = int(color);
        calls.append(c);
        return old;
    }
    int setBkMode(int m) override
    {
        int old = bkMode;
        bkMode = m;
        return old;
    }
    COLORREF setBkColor(COLORREF color) override
    {
        COLORREF old = bkColor;
        bkColor = color;
        return old;
    }
    void drawDoubleLine(int x1, int x2, int y) override
    {
        FakeCall c;
        c.what = QStringLiteral("line");
        c.x = x1;
        c.x2 = x2;
        c.y = y;
        calls.append(c);
    }
    void drawTextEvenly(const QString &text, int height, int format, int valign, int columns,
                        const RECT &rect) override
    {
        FakeCall c;
        c.what = QStringLiteral("even");
        c.text = text;
        c.value = height;
        c.x = format;
        c.y = valign;
        c.x2 = columns;
        c.rect = rect;
        c.font = font;
        calls.append(c);
    }

    QList<FakeCall> callsOf(const QString &what) const
    {
        QList<FakeCall> out;
        for (const FakeCall &c : calls) {
            if (c.what == what)
                out.append(c);
        }
        return out;
    }
    QList<FakeCall> texts() const { return callsOf(QStringLiteral("text")); }
    QStringList textStrings() const
    {
        QStringList out;
        for (const FakeCall &c : texts())
            out.append(c.text);
        return out;
    }

    int mode = 1;
    LOGFONT font;
    LOGFONT callerFont;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 1;
    UINT htmlFlags = 0;
    int htmlSpacing = 0;
    // Back at 0 when each beginMeasuring has had its endMeasuring.
    int measuringDepth = 0;
    QList<LOGFONT> scopes;
    int unbalancedScopes = 0;
    int measured = 0;
    QList<FakeCall> calls;
};
