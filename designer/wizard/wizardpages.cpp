/*
 * Builds the wizard's pages as widgets laid over the logic objects that the sheet's flow holds.
 * Data goes round in a loop: Read moves what the user typed into the logic, a handler lets the
 * logic react, and Show writes the logic's state back into the controls, including what is enabled
 * or visible. Because Show overwrites the edits, handlers that must keep typed text call Read
 * first. File choosers and the jump to another page are reached through the sheet. MakeWizardPage
 * creates the widget for a page value.
 */
#include "designer/wizard/wizardpages.h"

#include "designer/wizard/grouppages.h"
#include "designer/wizard/typeseldlg.h"
#include "designer/wizard/wizardsheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

// Control 1062 gets the object name "c1062". FocusControl searches by the same name, so the format
// must stay the same for naming and lookup.
QString Id(int id)
{
    return QStringLiteral("c%1").arg(id);
}

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W>
W *Named(W *widget, int id)
{
    widget->setObjectName(Id(id));
    return widget;
}

QLabel *Text(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A radio group whose buttons carry the values 0, 1, 2, ... in the order given.
QButtonGroup *Radios(QWidget *parent, QLayout *layout,
                     std::initializer_list<std::pair<int, const char16_t *>> radios)
{
    // The group and its radios belong to the parent widget, so nothing here has to be deleted by
    // hand. Values come from the position in the list, which means that reordering the captions
    // changes the numbers the logic receives.
    auto *group = new QButtonGroup(parent);
    int value = 0;
    for (const auto &[id, caption] : radios) {
        auto *radio = Named(new QRadioButton(QString::fromUtf16(caption), parent), id);
        group->addButton(radio, value++);
        layout->addWidget(radio);
    }
    return group;
}

// A value without a button, such as -1, leaves the group as it was. Checking a button from code
// does not emit idClicked, so Show can call this without starting the click handlers again.
void Check(QButtonGroup *group, int value)
{
    if (QAbstractButton *b = group->button(value))
        b->setChecked(true);
}

} // namespace

// The page works on the sheet it is given instead of keeping its own data, so the sheet has to
// outlive the page.
WizardPageWidget::WizardPageWidget(CWzdFileNewSheet &sheet, const QString &caption)
    : m_sheet(sheet), m_caption(caption)
{
}

// Returns a reference to the flow shared by the pages: what one page stores here, such as the data
// file path, is what another page reads.
WizardFlow &WizardPageWidget::flow()
{
    return m_sheet.flow();
}

void WizardPageWidget::FocusControl(int id)
{
    // The search covers this page's children alone, which is why the same id may occur on
    // different pages; 1084 is a radio on Step0 and a button on Step4.
    if (auto *w = findChild<QWidget *>(Id(id)))
        w->setFocus();
}

// Stores the number only when the whole trimmed text is an integer; " 12 " gives 12, while an
// empty text fails and leaves the value alone. On failure the user is told and the edit gets the
// focus. Callers chain the reads with &&, so one message appears for the first bad edit, and the
// edits read before it are already stored.
bool WizardPageWidget::ReadInt(QLineEdit *edit, int &value)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        QMessageBox::information(this, QStringLiteral("KQEditor"),
                                 QStringLiteral("整数を入力してください。"));
        edit->setFocus();
        return false;
    }
    value = v;
    return true;
}

// --- Step0 -------------------------------------------------------------------

class Step0Page : public WizardPageWidget
{
public:
    explicit Step0Page(CWzdFileNewSheet &sheet) : WizardPageWidget(sheet, QString())
    {
        auto *layout = new QVBoxLayout(this);
        auto *nameRow = new QHBoxLayout;
        nameRow->addWidget(new QLabel(QStringLiteral("作成ファイル名"), this));
        m_name = Named(new QLineEdit(this), 1062);
        nameRow->addWidget(m_name, 1);
        layout->addLayout(nameRow);
        auto *kinds = new QHBoxLayout;
        m_kind = Radios(this, kinds, {{1274, u"フォームファイル"}, {1276, u"特殊ファイル"}});
        layout->addLayout(kinds);

        auto *modes = new QGroupBox(this);
        auto *modeLayout = new QGridLayout(modes);
        m_mode = new QButtonGroup(this);
        // The middle number is the creation mode passed to the logic, so these rows can be
        // reordered without changing what a radio means.
        const std::tuple<int, int, const char16_t *, const char16_t *> modeRows[] = {
            {1083, kModeBlank, u"白紙", u"新たにフォームファイルを作成します。"},
            {1082, kModeLayout, u"レイアウト選択", u"選択したレイアウトをベースにフォームを作成します。"},
            {1084, kModeTemplate, u"既存フォームの\nコピー",
             u"「Template」フォルダーに保存されているフォームファイルから新規に作成するレイアウトを選択します。"},
        };
        int row = 0;
        for (const auto &[id, value, caption, note] : modeRows) {
            auto *radio = Named(new QRadioButton(QString::fromUtf16(caption), modes), id);
            m_mode->addButton(radio, value);
            modeLayout->addWidget(radio, row, 0);
            modeLayout->addWidget(Text(QString::fromUtf16(note), modes), row++, 1);
        }
        layout->addWidget(modes);

        auto *specials = new QGroupBox(this);
        auto *specialLayout = new QGridLayout(specials);
        m_special = new QButtonGroup(this);
        const std::tuple<int, const char16_t *, const char16_t *> specialRows[] = {
            {1277, u"スイッチフォーム", u"（既存のﾌｫｰﾑﾌｧｲﾙをﾃﾞｰﾀで切り替えるﾀｲﾌﾟ）"},
            {1278, u"マルチページフォーム", u"（１行のデータで複数の単票を同時に印刷）"},
            {1279, u"エクセルテンプレート",
             u"（既存のエクセルテンプレートにCSVデータを設定してエクセルファイルを作成）"},
        };
        row = 0;
        for (const auto &[id, caption, note] : specialRows) {
            auto *radio = Named(new QRadioButton(QString::fromUtf16(caption), specials), id);
            // Here the row number doubles as the special kind, so the order of the table above is
            // part of the meaning. It must be used before the increment in the last call of the
            // loop.
            m_special->addButton(radio, row);
            specialLayout->addWidget(radio, row, 0);
            specialLayout->addWidget(Text(QString::fromUtf16(note), specials), row++, 1);
        }
        layout->addWidget(specials);
        layout->addStretch(1);
        connect(m_kind, &QButtonGroup::idClicked, this, [this](int kind) {
            // Read runs while the logic still holds the old file kind, so the typed name and the
            // checked radio are stored under that kind. Without it Show would replace the name
            // with the older text.
            Read();
            flow().step0.SetFileKind(kind);
            Show();
        });
    }

    bool Read() override
    {
        Step0Logic &l = flow().step0;
        l.nameText = m_name->text();
        // The creation mode is taken over for file kind 0 only, and checkedId is -1 when no radio
        // is checked, so a missing choice does not overwrite the stored one. The file kind itself
        // is not read here, because the click handler has already set it.
        if (l.fileKind == 0 && m_mode->checkedId() >= 0)
            l.creationMode = m_mode->checkedId();
        if (m_special->checkedId() >= 0)
            l.specialKind = m_special->checkedId();
        return true;
    }

    void Show() override
    {
        const Step0Logic &l = flow().step0;
        m_name->setText(l.nameText);
        Check(m_kind, l.fileKind);
        Check(m_mode, l.creationMode);
        Check(m_special, l.specialKind);
        // Which of the two radio groups can be used is decided by the logic; the page just applies
        // the answer to each button. A disabled group keeps its checked radio.
        for (QAbstractButton *b : m_mode->buttons())
            b->setEnabled(l.creationRadiosEnabled());
        for (QAbstractButton *b : m_special->buttons())
            b->setEnabled(l.specialRadiosEnabled());
        // Show also runs after a click on the file kind, so the focus returns to the name then
        // too.
        m_name->setFocus();
    }

private:
    QLineEdit *m_name;
    QButtonGroup *m_kind;
    QButtonGroup *m_mode;
    QButtonGroup *m_special;
};

// --- Step1 -------------------------------------------------------------------

class Step1Page : public WizardPageWidget
{
public:
    explicit Step1Page(CWzdFileNewSheet &sheet)
        : WizardPageWidget(sheet, QStringLiteral("CSVデータ設定"))
    {
        auto *layout = new QVBoxLayout(this);
        // Both banners are created and placed in the layout; Show makes visible the one that fits
        // the logic's look, or neither.
        m_banner = Text(QStringLiteral("デザイン作成時に表示する仮データとして使用します。"), this);
        m_excelBanner = Text(QStringLiteral("エクセルテンプレートに設定するCSVデータを選択します。"), this);
        layout->addWidget(m_banner);
        layout->addWidget(m_excelBanner);
        layout->addWidget(Text(QStringLiteral("設定を行なわない場合にはデフォルトデータを表示します。"), this));
        auto *radios = new QHBoxLayout;
        m_prepared = Radios(this, radios, {{1396, u"用意してない"}, {1397, u"用意してある"}});
        layout->addLayout(radios);
        m_choose = Named(new QPushButton(QStringLiteral("CSVﾌｧｲﾙ指定"), this), 1200);
        m_chooseNote = Named(Text(QStringLiteral("すでに作ってあるCSVファイルを選択してください"), this), 1242);
        auto *chooseRow = new QHBoxLayout;
        chooseRow->addWidget(m_choose);
        chooseRow->addWidget(m_chooseNote, 1);
        layout->addLayout(chooseRow);
        auto *pathRow = new QHBoxLayout;
        m_path = Named(new QLineEdit(this), 1272);
        m_path->setReadOnly(true);
        m_path->setEnabled(false);
        m_open = Named(new QPushButton(QStringLiteral("開く"), this), 1136);
        pathRow->addWidget(m_path, 1);
        pathRow->addWidget(m_open);
        layout->addLayout(pathRow);
        // The title line controls share a widget of their own so that Show can hide the caption,
        // the edit and the trailing text with one call.
        m_titleRow = new QWidget(this);
        auto *titleLayout = new QHBoxLayout(m_titleRow);
        titleLayout->setContentsMargins(0, 0, 0, 0);
        titleLayout->addWidget(new QLabel(QStringLiteral("スキップ行数"), m_titleRow));
        m_title = Named(new QLineEdit(m_titleRow), 1024);
        // The page watches the edit's focus events through eventFilter, which is how leaving the
        // edit starts the check.
        m_title->installEventFilter(this);
        titleLayout->addWidget(m_title);
        titleLayout->addWidget(
            new QLabel(QStringLiteral("行　(指定したCSVファイルのスキップ行数を表示)"), m_titleRow));
        layout->addWidget(m_titleRow);
        layout->addStretch(1);

        // The group's values 0 and 1 match "not prepared" and "prepared", so the clicked value can
        // be stored as it is. Show then applies the new enabled states.
        connect(m_prepared, &QButtonGroup::idClicked, this, [this](int on) {
            flow().step1.dataPrepared = on;
            flow().step1.EnableCsvControls(on == 1);
            Show();
        });
        // The chooser is an optional callback on the sheet. When it is not set, the button does
        // nothing and the page stays as it is.
        connect(m_choose, &QPushButton::clicked, this, [this] {
            if (!m_sheet.chooseCsv)
                return;
            flow().step1.ChooseFile(m_sheet.chooseCsv(this, flow().dataFilePath));
            Show();
        });
        connect(m_open, &QPushButton::clicked, this, [this] {
            // The logic decides which file may be opened; an empty path means that there is none.
            const QString path = flow().step1.FileToOpen();
            if (!path.isEmpty() && m_sheet.openFile)
                m_sheet.openFile(path);
        });
    }

    bool Read() override
    {
        // The typed title line is checked as when the edit loses the focus.
        return CheckTitle();
    }

    void Show() override
    {
        const Step1Logic &l = flow().step1;
        Check(m_prepared, l.dataPrepared);
        m_path->setText(l.dataFilePath);
        m_title->setText(l.titleLineText);
        m_choose->setEnabled(l.csvControlsEnabled);
        m_chooseNote->setEnabled(l.csvControlsEnabled);
        m_open->setEnabled(l.openButtonEnabled);
        m_banner->setVisible(l.look == Step1Logic::Look::Blank);
        m_excelBanner->setVisible(l.look == Step1Logic::Look::ExcelTemplate);
        m_titleRow->setVisible(l.titleLineShown == 1);
        // Text that Show puts into the edit counts as checked, so CheckTitle reacts only once the
        // user has changed it.
        m_checked = l.titleLineText;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_title) {
            // The logic must have the current text before it is told about the focus, since it
            // works on titleLineText and does not see the edit.
            if (event->type() == QEvent::FocusIn) {
                flow().step1.titleLineText = m_title->text();
                flow().step1.TitleLineFocusIn();
            } else if (event->type() == QEvent::FocusOut && !m_checking) {
                CheckTitle();
            }
        }
        // The event is passed on after the page's own handling, so the edit still takes and loses
        // the focus in the usual way.
        return WizardPageWidget::eventFilter(watched, event);
    }

private:
    // Runs from two places, the loss of focus and Read, so that text typed just before leaving the
    // page is checked as well. Unchanged text returns true at once, which keeps the two calls from
    // checking the same text twice.
    bool CheckTitle()
    {
        if (m_title->text() == m_checked || m_checking)
            return true;
        // Anything that moves the focus during the check would come back here through the event
        // filter. The flag stops that nested call until the check is done.
        m_checking = true;
        Step1Logic &l = flow().step1;
        l.titleLineText = m_title->text();
        const bool ok = l.CheckTitleLine();
        // The check may have altered the logic's text, so the edit is brought back in line with
        // it, and that text is remembered as the checked one.
        m_title->setText(l.titleLineText);
        m_checked = l.titleLineText;
        if (!ok)
            m_title->setFocus();
        m_checking = false;
        return ok;
    }

    QButtonGroup *m_prepared;
    QPushButton *m_choose;
    QLabel *m_chooseNote;
    QLineEdit *m_path;
    QPushButton *m_open;
    QWidget *m_titleRow;
    QLineEdit *m_title;
    QLabel *m_banner;
    QLabel *m_excelBanner;
    QString m_checked;
    bool m_checking = false;
};

// --- Step2 -------------------------------------------------------------------

class Step2Page : public WizardPageWidget
{
public:
    explicit Step2Page(CWzdFileNewSheet &sheet)
        : WizardPageWidget(sheet, QStringLiteral("レイアウト選択"))
    {
        auto *box = new QGroupBox(QStringLiteral("帳票タイプ"), this);
        auto *grid = new QGridLayout(box);
        grid->addWidget(Text(QStringLiteral("作成する帳票のレイアウトを選んでください"), box), 0, 0, 1, 3);
        m_group = new QButtonGroup(this);
        int index = 0;
        for (const ReadyLayout &l : ReadyLayouts()) {
            auto *cell = new QVBoxLayout;
            auto *radio = Named(new QRadioButton(QString::fromUtf16(l.caption), box), l.radio);
            // The radio's value is its position in ReadyLayouts, and this is also what layoutIndex
            // holds.
            m_group->addButton(radio, index);
            cell->addWidget(radio);
            cell->addWidget(Text(QString::fromUtf16(l.text), box));
            // Three layouts go in a row, below the instruction in row 0. Index 4 lands in row 2,
            // column 1.
            grid->addLayout(cell, 1 + index / 3, index % 3);
            ++index;
        }
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addStretch(1);
    }
    bool Read() override
    {
        // With no radio checked this stores -1, which Check later treats as nothing to select.
        flow().step2.layoutIndex = m_group->checkedId();
        return true;
    }
    void Show() override { Check(m_group, flow().step2.layoutIndex); }

private:
    QButtonGroup *m_group;
};

// --- Step4 -------------------------------------------------------------------

class Step4Page : public WizardPageWidget
{
public:
    explicit Step4Page(CWzdFileNewSheet &sheet)
        : WizardPageWidget(sheet, QStringLiteral("既存ファイルの選択"))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Text(QStringLiteral("「Template」フォルダーに保存されているフォームファイルから"
                                              "新規に作成するレイアウトを選択します。"),
                               this));
        auto *box = new QGroupBox(QStringLiteral("ファイル選択"), this);
        auto *row = new QHBoxLayout(box);
        m_name = Named(new QLineEdit(box), 1053);
        m_name->setReadOnly(true);
        m_choose = Named(new QPushButton(QStringLiteral("ﾌｧｲﾙ選択"), box), 1084);
        row->addWidget(m_name, 1);
        row->addWidget(m_choose);
        layout->addWidget(box);
        layout->addStretch(1);
        connect(m_choose, &QPushButton::clicked, this, [this] {
            // The chooser fills index and name through references and returns whether a choice was
            // made. When it returns false the logic keeps its earlier choice, and Show merely
            // repeats it.
            int index = -1;
            QString name;
            if (m_sheet.chooseTemplateForm && m_sheet.chooseTemplateForm(this, index, name))
                flow().step4.Choose(index, name);
            Show();
        });
    }
    void Show() override
    {
        m_name->setText(flow().step4.chosenName);
        // The sample list comes with the designer's settings; without it
        // there is nothing to choose from.
        m_choose->setEnabled(bool(m_sheet.chooseTemplateForm));
    }

private:
    QLineEdit *m_name;
    QPushButton *m_choose;
};

// --- Step3 -------------------------------------------------------------------

class Step3Page : public WizardPageWidget
{
public:
    explicit Step3Page(CWzdFileNewSheet &sheet)
        : WizardPageWidget(sheet, QStringLiteral("新規作成"))
    {
        auto *layout = new QVBoxLayout(this);
        auto *types = new QGroupBox(QStringLiteral("帳票タイプ"), this);
        auto *typeLayout = new QGridLayout(types);
        typeLayout->addWidget(Text(QStringLiteral("作成する帳票のフォームタイプを選んでください"), types),
                              0, 0, 1, 5);
        m_type = new QButtonGroup(this);
        // The position in this table is the form type given to the logic, not the control id: 1001
        // comes first and stands for type 0, 1000 for type 1. New entries therefore belong at the
        // end.
        const std::pair<int, const char16_t *> typeRadios[] = {
            {1001, u"集計表・一覧表\n【集計表タイプ】"}, {1000, u"単票・伝票\n【シールタイプ】"},
            {1048, u"ﾍｯﾀﾞｰ・ﾌｯﾀﾞ帳票\n【ラダータイプ】"}, {1049, u"ラベル印刷\n【シールタイプ】"},
            {1269, u"クロス集計\n【クロスタイプ】"}};
        int value = 0;
        for (const auto &[id, caption] : typeRadios) {
            auto *radio = Named(new QRadioButton(QString::fromUtf16(caption), types), id);
            // The counter serves as the form type here and as the grid column in the next call, so
            // the increment has to stay in that second use.
            m_type->addButton(radio, value);
            typeLayout->addWidget(radio, 1, value++);
        }
        m_question = Named(new QToolButton(types), 1021);
        m_question->setText(QStringLiteral("？"));
        typeLayout->addWidget(m_question, 2, 0);
        typeLayout->addWidget(Text(QStringLiteral("※フォームタイプは途中で変更できません。"), types), 2, 1, 1, 4);
        // The frame is a child of the group box but is in no layout, which leaves BlinkTick free
        // to set its geometry around any of the radios.
        m_frame = Named(new QFrame(types), 1131);
        m_frame->setFrameShape(QFrame::Box);
        m_frame->setLineWidth(2);
        m_frame->hide();
        layout->addWidget(types);

        auto *paper = new QGroupBox(QStringLiteral("用紙サイズ・向き"), this);
        auto *paperLayout = new QGridLayout(paper);
        paperLayout->addWidget(new QLabel(QStringLiteral("用紙サイズ"), paper), 0, 0);
        m_paper = Named(new QComboBox(paper), 205);
        m_paper->addItems(Step3Logic::PaperNames());
        paperLayout->addWidget(m_paper, 0, 1);
        auto *orientBox = new QGroupBox(QStringLiteral("印刷の向"), paper);
        auto *orientLayout = new QHBoxLayout(orientBox);
        m_orientation = Radios(orientBox, orientLayout, {{206, u"縦"}, {207, u"横"}});
        paperLayout->addWidget(orientBox, 1, 0);
        auto *unitBox = new QGroupBox(QStringLiteral("単位"), paper);
        auto *unitLayout = new QHBoxLayout(unitBox);
        m_unit = Radios(unitBox, unitLayout, {{1071, u"ミリ(0.1㍉)"}, {1072, u"インチ(0.01ｲﾝﾁ)"}});
        paperLayout->addWidget(unitBox, 1, 1);
        paperLayout->addWidget(new QLabel(QStringLiteral("幅"), paper), 2, 0);
        m_width = Named(new QLineEdit(paper), 208);
        paperLayout->addWidget(m_width, 2, 1);
        paperLayout->addWidget(new QLabel(QStringLiteral("高さ"), paper), 3, 0);
        m_height = Named(new QLineEdit(paper), 209);
        paperLayout->addWidget(m_height, 3, 1);
        layout->addWidget(paper);

        auto *buttons = new QHBoxLayout;
        const char16_t *captions[] = {u"便利機能 １ >", u"便利機能 ２ >", u"便利機能 ３ >",
                                      u"便利機能 ４ >"};
        for (int i = 0; i < 4; ++i) {
            m_convenience[size_t(i)] =
                Named(new QPushButton(QString::fromUtf16(captions[i]), this),
                      Step3Logic::kConvenienceButtons[size_t(i)]);
            buttons->addWidget(m_convenience[size_t(i)]);
            // The four buttons share one handler that does not know which was pressed; the jump
            // target comes from the logic's state.
            connect(m_convenience[size_t(i)], &QPushButton::clicked, this, [this] { Jump(); });
        }
        layout->addLayout(buttons);
        m_note = Named(Text(QStringLiteral("※指定したCSVファイルにタイトル行がない場合は"
                                           "「便利機能」は使用できません。"),
                            this),
                       1606);
        layout->addWidget(m_note);
        layout->addStretch(1);

        // One tick each half second: the frame is shown for 500 ms and hidden for 500 ms.
        m_blink.setInterval(500);
        connect(&m_blink, &QTimer::timeout, this, [this] { BlinkTick(); });
        connect(m_type, &QButtonGroup::idClicked, this, [this](int type) {
            // A click on a type answers the question the frame was pointing at, so the blinking
            // ends before the new type is shown.
            StopBlink();
            flow().step3.SetFormType(type);
            Show();
        });
        connect(m_paper, &QComboBox::currentTextChanged, this, [this](const QString &name) {
            // Show sets the combo box from code, and that emits this signal as well. Without the
            // guard, Show would select the paper again and call itself.
            if (m_showing)
                return;
            flow().step3.SelectPaper(name);
            Show();
        });
        connect(m_orientation, &QButtonGroup::idClicked, this, [this](int o) {
            // The typed width and height must reach the logic before it changes the orientation,
            // because Show then rewrites both edits from the logic. The unit handler below follows
            // the same order for the same reason.
            if (!Read())
                return;
            flow().step3.SetOrientation(o);
            Show();
        });
        connect(m_unit, &QButtonGroup::idClicked, this, [this](int u) {
            if (!Read())
                return;
            flow().step3.SetUnit(u);
            Show();
        });
        connect(m_question, &QToolButton::clicked, this, [this] { AskType(); });
    }

    bool Read() override
    {
        Step3Logic &l = flow().step3;
        // Form type, paper, orientation and unit reach the logic through their own handlers as
        // soon as they change, so the two size edits are what remains to be read.
        return ReadInt(m_width, l.width) && ReadInt(m_height, l.height);
    }

    void Show() override
    {
        m_showing = true;
        const Step3Logic &l = flow().step3;
        Check(m_type, l.formType);
        m_paper->setCurrentText(l.paperName);
        Check(m_orientation, l.orientation);
        Check(m_unit, l.unit);
        m_width->setText(QString::number(l.width));
        m_height->setText(QString::number(l.height));
        m_width->setEnabled(l.sizeEditable);
        m_height->setEnabled(l.sizeEditable);
        // Button 1 is landscape, the second radio given to Radios; portrait stays available in
        // every case.
        m_orientation->button(1)->setEnabled(l.landscapeEnabled);
        for (size_t i = 0; i < 4; ++i)
            m_convenience[i]->setEnabled(l.convenienceEnabled[i]);
        m_note->setVisible(l.noteShown);
        // Show can be called while another page is current; the blinking must not go on behind it.
        if (flow().current() != Page::Step3)
            StopBlink();
        m_showing = false;
    }

    bool blinking() const { return m_blink.isActive(); }

private:
    // Typed sizes are stored first, and a bad number cancels the jump. Show runs before the target
    // is tested, so changes made by ConvenienceJump appear even when it names no page to go to.
    void Jump()
    {
        if (!Read())
            return;
        StopBlink();
        const std::optional<Page> target = flow().step3.ConvenienceJump();
        Show();
        if (target)
            m_sheet.GoJump(*target);
    }

    void AskType()
    {
        StopBlink();
        CWzdTypeSelDlg dialog(this);
        // Leaving the dialog without accepting it keeps the present form type, and the blinking
        // stays off.
        if (dialog.exec() != QDialog::Accepted)
            return;
        flow().step3.SetFormType(dialog.GetAnswer());
        Show();
        // The toggle starts at 0, so the first tick, after 500 ms, keeps the frame hidden and the
        // second, after 1000 ms, shows it. The timer is started after Show, which may itself stop
        // the blinking.
        m_toggle = 0;
        m_blink.start();
    }

    // Moves the frame around the chosen type's radio and shows it every other tick.
    void BlinkTick()
    {
        if (QAbstractButton *b = m_type->button(flow().step3.formType)) {
            // Radio and frame share the same parent, so the radio's geometry can be used without
            // mapping. The frame stands out 7 pixels at each side, 4 above and 3 below: a radio of
            // 100 by 30 gets a frame of 114 by 37. Taking the geometry at each tick lets the frame
            // follow a layout change.
            const QRect r = b->geometry().adjusted(-7, -4, 7, 3);
            m_frame->setGeometry(r);
            m_frame->raise();
        }
        m_frame->setVisible(m_toggle == 1);
        m_toggle = 1 - m_toggle;
    }

    void StopBlink()
    {
        // Stopping the timer alone could leave the frame on the screen, if it happened to be in
        // its visible half.
        m_blink.stop();
        m_frame->hide();
    }

    QButtonGroup *m_type;
    QToolButton *m_question;
    QFrame *m_frame;
    QComboBox *m_paper;
    QButtonGroup *m_orientation;
    QButtonGroup *m_unit;
    QLineEdit *m_width;
    QLineEdit *m_height;
    std::array<QPushButton *, 4> m_convenience{};
    QLabel *m_note;
    QTimer m_blink;
    int m_toggle = 0;
    // True while Show fills the controls; the paper combo box's handler tests it to tell such
    // changes from the user's.
    bool m_showing = false;
};

// --- Step5 -------------------------------------------------------------------

// The preview list: a shaded row-number column and white cells.
class CWzdNewCsvListCtrl : public QTableWidget
{
public:
    explicit CWzdNewCsvListCtrl(QWidget *parent) : QTableWidget(parent)
    {
        verticalHeader()->hide();
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setShowGrid(true);
    }

    void Fill(const CsvPreview &preview)
    {
        // Removes the old cells and headers before the new size is set; otherwise cells from an
        // earlier file could remain where the new lines are shorter.
        clear();
        // One column more than the widest line, because column 0 holds the row number. Field c of
        // a line therefore goes to column c + 1, under the header that counts from 1.
        setColumnCount(preview.widest + 1);
        setRowCount(int(preview.lines.size()));
        QStringList titles{QStringLiteral("行番号")};
        for (int c = 1; c <= preview.widest; ++c)
            titles << QString::number(c);
        setHorizontalHeaderLabels(titles);
        const QColor shade(204, 200, 184);
        for (int r = 0; r < rowCount(); ++r) {
            auto *number = new QTableWidgetItem(QString::number(r + 1));
            number->setBackground(shade);
            setItem(r, 0, number);
            // Lines may have fewer fields than the widest one; the cells after their last field
            // get no item and stay blank.
            const QStringList &fields = preview.lines[size_t(r)];
            for (int c = 0; c < fields.size(); ++c)
                setItem(r, c + 1, new QTableWidgetItem(fields[c]));
        }
        // Columns that were just added have the default width, and filling the list need not
        // resize the viewport, so the widths are set here as well.
        FitColumns();
    }

protected:
    // A tenth of the list's width as it is laid out: the page fills the
    // list before the sheet is shown, and again whenever the list's
    // viewport changes size (the window's size, a scroll bar coming).
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            FitColumns();
        return QTableWidget::viewportEvent(event);
    }

private:
    void FitColumns()
    {
        // Ten columns fit the viewport until the lower limit of 30 pixels applies: a width of 600
        // gives 60 each, while 200 gives 30 instead of 20 and the list has to scroll.
        const int width = std::max(viewport()->width() / 10, 30);
        for (int c = 0; c < columnCount(); ++c)
            setColumnWidth(c, width);
    }
};

class Step5Page : public WizardPageWidget
{
public:
    explicit Step5Page(CWzdFileNewSheet &sheet) : WizardPageWidget(sheet, QString())
    {
        auto *layout = new QVBoxLayout(this);
        auto *box = new QGroupBox(QStringLiteral("テストCSVデータ"), this);
        auto *boxLayout = new QGridLayout(box);
        boxLayout->addWidget(Text(QStringLiteral("デザイン作成時に表示する仮データとして使用します。"), box),
                             0, 0, 1, 2);
        m_path = Named(new QLineEdit(box), 1272);
        m_path->setReadOnly(true);
        m_path->setEnabled(false);
        boxLayout->addWidget(m_path, 1, 0);
        m_choose = Named(new QPushButton(QStringLiteral("CSVﾌｧｲﾙ指定"), box), 1200);
        boxLayout->addWidget(m_choose, 1, 1);
        layout->addWidget(box);
        auto *fields = new QGridLayout;
        // The table holds the addresses of the member pointers, and the loop creates each edit and
        // stores it through them. This keeps id, caption and member together in one entry.
        const std::tuple<int, const char16_t *, QLineEdit **> edits[] = {
            {1406, u"ﾃﾞｰﾀｱｲﾃﾑ数", &m_items}, {1404, u"固定列数", &m_fixed},
            {1405, u"ﾀｲﾄﾙ開始行", &m_title}, {1412, u"明細開始行", &m_detail}};
        int row = 0;
        for (const auto &[id, caption, edit] : edits) {
            fields->addWidget(new QLabel(QString::fromUtf16(caption), this), row, 0);
            *edit = Named(new QLineEdit(this), id);
            fields->addWidget(*edit, row, 1);
            if (id == 1406)
                fields->addWidget(new QLabel(QStringLiteral("（ﾃﾞｰﾀ繰り返し基本部）"), this), row, 2);
            ++row;
        }
        layout->addLayout(fields);
        m_list = Named(new CWzdNewCsvListCtrl(this), 1413);
        layout->addWidget(m_list, 1);
        connect(m_choose, &QPushButton::clicked, this, [this] {
            if (!m_sheet.chooseCsv)
                return;
            // The logic takes the chosen file first; Show then refills the path, the four numbers
            // and the preview list from the result.
            flow().step5.ChooseFile(m_sheet.chooseCsv(this, flow().dataFilePath));
            m_filled = false;
            Show();
        });
    }

    bool Read() override
    {
        Step5Logic &l = flow().step5;
        // Reading stops at the first edit that holds no integer, so the ones after it keep their
        // former values in the logic.
        return ReadInt(m_items, l.dataItemCount) && ReadInt(m_fixed, l.fixedColumnCount)
               && ReadInt(m_title, l.titleRow) && ReadInt(m_detail, l.detailRow);
    }

    void Show() override
    {
        const Step5Logic &l = flow().step5;
        m_path->setText(l.dataFilePath);
        m_choose->setVisible(l.chooseButtonShown);
        m_items->setText(QString::number(l.dataItemCount));
        m_fixed->setText(QString::number(l.fixedColumnCount));
        m_title->setText(QString::number(l.titleRow));
        m_detail->setText(QString::number(l.detailRow));
        // The list is rebuilt from the preview at each Show, so it keeps no content of its own
        // that could differ from the logic.
        m_list->Fill(l.preview);
    }

private:
    QLineEdit *m_path;
    QPushButton *m_choose;
    QLineEdit *m_items = nullptr;
    QLineEdit *m_fixed = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_detail = nullptr;
    CWzdNewCsvListCtrl *m_list;
    bool m_filled = false;
};

// --- Step6 -------------------------------------------------------------------

class Step6Page : public WizardPageWidget
{
public:
    explicit Step6Page(CWzdFileNewSheet &sheet) : WizardPageWidget(sheet, QStringLiteral("完了"))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(
            Text(QStringLiteral("次のアクションを実行するには、「完了」をクリックしてください。"), this));
        auto *grid = new QGridLayout;
        // The order of these rows has to match the texts array in Show, since the two are joined
        // by position alone. Adding a row also means enlarging m_values.
        const std::pair<int, const char16_t *> rows[] = {
            {1086, u"QVFファイル名："}, {1087, u"用紙サイズ："}, {1088, u"印刷向き："},
            {1163, u"帳票タイプ："},    {1381, u"幅："},         {1382, u"高さ："}};
        int row = 0;
        for (const auto &[id, caption] : rows) {
            grid->addWidget(new QLabel(QString::fromUtf16(caption), this), row, 0);
            m_values[size_t(row)] = Named(new QLabel(this), id);
            grid->addWidget(m_values[size_t(row)], row, 1);
            ++row;
        }
        grid->setColumnStretch(2, 1);  // the values stay beside their labels
        layout->addLayout(grid);
        layout->addStretch(1);
    }
    void Show() override
    {
        const Step6Logic &l = flow().step6;
        // Entry i goes to the label in row i, so the file name comes first and the height last.
        // The page offers nothing to edit and therefore has no Read of its own.
        const QString texts[] = {l.fileName, l.paperName, l.orientation, l.formType, l.width, l.height};
        for (size_t i = 0; i < m_values.size(); ++i)
            m_values[i]->setText(texts[i]);
    }

private:
    std::array<QLabel *, 6> m_values{};
};

// --- Step9 -------------------------------------------------------------------

class LabelPreview : public QFrame
{
public:
    // Keeps a reference to the logic, not a copy, so a repaint is enough to show new counts. The
    // logic has to live as long as this widget.
    LabelPreview(const Step9Logic &logic, QWidget *parent) : QFrame(parent), m_logic(logic)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setFixedSize(260, 200);  // the dialog's preview area
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        const CellRect o = m_logic.PreviewOutline(width(), height());
        painter.setBrush(Qt::white);
        // A QRect made from two points includes both corners, while right and bottom of a CellRect
        // are treated as lying just outside. Left 10 and right 50 thus give the pixels 10 to 49, a
        // width of 40.
        painter.drawRect(QRect(QPoint(o.left, o.top), QPoint(o.right - 1, o.bottom - 1)));
        painter.setBrush(QColor(220, 220, 220));
        // The grey cells are computed from the outline and drawn after it, since the white sheet
        // would otherwise cover them.
        for (const CellRect &c : Step9Logic::ComputeCells(o, m_logic.columns, m_logic.rows))
            painter.drawRect(QRect(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1)));
    }

private:
    const Step9Logic &m_logic;
};

class Step9Page : public WizardPageWidget
{
public:
    explicit Step9Page(CWzdFileNewSheet &sheet) : WizardPageWidget(sheet, QString())
    {
        auto *layout = new QHBoxLayout(this);
        auto *left = new QVBoxLayout;
        auto *split = new QGroupBox(QStringLiteral("分割数"), this);
        auto *splitLayout = new QGridLayout(split);
        // Each entry gives the edit's id, the number used in the names of its arrow buttons, the
        // caption and the member that receives the edit.
        const std::tuple<int, int, const char16_t *, QLineEdit **> counts[] = {
            {1039, 1055, u"列数", &m_columns}, {1108, 1062, u"行数", &m_rows}};
        int row = 0;
        for (const auto &[id, spin, caption, edit] : counts) {
            splitLayout->addWidget(new QLabel(QString::fromUtf16(caption), split), row, 0);
            *edit = Named(new QLineEdit(split), id);
            splitLayout->addWidget(*edit, row, 1);
            auto *up = new QToolButton(split);
            // The two arrows share one number, so a suffix keeps their names apart: "c1055up" and
            // "c1055down".
            up->setObjectName(QStringLiteral("c%1up").arg(spin));
            up->setArrowType(Qt::UpArrow);
            auto *down = new QToolButton(split);
            down->setObjectName(QStringLiteral("c%1down").arg(spin));
            down->setArrowType(Qt::DownArrow);
            splitLayout->addWidget(up, row, 2);
            splitLayout->addWidget(down, row, 3);
            QLineEdit *field = *edit;
            // The pointer leads straight into the flow's Step9 logic and is used at each later
            // click, so that object must not move or be replaced at another address while the page
            // exists.
            int *value = id == 1039 ? &flow().step9.columns : &flow().step9.rows;
            // Up passes -1 and down passes 1 to Step9Logic::Spin; the sign is reversed from what
            // the arrows suggest, so keep the pairs as they are unless Spin changes too.
            for (const auto &[button, change] : {std::pair{up, -1}, std::pair{down, 1}}) {
                // The handler runs long after the loop has ended, so it holds copies of the field,
                // the pointer and the change instead of references to loop variables.
                connect(button, &QToolButton::clicked, this, [this, field, value, change = change] {
                    // The typed text is stored first, so a step starts from what the edit shows
                    // and not from an older count. Text that is no integer brings the message and
                    // no step.
                    if (!ReadInt(field, *value))
                        return;
                    *value = Step9Logic::Spin(*value, change);
                    Show();
                });
            }
            // textEdited reports typing by the user but not setText, so the texts written by Show
            // do not come back through this handler.
            connect(field, &QLineEdit::textEdited, this, [this] {
                ReadQuietly();
                m_preview->update();
            });
            ++row;
        }
        // After the loop the row counter stands just below the last count, which puts this note
        // under both of them.
        splitLayout->addWidget(Text(QStringLiteral("設定した分割数に応じてラベルを作成する"), split),
                               row, 0, 1, 4);
        left->addWidget(split);
        auto *starts = new QGroupBox(QStringLiteral("開始位置(単位 0.01 ㍉)"), this);
        auto *startLayout = new QGridLayout(starts);
        startLayout->addWidget(new QLabel(QStringLiteral("横開始位置"), starts), 0, 0);
        m_startX = Named(new QLineEdit(starts), 1065);
        startLayout->addWidget(m_startX, 0, 1);
        startLayout->addWidget(new QLabel(QStringLiteral("縦開始位置"), starts), 1, 0);
        m_startY = Named(new QLineEdit(starts), 1066);
        startLayout->addWidget(m_startY, 1, 1);
        left->addWidget(starts);
        left->addStretch(1);
        layout->addLayout(left);
        // The preview reads the same logic object that the edits write to, which is why its
        // handlers need nothing more than update().
        m_preview = Named(new LabelPreview(flow().step9, this), 1087);
        layout->addWidget(m_preview, 1);
    }

    bool Read() override
    {
        Step9Logic &l = flow().step9;
        // Unlike ReadQuietly, this reads all four edits and complains about bad text, as it is
        // meant for text that should be complete.
        return ReadInt(m_columns, l.columns) && ReadInt(m_rows, l.rows)
               && ReadInt(m_startX, l.startX) && ReadInt(m_startY, l.startY);
    }

    void Show() override
    {
        const Step9Logic &l = flow().step9;
        m_columns->setText(QString::number(l.columns));
        m_rows->setText(QString::number(l.rows));
        m_startX->setText(QString::number(l.startX));
        m_startY->setText(QString::number(l.startY));
        m_preview->update();
    }

private:
    // The preview follows what is typed; a text that is not a number yet
    // keeps the last count until the page is left.
    void ReadQuietly()
    {
        bool ok = false;
        // The two counts are taken independently: with "4" as columns and an empty rows edit, the
        // columns change to 4 and the rows keep their last number.
        if (const int v = m_columns->text().toInt(&ok); ok)
            flow().step9.columns = v;
        if (const int v = m_rows->text().toInt(&ok); ok)
            flow().step9.rows = v;
    }

    QLineEdit *m_columns = nullptr;
    QLineEdit *m_rows = nullptr;
    QLineEdit *m_startX;
    QLineEdit *m_startY;
    LabelPreview *m_preview;
};

// Creates a new widget at each call and keeps no record of it, so the caller has to give it a
// parent or delete it. Steps 7 and 8 come from their own factory functions.
WizardPageWidget *MakeWizardPage(Page page, CWzdFileNewSheet &sheet)
{
    switch (page) {
    case Page::Step0: return new Step0Page(sheet);
    case Page::Step1: return new Step1Page(sheet);
    case Page::Step2: return new Step2Page(sheet);
    case Page::Step3: return new Step3Page(sheet);
    case Page::Step4: return new Step4Page(sheet);
    case Page::Step5: return new Step5Page(sheet);
    case Page::Step6: return new Step6Page(sheet);
    case Page::Step7: return MakeStep7Page(sheet);
    case Page::Step8: return MakeStep8Page(sheet);
    case Page::Step9: return new Step9Page(sheet);
    }
    // Reached only when the value matches none of the cases above; callers that can pass such a
    // value must be ready for a null pointer.
    return nullptr;
}

} // namespace wizard
