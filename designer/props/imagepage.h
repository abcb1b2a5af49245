#pragma once
// The image object's page "固有設定" (dialog 144): its file (a name of the
// form's image folder or "[ID]" of its image list), the fit mode, the tag and
// whether it is shown only when printing. The logic without widgets first.

#include "designer/props/proppage.h"
#include "designer/props/textpagecommon.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class CBitmapPrntObj;
class CShowCtrl;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ImagePageLogic {
public:
    static constexpr int kModes = 5;
    // The five fit modes' captions and control ids, in group order.
    static const std::array<QString, kModes> &ModeCaptions();
    static constexpr std::array<int, kModes> kModeIds{1297, 1298, 1299, 1044, 1045};

    QString file;
    int sizeMode = -1;       // -1: unchanged (several images)
    QString tag;
    int printOnly = 0;       // the check box
    bool printOnlyTouched = false;
    int multi = 0;
    bool gif = false;        // a GIF file: the original-size modes are off

    void Seed(const CBitmapPrntObj &image);
    void SeedUnchanged();
    // A file chosen in the folder's file selection: a GIF file turns the
    // original-size modes off (2 and 4 become 0).
    void ChooseFile(const QString &name);
    // "イメージリスト参照" closed with OK: "[ID]", or no file without a choice.
    void ChooseListEntry(const QString &id);
    bool ModeEnabled(int mode) const { return !(gif && (mode == 2 || mode == 4)); }
    void ClickPrintOnly(bool on);
    // What the print-only request gets: several images only when clicked.
    int PrintOnlyToApply() const;
    // Leaving: one image's tag is checked by `validateTag`.
    PageFocus Leave(const std::function<bool(const QString &)> &validateTag) const;
    // The image requests 29, 28, 41, 51.
    void Apply(CShowCtrl &engine, int dataSet) const;
};

class CImagePropPage : public CPropPage {
public:
    explicit CImagePropPage(CEditPropSheet &sheet);

    ImagePageLogic &Logic() { return m_logic; }
    QLineEdit *FileEdit() const { return m_file; }
    QLineEdit *TagEdit() const { return m_tag; }
    QButtonGroup *Modes() const { return m_modes; }
    QCheckBox *PrintOnlyBox() const { return m_printOnly; }
    QPushButton *FileButton() const { return m_fileButton; }
    QPushButton *ListButton() const { return m_listButton; }

    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void ShowValues() override;
    bool ReadValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    // The image requests; the launcher sends the tag in its own place.
    void Apply() override;

    // The file selection ("ファイル選択") in mode 0 or 1: the chosen file or
    // id, nothing on Cancel. Tests answer in place of the dialog.
    using FileChooser = std::function<std::optional<QString>(QWidget *, CShowCtrl &, int mode)>;
    static void SetFileChooserForTests(FileChooser chooser);

private:
    void showModes();

    ImagePageLogic m_logic;
    QLineEdit *m_file = nullptr;
    QLineEdit *m_tag = nullptr;
    QButtonGroup *m_modes = nullptr;
    QCheckBox *m_printOnly = nullptr;
    QPushButton *m_fileButton = nullptr;
    QPushButton *m_listButton = nullptr;
};

CPropPage *MakeImagePage(CEditPropSheet &sheet);
