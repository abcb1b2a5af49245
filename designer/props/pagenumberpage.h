#pragma once
// The page-number page ("固有項目"): style, free format with its sample for
// page 1 of 3, on which pages the number is printed, where it stands, its
// colour and font. A format is expanded only by FormatPageNumberText and is
// checked before it is shown or kept.

#include "designer/props/proppage.h"
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

#include <vector>

class CFont;
class CShowCtrl;

enum : int { kPageCodePageNumber = 8 };

class PagePageLogic {
public:
    enum Style : int { kPage = 0, kKanji, kDashed, kOfTotal, kOfTotalPerBreak, kSplit };

    // -1 everywhere means unchanged (several objects).
    int style = -1;
    QString format;
    QString sample;
    int showRadio = -1;    // 0 "２ページ目以降印刷", 1 "全ページ印刷"
    int storedShow = 1;    // 1 from the second page on, 10-19 every page (11 chosen here)
    int position = -1;     // 0 at its rectangle, 1 at the table's right end
    COLORREF colour = 0;
    CFont *font = nullptr;
    bool formHasTable = false;
    bool several = false;  // several objects: every value starts unchanged
    int layoutMode = 0;    // 1 sticker, 4 cross-tab

    // Enabling that activation decides from the form.
    bool fromSecondPageEnabled() const { return formHasTable; }
    bool tableRightEnabled() const { return formHasTable; }
    bool perBreakStyleEnabled() const { return layoutMode != 1 && layoutMode != 4; }
    bool splitStyleEnabled() const { return layoutMode == 4; }
    bool formatEditEnabled() const { return style >= kOfTotal; }

    // Sets the radios from the stored values and the form; false when the
    // stored format is refused.
    bool Activate(QString *message);
    // Refreshes the sample; false (and the message) when the format is refused,
    // the old sample then stays.
    bool RefreshSample(QString *message);
    // A style radio: the styles with a free format propose one.
    bool ChooseStyle(int value, QString *message);
    // "ﾃﾞﾌｫﾙﾄ".
    bool UseDefaultFormat(QString *message);
    // false keeps the page; otherwise the radio becomes the stored value.
    bool Leave(QString *message);
};

// ---------------------------------------------------------------- widget

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "固有項目" (dialog 148).
class CPagePropPage : public CPropPage {
public:
    explicit CPagePropPage(CEditPropSheet &sheet);

    PagePageLogic &Logic() { return m_logic; }
    QLineEdit *FormatEdit() const { return m_format; }
    QLabel *SampleLabel() const { return m_sample; }
    QButtonGroup *StyleGroup() const { return m_style; }
    QComboBox *FaceCombo() const { return m_face; }
    QComboBox *SizeCombo() const { return m_size; }
    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void ShowValues() override;
    bool ReadValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    // The page-number requests (34, 35, 33, 20, colour 5) and the font (11).
    void Apply() override;

private:
    void seedForm();
    void refreshSample();
    void fillFonts();
    // A face chosen: "その他" registers a font through the font dialog.
    void chooseFace(int index);
    void chooseFont();

    PagePageLogic m_logic;
    QButtonGroup *m_style = nullptr;
    QLineEdit *m_format = nullptr;
    QPushButton *m_default = nullptr;
    QLabel *m_sample = nullptr;
    QButtonGroup *m_show = nullptr;
    QButtonGroup *m_position = nullptr;
    QLabel *m_colourSwatch = nullptr;
    QComboBox *m_face = nullptr;
    QComboBox *m_size = nullptr;
};

CPropPage *MakePagePropPage(CEditPropSheet &sheet);
