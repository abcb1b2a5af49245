#pragma once
// The macro panel ("マクロ選択"): a tool window beside a macro edit box whose
// buttons insert pieces of macro text and whose tag browser inserts
// references to the form's items. What the panel offers depends only on the
// macro context value (context kind x 10 + sub-value) and the form's layout.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CShowCtrl;
class QListWidget;
class QPushButton;

// The items of a form that the tag browser lists.
struct MacroPanelForm {
    int layoutMode = 0;            // 1 sticker, 2 ladder
    QStringList textTags;          // text fields, object-list order
    QStringList dataTags;          // data objects of the data store
    struct Grid {
        QString tag;
        int columns = 0;
    };
    std::vector<Grid> grids;
    bool hasTable = false;
    int tableColumns = 0;
    int tableSummaryColumns = 0;
};

MacroPanelForm MacroPanelFormOf(const CShowCtrl &engine);

class MacroPanelLogic {
public:
    // Buttons with a text of their own; the others ask a question first
    // (明細番号, ﾌｫﾝﾄｽﾀｲﾙ, 線種), insert a block (#define) or a tag.
    struct Button {
        int id;
        QString caption;
        QString text;
        QString tip;
    };
    enum Special : int {
        kDefine = 1155, kDetailNumber = 1137, kFontStyle = 1193, kLineStyle = 1197,
        kMax = 1214, kMin = 1215, kInsertTag = 1116, kLadderBreak = 1146, kBreakStatus = 1460,
    };

    static const std::vector<Button> &Buttons();
    static const Button *FindButton(int id);

    void SetTarget(const MacroPanelForm &form, int context);
    int context() const { return m_context; }
    int kind() const { return m_context / 10; }
    int subValue() const { return m_context % 10; }

    bool Enabled(int id) const;
    // The text a button inserts; empty for the buttons that ask first.
    QString TextOf(int id) const;
    // The insertions of "#define", in order.
    static QStringList DefineTexts();
    // 明細番号: the dialog's mode from the engine's context code, and the text of a choice.
    static int DetailNumberMode(int contextCode);
    static QString DetailNumberText(int choice);
    // 線種: offered styles and the text of one (-1 inserts nothing).
    bool OffersDoubleLine() const { return kind() == 2; }
    static QString LineStyleText(int style);
    static QString FontStyleText(bool bold, bool italic, bool underline, bool strikeOut);

    // The tag browser.
    QStringList Categories() const;
    // Fills the tag list for a category name; the category code becomes
    // 0 Text, 1 Data, 2 Grid, 3 Table.
    QStringList TagsOf(const QString &category);
    int category() const { return m_category; }
    QString TagText(const QString &tag) const;

private:
    MacroPanelForm m_form;
    int m_context = 0;
    int m_category = -1;
};

// "明細番号" choices (dialog 468).
class CMacroMeiNo : public QDialog {
public:
    CMacroMeiNo(int mode, QWidget *parent);
    int choice() const { return m_choice; }

private:
    int m_choice = 0;
};

// Line style or font style (dialog 217).
class CMacroSub : public QDialog {
public:
    enum Mode : int { kLineStyle = 0, kFontStyle = 1 };
    CMacroSub(Mode mode, bool doubleLine, QWidget *parent);
    int lineStyle = -1;
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

// "マクロ選択" (dialog 364): modeless beside its owner page. Every insertion
// goes to the clipboard and then to the owner, which pastes it at the caret.
class CMacroSelectDlg : public QDialog {
public:
    using Insert = std::function<void(const QString &text)>;
    CMacroSelectDlg(QWidget *owner, Insert insert);

    void SetTarget(CShowCtrl *engine, int context);
    void RefreshPanel();
    MacroPanelLogic &Logic() { return m_logic; }
    QPushButton *ButtonOf(int id) const;
    QListWidget *CategoryList() const { return m_categories; }
    QListWidget *TagList() const { return m_tags; }
    void Press(int id);

private:
    void insert(const QString &text);
    void insertTag();

    MacroPanelLogic m_logic;
    CShowCtrl *m_engine = nullptr;
    Insert m_insert;
    std::vector<std::pair<int, QPushButton *>> m_buttons;
    QListWidget *m_categories = nullptr;
    QListWidget *m_tags = nullptr;
};
