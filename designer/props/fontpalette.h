#pragma once
// The form's font palette as the designer edits it: registering a font the
// user picks in the font dialog (one size, or a set of sixteen), changing a
// font in place, copying one at another size, deleting an unused one, and
// the palette dialog "フォントパレット設定" with its companion
// "フォントコピー". The rules live in FontPaletteLogic (no widgets); the
// dialogs bind its results to their controls. Every change goes through the
// engine's palette operations and their undo records.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class CShowCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace designer {

// What the font dialog gave: a face and a size in points.
struct PickedFont {
    QString face;
    int points = 0;
};
// The designer's font dialog; tests put a scripted one in its place
// (an empty function restores the system's dialog).
using FontPicker = std::function<std::optional<PickedFont>(QWidget *parent)>;
void SetFontPicker(FontPicker picker);
std::optional<PickedFont> PickFont(QWidget *parent);

// The palette's rules. Messages go to `inform` (an OK box in the designer).
class FontPaletteLogic {
public:
    using Inform = std::function<void(const QString &text)>;
    FontPaletteLogic(CShowCtrl &engine, Inform inform);

    static QString NoFaceOrSizeMessage();
    static QString SomeRegisteredMessage();
    static QString NoSizeMessage();
    static QString DeleteQuestion();
    // The sixteen sizes of a set, and the sizes the copy dialog offers.
    static const std::vector<int> &SetSizes();
    static const std::vector<int> &CopySizes();

    // One font of the pick: its number, the matching font's number when it
    // is registered and duplicates are allowed, -1 when refused or cancelled.
    int Register(const std::optional<PickedFont> &pick, bool refuseDuplicates);
    // The sixteen sizes of the picked face (those already there skipped,
    // told once); the number of the font of the picked size, or -1.
    int RegisterSet(const std::optional<PickedFont> &pick);
    // Font `index` takes the picked face and size: 1 changed, 0 no face or
    // size, -1 cancelled, refused or a duplicate.
    int Change(const std::optional<PickedFont> &pick, int index);
    // A copy of font `index` at the typed size: its number, -1 refused.
    int Copy(int index, const QString &sizeText);
    // 0 deleted; else the refusal's use code (told).
    int Delete(int index);

    // What the list of the dialog shows: "01" ..., face, points. An empty
    // palette shows "01" with the default font.
    struct Row {
        QString number, face, size;
    };
    std::vector<Row> Rows() const;

private:
    int heightOf(int points) const;
    bool registered(const QString &face, int height, bool withLeading) const;
    bool full(int adding);

    CShowCtrl &m_engine;
    Inform m_inform;
};

// The palette operations with the font dialog and message boxes of `parent`.
int RegisterFontByDialog(CShowCtrl &engine, QWidget *parent, bool refuseDuplicates);
int RegisterFontByNameSize(CShowCtrl &engine, QWidget *parent);
int ChangeFontByDialog(CShowCtrl &engine, QWidget *parent, int index);

// "フォントコピー": the face (read only) and the size typed or chosen.
class CFontCopyDlg : public QDialog {
public:
    CFontCopyDlg(const QString &face, QWidget *parent);
    QString SizeText() const;
    void accept() override;

private:
    QLineEdit *m_face = nullptr;
    QComboBox *m_size = nullptr;
};

// "フォントパレット設定": the palette's list and its buttons. Every change
// while it is open is one undo step of the caller's dialog session.
class CFontDlg : public QDialog {
public:
    CFontDlg(CShowCtrl &engine, QWidget *parent);
    bool PaletteChanged() const { return m_paletteChanged; }
    bool TableFontsChanged() const { return m_tableFontsChanged; }
    QTreeWidget *List() const { return m_list; }
    // The question before a delete; tests answer it.
    std::function<bool(const QString &text)> confirmDelete;
    // The copy dialog's size; tests answer it (nullopt: cancelled).
    std::function<std::optional<QString>(const QString &face)> askCopySize;

    void OnAdd();
    void OnAddSet();
    void OnDelete();
    void OnChange();
    void OnCopy();

private:
    void fill(int select);
    int selectedRow() const;
    void inform(const QString &text);

    CShowCtrl &m_engine;
    FontPaletteLogic m_logic;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_copy = nullptr;
    bool m_paletteChanged = false;
    bool m_tableFontsChanged = false;
};

} // namespace designer
