#pragma once
// The logic of the paper dialog ("用紙設定"), without widgets: the paper list,
// the sizes shown as the sheet lies in tenths of a millimetre or hundredths
// of an inch, the orientation and unit radios, the fill and fold-over radios
// with their spins, the template path as shown and as stored, and what OK
// checks and hands back.

#include "engine/edit/papersettings.h"

#include <QString>
#include <QStringList>

class FormDocument;

namespace printdialogs {

// 0.1 mm to 0.01 inch and back, rounded half up on the remainder.
int TenthsToHundredthInch(int tenths);
int HundredthInchToTenths(int hundredths);

class PaperDialogLogic {
public:
    static constexpr int kDialogId = 200;
    static constexpr int kMaxSize = 32767;
    static QString Title() { return QStringLiteral("用紙設定"); }
    static QString UserPaper() { return QStringLiteral("ユーザー"); }
    static QString OrientationMessage();
    static QString ShrinkWarning();

    enum Unit { Tenths = 0, HundredthInch = 1 };
    enum Field { None, Width, Height, FoldCount, TemplatePath };

    // The form's values; `foldOffered` 0 none, 1 a table, 2 ladder form.
    void SetValues(const PaperValues &values, int foldOffered, const QString &formFolder);

    // "ユーザー" and the 13 names of the paper table.
    static QStringList PaperNames();

    // ---- what the dialog shows
    QString paperName() const { return m_name; }
    int orientation() const { return m_orientation; }
    int shownWidth() const { return m_width; }
    int shownHeight() const { return m_height; }
    int unit() const { return m_unit; }
    bool sizesEditable() const { return m_name == UserPaper(); }
    bool landscapeEnabled() const { return m_landscapeEnabled; }
    int fill() const { return m_fill; }                 // 0 none, 1 frame, 2 printer area
    bool colourEnabled() const { return m_fill != 0; }
    COLORREF colour() const { return m_colour; }
    int firstPage() const { return m_firstPage; }
    int shrink() const { return m_shrink; }
    int foldOffered() const { return m_foldOffered; }
    int foldState() const { return m_foldState; }       // -1 not offered, 0 off, 1 on
    int foldCount() const { return m_foldCount; }
    bool foldCountEnabled() const { return m_foldState == 1; }
    QString templateText() const { return m_templateText; }
    int showInEditor() const { return m_showInEditor; }
    int templateDisplay() const { return m_templateDisplay; }
    int offsetXShown() const { return m_offsetX; }
    int offsetYShown() const { return m_offsetYShown; }

    // ---- what the user does
    void ChoosePaper(const QString &name);
    // A message to show as an error (the exchange stays), or empty.
    QString ChooseOrientation(int orientation);
    void ChooseUnit(int unit);
    void SetShownSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void ChooseFill(int fill);
    void SetColour(COLORREF colour) { m_colour = colour; }
    void ChooseFoldOver(int on);
    void SetFoldCount(int count) { m_foldCount = count; }
    void SpinFirstPage(int delta);
    void SpinFoldCount(int delta);
    void SetFirstPage(int page) { m_firstPage = page; }
    void SetShrink(int on) { m_shrink = on; }
    void SetTemplateText(const QString &text) { m_templateText = text; }
    void SetShowInEditor(int on) { m_showInEditor = on; }
    void SetTemplateDisplay(int display) { m_templateDisplay = display; }
    void SetOffsets(int x, int yShown)
    {
        m_offsetX = x;
        m_offsetYShown = yShown;
    }

    // The browse dialog's start folder: the folder of the template text, or
    // the form's folder.
    QString BrowseFolder() const;
    // A chosen file as the edit shows it: relative inside the form's folder.
    QString ShownTemplatePath(const QString &chosen) const;
    // The full path of the template text (empty stays empty).
    QString FullTemplatePath() const;

    // OK's checks: empty when the values may be taken, else the message and
    // the field that gets the focus. The fold-over check runs on `doc`.
    struct Refusal {
        QString message;
        Field field = None;
    };
    Refusal Check(const FormDocument &doc) const;

    // What OK writes (after Check passed): sizes in 0.1 mm and portrait
    // terms, the table size for a table name.
    PaperValues Result() const;

    // The rest of OK: the shrink warning, and the template picture (loaded
    // when shown in the editor, the preview or the print and not loaded from
    // that path yet; freed for an empty path). A template outside the form's folders is refused (the dialog
    // stays); one that cannot be read is warned of and not shown.
    struct Outcome {
        PaperValues values;
        Refusal refusal;
        QStringList warnings;
        TemplatePicture action = TemplatePicture::Keep;
        imageload::DecodedImage picture;
    };
    Outcome Finish(const FormDocument &doc) const;

private:
    void setSizes(int width, int height);

    QString m_name = QStringLiteral("A4");
    int m_orientation = 0;
    bool m_landscapeEnabled = true;
    int m_width = 2100;
    int m_height = 2970;
    int m_unit = Tenths;
    int m_fill = 0;
    COLORREF m_colour = kColorNotSet;
    int m_firstPage = 1;
    int m_shrink = 0;
    int m_foldOffered = 0;
    int m_foldState = -1;
    int m_foldAtOpen = -1;
    int m_foldCount = 0;
    QString m_templateText;
    int m_showInEditor = 0;
    int m_templateDisplay = 0;
    int m_offsetX = 0;
    int m_offsetYShown = 0;
    QString m_formFolder;
};

} // namespace printdialogs
