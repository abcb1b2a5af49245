#pragma once
// The barcode object's page "固有設定" (dialog 380): the symbology and its
// options. The logic without widgets first: the values, the layout each
// symbology gets, the defaults, the leave checks and what OK sends.

#include "designer/props/proppage.h"
#include "designer/props/textpagecommon.h"
#include "engine/run/sheetrequests.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class CBarCodePrntObj;
class CFont;
class CShowCtrl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// Which controls a symbology enables and shows.
struct BarcodeLayout {
    bool qrCombos = false;       // version, mask and level
    bool versionGrows = false;   // 1102
    bool base64Shown = false;
    bool textLine = false;       // the three text-line radios
    bool orientation = false;
    bool rightRotation = false;  // "右90度回転"
    bool font = false;           // face and size combos
    bool length = false;         // edit and spin enabled
    bool lengthShown = true;
    bool printerShown = false;   // printer font name, size, label
    bool pdfShown = false;
    bool matrixShown = false;
    friend bool operator==(const BarcodeLayout &, const BarcodeLayout &) = default;
};

class BarcodePageLogic {
public:
    static constexpr int kMaxLength = 127;
    static constexpr int kMinLength = 2;
    static QString RatioMessage() { return QStringLiteral("線の太さ比率は、（2.0～3.0）の範囲を指定して下さい"); }
    static QString LengthMessage()
    {
        return QStringLiteral("コードデータが長最大値を超えました。127に設定します。");
    }

    // ---- values (several objects: -1 unchanged, mask -2, texts empty)
    QString typeName;
    int typeIndex = 0;
    QString tag;
    QString length;          // the expected-length edit
    int codeText = -1;       // 0 none, 1 below, 2 above
    int orientation = -1;    // 0 normal, 1 right 90, 2 left 90
    CFont *font = nullptr;
    QString printerFont;
    QString printerSize;     // point size x 10
    QString fixedData;
    bool fixedDataEdited = false;
    int fit = 0, trim = 0, versionGrows = 0;
    bool fitClicked = false, trimClicked = false, growsClicked = false;
    QString ratio;
    int qrVersion = 0;       // 0 automatic
    int qrLevel = 0;         // L M Q H
    int qrMask = -1;         // -1 automatic; -2 unchanged
    int base64 = 0;
    int pdfRows = -1, pdfColumns = -1, pdfLevel = -1;
    int matrixSize = -1;
    int multi = 0;

    void Seed(const CBarCodePrntObj &barcode);
    void SeedUnchanged();

    // ---- lists
    static QStringList TypeNames();
    QStringList VersionEntries() const;  // "自動", then "%d型" for 14 or 40 versions
    static QStringList MaskEntries();
    static QStringList LevelEntries();
    static QStringList PdfRowEntries();
    static QStringList PdfColumnEntries();
    static QStringList PdfLevelEntries();
    static QStringList MatrixEntries();
    static int MatrixIndexOf(int code);  // -1 for no known code
    static int MatrixCodeOf(int index);  // -1 for no entry

    // ---- rules
    static BarcodeLayout LayoutOf(const QString &typeName);
    BarcodeLayout Layout() const { return LayoutOf(typeName); }
    static QString DefaultLength(const QString &typeName);
    bool UsesRatio() const;
    bool RatioEnabled() const { return UsesRatio() && fit == 1; }
    // The font combos follow the text line: "コード表示なし" disables them.
    bool FontEnabled() const { return Layout().font && codeText != 0; }

    // A new symbology by its index in TypeNames(): the length default, the
    // ratio rule and the layout's resets (QR version, mask and level; the
    // DataMatrix size; the customer barcode's orientation).
    void ChooseType(int index);
    void ClickFit(bool on);
    void ClickTrim(bool on);
    void ClickGrows(bool on);
    void EditFixedData(const QString &text);
    // The spin: one step while the length stays within 2 .. 127.
    void StepLength(int delta);
    // Leaving: the tag (one object), the ratio and the length; `message`
    // shows a text. The length is cut to 127 with a message.
    PageFocus Leave(const std::function<bool(const QString &)> &validateTag,
                    const std::function<void(const QString &)> &message);
    // What OK sends (data set-up from the sheet).
    BarcodeValues ValuesToApply(int dataSet) const;

private:
    void applyRatioRule();
    void applyLayoutResets();

    // The object's PDF417 values as stored and as the page showed them: a
    // barcode of another symbology keeps its stored values when the page's
    // were not changed.
    std::array<int, 3> m_storedPdf{-1, -1, -1};
    std::array<int, 3> m_shownPdf{-1, -1, -1};
};

class CBarCodePropPage : public CPropPage {
public:
    explicit CBarCodePropPage(CEditPropSheet &sheet);

    BarcodePageLogic &Logic() { return m_logic; }
    QComboBox *TypeCombo() const { return m_type; }
    QComboBox *VersionCombo() const { return m_version; }
    QComboBox *MaskCombo() const { return m_mask; }
    QComboBox *LevelCombo() const { return m_level; }
    QComboBox *MatrixCombo() const { return m_matrix; }
    QComboBox *FaceCombo() const { return m_face; }
    QComboBox *SizeCombo() const { return m_size; }
    QComboBox *PdfCombo(int which) const { return m_pdf[which]; }
    QLineEdit *LengthEdit() const { return m_length; }
    QLineEdit *RatioEdit() const { return m_ratio; }
    QLineEdit *TagEdit() const { return m_tag; }
    QCheckBox *FitBox() const { return m_fit; }
    QButtonGroup *TextLine() const { return m_textLine; }

    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void ShowValues() override;
    bool ReadValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    // The barcode requests and the font requests (11, 70, 71); the launcher
    // orders them with the other pages'.
    void Apply() override;
    void ApplyBarcode();
    void ApplyFont();

private:
    void showLayout();
    void fillVersions();
    void fillFonts();
    // A face chosen: "その他" registers a font through the font dialog.
    void chooseFace(int index);

    BarcodePageLogic m_logic;
    QComboBox *m_type = nullptr;
    QLineEdit *m_tag = nullptr;
    QLineEdit *m_length = nullptr;
    QSpinBox *m_spin = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QButtonGroup *m_textLine = nullptr;
    QButtonGroup *m_orientation = nullptr;
    QComboBox *m_face = nullptr;
    QComboBox *m_size = nullptr;
    QLineEdit *m_printerFont = nullptr;
    QLineEdit *m_printerSize = nullptr;
    QLabel *m_printerLabel = nullptr;
    QLabel *m_printerNameLabel = nullptr;
    QLabel *m_printerSizeLabel = nullptr;
    QLineEdit *m_fixed = nullptr;
    QCheckBox *m_fit = nullptr;
    QLineEdit *m_ratio = nullptr;
    QCheckBox *m_trim = nullptr;
    QCheckBox *m_grows = nullptr;
    QComboBox *m_version = nullptr;
    QComboBox *m_level = nullptr;
    QComboBox *m_mask = nullptr;
    QCheckBox *m_base64 = nullptr;
    QGroupBox *m_pdfGroup = nullptr;
    QComboBox *m_pdf[3] = {};
    QGroupBox *m_matrixGroup = nullptr;
    QComboBox *m_matrix = nullptr;
    bool m_showing = false;
};

CPropPage *MakeBarcodePage(CEditPropSheet &sheet);
