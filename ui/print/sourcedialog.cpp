/*
 * Offers a choice of language and tag output method, generates source code from the engine's form
 * and reports the result. CSourceOutDlg passes each click to SourceOutLogic and then redraws its
 * buttons from it, so the logic alone decides what is selected and enabled. Its generate method
 * runs the logic and opens CSourceCodeHyouziDlg with the text and path it returned. Two callbacks,
 * openFile and reportShown, take over from the desktop handler and the report window when they are
 * set.
 */
#include "ui/print/sourcedialog.h"

#include "engine/run/showctrl.h"
#include "output/docs/samplegenerator.h"
#include "platform/launch.h"
#include "ui/common/messageasker.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printdialogs {

// The path is kept for the open button, which is enabled only when written says there is a file to
// open.
CSourceCodeHyouziDlg::CSourceCodeHyouziDlg(const QString &text, const QString &path,
                                           bool written, QWidget *parent)
    : QDialog(parent), m_path(path)
{
    setObjectName(QStringLiteral("dialog%1").arg(SourceOutLogic::kReportDialogId));
    setWindowTitle(SourceOutLogic::Title());
    // Wide enough for a path on one or two lines.
    setMinimumWidth(460);
    auto *layout = new QVBoxLayout(this);
    m_message = new QLabel(text, this);
    m_message->setWordWrap(true);
    // Lets the user mark and copy the path out of the message.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);
    auto *row = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("ソースコード参照"), this);
    m_open->setEnabled(written);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setDefault(true);
    row->addStretch();
    row->addWidget(m_open);
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // openFile is tested at the click, so it may be set after construction.
    connect(m_open, &QPushButton::clicked, this, [this] {
        // The desktop's handler for the file, the path an argument.
        if (openFile)
            openFile(m_path);
        else
            platform::openWithDefaultHandler(m_path);
    });
}

// The engine is held by reference and used again at each generation, so it has to outlive the
// dialog. The logic gets the form's path and offers once, here.
CSourceOutDlg::CSourceOutDlg(CShowCtrl &engine, QWidget *parent)
    : QDialog(parent), m_engine(engine),
      m_logic(engine.m_doc.header.m_strFormPath, samplesource::formOffers(engine))
{
    setObjectName(QStringLiteral("dialog%1").arg(SourceOutLogic::kDialogId));
    setWindowTitle(SourceOutLogic::Title());
    auto *layout = new QVBoxLayout(this);
    // The language buttons end up in two boxes, and Qt makes radio buttons exclusive only within
    // one parent; the group makes all six exclusive together.
    auto *languages = new QButtonGroup(this);
    // The position in this array is the button's id and the number given to ChooseLanguage, so the
    // order must match the logic's numbering. The last button is created and then hidden, not left
    // out, so that m_language has a button at each of the six indexes.
    const QString names[] = {QStringLiteral("VC"),  QStringLiteral("VB.NET"), QStringLiteral("JAVA"),
                             QStringLiteral("C#"),  QStringLiteral("PHP"),    QStringLiteral("ASP")};
    for (int i = 0; i < 6; ++i) {
        m_language[i] = new QRadioButton(names[i], this);
        languages->addButton(m_language[i], i);
    }
    auto *windows = new QGroupBox(QStringLiteral("Windowsｱﾌﾟﾘｹｰｼｮﾝ"), this);
    auto *windowsRow = new QHBoxLayout(windows);
    windowsRow->addWidget(m_language[0]);
    windowsRow->addWidget(m_language[1]);
    auto *web = new QGroupBox(QStringLiteral("Webｱﾌﾟﾘｹｰｼｮﾝ"), this);
    auto *webRow = new QHBoxLayout(web);
    for (int i = 2; i < 6; ++i)
        webRow->addWidget(m_language[i]);
    // The viewer's own language is not offered.
    m_language[5]->hide();
    auto *top = new QHBoxLayout;
    top->addWidget(windows);
    top->addWidget(web);
    layout->addLayout(top);

    auto *methods = new QGroupBox(QStringLiteral("タグデータのコード出力方法"), this);
    auto *methodGrid = new QGridLayout(methods);
    auto *methodGroup = new QButtonGroup(this);
    const QString methodNames[] = {QStringLiteral("個々のタグごと"), QStringLiteral("タグリスト形式"),
                                   QStringLiteral("ディストリビュータ形式"), QStringLiteral("ADO形式")};
    // Fills a grid of two columns: method 3 lands in row 1, column 1. As with the languages, the
    // index is the id passed to ChooseMethod.
    for (int i = 0; i < 4; ++i) {
        m_method[i] = new QRadioButton(methodNames[i], methods);
        methodGroup->addButton(m_method[i], i);
        methodGrid->addWidget(m_method[i], i / 2, i % 2);
    }
    layout->addWidget(methods);

    auto *row = new QHBoxLayout;
    m_generate = new QPushButton(QStringLiteral("出力"), this);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setDefault(true);
    row->addStretch();
    row->addWidget(m_generate);
    row->addWidget(close);
    layout->addLayout(row);

    // idClicked follows clicks only, so the setChecked calls in show() do not lead back here.
    connect(languages, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.ChooseLanguage(id);
        show();
    });
    connect(methodGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.ChooseMethod(id);
        show();
    });
    connect(m_generate, &QPushButton::clicked, this, &CSourceOutDlg::generate);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Runs last because it needs all the language and method buttons to exist.
    show();
}

// Sets the radio buttons from the logic's present state. Within this class the name hides
// QWidget::show, so a plain show() call refreshes the buttons and does not open the window.
void CSourceOutDlg::show()
{
    m_language[m_logic.language()]->setChecked(true);
    // The enabled state is read for all four methods each time, since a click on a language may
    // change which of them are available.
    for (int i = 0; i < 4; ++i)
        m_method[i]->setEnabled(m_logic.methodEnabled(i));
    m_method[m_logic.method()]->setChecked(true);
}

// A notice from the logic is shown before the report, and the buttons are refreshed in between so
// that they match the logic after the run.
void CSourceOutDlg::generate()
{
    const SourceOutLogic::Written written = m_logic.Generate(m_engine);
    if (!written.notice.isEmpty())
        uicommon::TellUser(this, windowTitle(), written.notice);
    show();
    // A set reportShown receives the whole result in place of the report window.
    if (reportShown) {
        reportShown(written);
        return;
    }
    CSourceCodeHyouziDlg report(written.report, written.path, written.written, this);
    // Blocks until the report is closed, so the report can live on the stack; its return value
    // carries no decision.
    report.exec();
}

} // namespace printdialogs
