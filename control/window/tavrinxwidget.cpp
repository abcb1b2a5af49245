/*
 * Joins a toolbar, a page preview and the report control into one widget. The control does the
 * work and calls back through handlers set in the constructor, which pass its questions to
 * m_dialogs and its changes to the preview. Start() runs from a timer armed by the first paint or,
 * failing that, by a fallback timer. Button clicks go through OnCommand, page bar moves through
 * onPageBarAction and then onPageBarMoved. A page change is told to the control first, then to the
 * preview, and ShowPageCounter brings the counter and bar into line, with m_bSettingBar keeping
 * the bar's own signal from starting another move.
 */
#include "control/window/tavrinxwidget.h"

#include "control/window/controldialogs.h"
#include "control/window/previewwind.h"
#include "control/window/toolbar.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimerEvent>

using namespace toolbar;

namespace {

const QColor kToolbarColour(208, 229, 255);

// Every command of the toolbar has its dialogs now.
bool commandAvailable(int id)
{
    (void)id;
    // Both createToolbar and setButtonEnabled ask here, so a command refused here would stay grey
    // whatever the rest of the code wants.
    return true;
}

} // namespace

TavrinXWidget::TavrinXWidget(ControlDialogs *dialogs, QWidget *parent)
    : QWidget(parent), m_control(std::make_unique<TavrinX7>())
{
    // Without dialogs from the caller the widget makes and owns a set. A set passed in is held by
    // plain pointer and not deleted here, so it must outlive the widget.
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WidgetDialogs>();
        dialogs = m_ownDialogs.get();
    }
    m_dialogs = dialogs;
    // The handlers from here on capture this and look up m_dialogs when they are called, so the
    // pointer has to be set before the control can ask anything.
    m_control->SetMessageHandler([this](const QString &text) {
        m_dialogs->ShowMessage(this, text);
    });
    m_control->SetPasswordDialog([this] { return m_dialogs->AskArchivePassword(this); });
    m_control->SetPrintPasswordDialog([this](const TavrinX7::PasswordCheck &check) {
        return m_dialogs->AskPrintPassword(this, check);
    });
    m_control->SetFileChooser(
        [this](const QStringList &names) { return m_dialogs->ChooseFile(this, names); });
    m_control->SetPlainAboutBox([this] {
        m_dialogs->ShowAbout(this, AboutTextsFor(0, QString::fromUtf16(control::kControlVersion),
                                                 QString()),
                             -1, false, true);
    });
    // Four callbacks go in together: the PDF settings, the path to save to, a yes/no/cancel
    // question, and the opening of the written file, which answers true in every case.
    m_control->SetPdfDialogs(
        [this](PDFPROPINFO &info, const QString &paperText) {
            return m_dialogs->EditPdfPrint(this, info, paperText);
        },
        [this](const QString &proposed) {
            SaveRequest request;
            request.proposed = proposed;
            request.filter = SaveRequest::PdfFilter();
            request.suffix = QStringLiteral("pdf");
            // The control asks its own overwrite question.
            request.confirmOverwrite = false;
            return m_dialogs->AskSavePath(this, request);
        },
        [this](const QString &text) { return m_dialogs->AskYesNoCancel(this, text); },
        [this](const QString &path) {
            m_dialogs->OpenWrittenFile(path);
            return true;
        });
    m_control->SetExcelDialogs(
        [this](EXCELRUNINFO &record, int layoutMode, int restriction, bool chart,
               const QString &paperText) {
            return m_dialogs->EditExcelOutput(this, record, layoutMode, restriction, chart,
                                              paperText);
        },
        [this](const QString &proposed) {
            SaveRequest request;
            request.proposed = proposed;
            // A macro-enabled template's workbook keeps its kind.
            const bool macro = proposed.endsWith(QLatin1String(".xlsm"), Qt::CaseInsensitive);
            // The file filter and the suffix are both taken from the same test, so a proposed
            // "sales.XLSM" is offered and saved as xlsm, anything else as xlsx.
            request.filter = SaveRequest::ExcelFilter(macro);
            request.suffix = macro ? QStringLiteral("xlsm") : QStringLiteral("xlsx");
            return m_dialogs->AskSavePath(this, request);
        });
    m_control->SetReportChoice([this] { return m_dialogs->ChooseReports(this); });
    m_control->SetPrintDialog(
        [this](PrintDialogRequest &request) { return m_dialogs->EditPrintJob(this, request); });
    m_control->SetPrintProgress(
        [this](int last, int first) { m_dialogs->StartPrintProgress(this, last, first); },
        [this](int page) { m_dialogs->StepPrintProgress(page); },
        [this] { m_dialogs->HidePrintProgress(); });
    // "ShutDown": the host's window closes half a second after the run.
    m_control->SetCloseHost([this] { armTimer(kShutDownTimer, 500); });
    // This handler and the next use m_preview, which is created further down. That holds because
    // the control is started from a timer, after the constructor has returned.
    m_control->SetPreviewHandler([this] { previewReset(); });
    m_control->SetZoomHandler([this](int zoom) {
        m_preview->SetZoom(zoom);
        // The index is read back from the preview, since the buttons depend on the zoom step and
        // not on the zoom value handed in.
        UpdateZoomButtons(m_preview->GetZoomIndex());
    });

    createToolbar();
    m_preview = new CPreviewWind(this);
    m_preview->setProperty("controlId", kPreviewWindow);
    m_preview->SetControl(m_control.get());
    m_preview->setGeometry(0, kToolbarHeight, width(), qMax(0, height() - kToolbarHeight));
    connect(m_preview, &CPreviewWind::firstPageDrawn, this, &TavrinXWidget::onFirstPageDrawn);
    connect(m_preview, &CPreviewWind::zoomChanged, this, &TavrinXWidget::onZoomChanged);
    // A control that is never painted starts all the same.
    armTimer(kCreateTimer, 500);
}

TavrinXWidget::~TavrinXWidget() = default;

void TavrinXWidget::createToolbar()
{
    for (const ButtonSpec &spec : Buttons()) {
        auto *button = new CBitmapButtonX(spec.id, QString::fromUtf16(spec.caption),
                                          spec.rect(), this);
        const QSize size = spec.rect().size();
        button->SetPictures(ButtonPicture(spec.id, size, 0), ButtonPicture(spec.id, size, 1),
                            ButtonPicture(spec.id, size, 2));
        button->setVisible(spec.visibleAtStart);
        button->setEnabled(commandAvailable(spec.id));
        // The id is copied for the lambda; a captured reference to spec would not outlive its turn
        // of the loop.
        const int id = spec.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
        m_buttons[id] = button;
    }
    m_counter = new QLabel(this);
    m_counter->setGeometry(kPageCounterRect);
    m_counter->setFrameShape(QFrame::Box);
    m_counter->setAlignment(Qt::AlignCenter);
    m_barFrame = new QLabel(this);
    m_barFrame->setGeometry(kPageBarFrameRect);
    m_barFrame->setFrameShape(QFrame::Box);
    m_pageBar = new QScrollBar(Qt::Horizontal, this);
    m_pageBar->setGeometry(kPageBarRect);
    // The bar has a single position until onFirstPageDrawn knows the number of pages and widens
    // the range.
    m_pageBar->setRange(1, 1);
    m_pageBar->setPageStep(1);
    // Qt emits actionTriggered before the new position becomes the value, so onPageBarAction can
    // still replace the target; valueChanged then carries the final page to onPageBarMoved.
    connect(m_pageBar, &QAbstractSlider::actionTriggered, this,
            &TavrinXWidget::onPageBarAction);
    connect(m_pageBar, &QAbstractSlider::valueChanged, this, &TavrinXWidget::onPageBarMoved);
    // Print and output stay grey until ShowPageCounter finds a report that may be output.
    setButtonEnabled(kPrint, false);
    setButtonEnabled(kOutput, false);
    placeCloseButton();
}

QAbstractButton *TavrinXWidget::button(int id) const
{
    const auto it = m_buttons.find(id);
    // An id without a button gives null, and the callers in this class test for it. The logo
    // buttons, for one, are entered only when UpdateToolbar creates them.
    return it == m_buttons.end() ? nullptr : it->second;
}

void TavrinXWidget::setButtonShown(int id, bool shown)
{
    if (QAbstractButton *b = button(id))
        b->setVisible(shown);
}

void TavrinXWidget::setButtonEnabled(int id, bool enabled)
{
    if (QAbstractButton *b = button(id))
        b->setEnabled(enabled && commandAvailable(id));
}

void TavrinXWidget::placeCloseButton()
{
    if (QAbstractButton *close = button(kQuit)) {
        const ButtonSpec *spec = FindButton(kQuit);
        // Only the x position follows the widget's width; top and size stay as the button's spec
        // gives them. Hence the call on every resize.
        close->setGeometry(CloseButtonX(width()), spec->top, spec->right - spec->left,
                           spec->bottom - spec->top);
    }
}

void TavrinXWidget::SetHostWindow(QWidget *window)
{
    m_hostWindow = window;
    // A quit asked for before the host named its window was put off by OnQuit and is carried out
    // now.
    if (m_bQuitPending && window)
        OnQuit();
}

void TavrinXWidget::armTimer(int id, int milliseconds)
{
    // An id other than the start and create timers falls to m_timer133, the shutdown timer. Arming
    // a timer that is already running restarts it with the new interval.
    QBasicTimer &timer = id == kStartTimer ? m_timer130
                         : id == kCreateTimer ? m_timer132 : m_timer133;
    timer.start(milliseconds, this);
}

void TavrinXWidget::timerEvent(QTimerEvent *event)
{
    // The event carries Qt's own timer id, which is translated here into the class's ids. Events
    // of other timers go on to QWidget.
    if (event->timerId() == m_timer130.timerId())
        OnTimer(kStartTimer);
    else if (event->timerId() == m_timer132.timerId())
        OnTimer(kCreateTimer);
    else if (event->timerId() == m_timer133.timerId())
        OnTimer(kShutDownTimer);
    else
        QWidget::timerEvent(event);
}

void TavrinXWidget::OnTimer(int id)
{
    // These timers repeat until stopped, so each case stops its own before doing anything else;
    // otherwise a long Start() could be followed by a second one.
    switch (id) {
    case kShutDownTimer:
        m_timer133.stop();
        OnQuit();
        break;
    case kCreateTimer:
        m_timer132.stop();
        // The fallback for a widget that was not painted within half a second. m_bStartArmed is
        // shared with paintEvent, so whichever comes first arms the start and the other does
        // nothing.
        if (!m_bStartArmed && !m_control->IsStarted()) {
            m_bStartArmed = true;
            armTimer(kStartTimer, 10);
        }
        break;
    case kStartTimer:
        m_timer130.stop();
        // The steps below need the control started: the PDF button, the logo and the started()
        // signal all rest on what Start() has loaded.
        m_control->Start();
        if (m_control->PdfOutputSelected())
            setButtonShown(kSavePdf, true);
        UpdateToolbar();
        emit started();
        break;
    default:
        break;
    }
}

void TavrinXWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kToolbarColour);
    // The first paint with a real area arms the start. The 10 ms timer lets this paint event
    // finish first, so that Start(), which may open dialogs, does not run inside it.
    if (!m_bPainted && !event->rect().isEmpty() && !m_bStartArmed
        && !m_control->IsStarted()) {
        m_bPainted = true;
        m_bStartArmed = true;
        armTimer(kStartTimer, 10);
    }
}

void TavrinXWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPreview();
    placeCloseButton();
}

void TavrinXWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The preview is laid out once more at the first show; later changes of size reach it through
    // resizeEvent.
    if (!m_bShownOnce) {
        LayoutPreview();
        m_bShownOnce = true;
    }
}

void TavrinXWidget::closeEvent(QCloseEvent *event)
{
    m_control->WindowClosed();
    QWidget::closeEvent(event);
}

void TavrinXWidget::wheelEvent(QWheelEvent *event)
{
    // The wheel over the toolbar scrolls this control's preview as well; an
    // event the preview left comes back here through its parents: once only.
    if (m_bForwardingWheel)
        return QWidget::wheelEvent(event);
    m_bForwardingWheel = true;
    QCoreApplication::sendEvent(m_preview->viewport(), event);
    m_bForwardingWheel = false;
    // Accepted here, so that the event does not travel on to the host's widgets and scroll them
    // too.
    event->accept();
}

void TavrinXWidget::UpdateToolbar()
{
    const TavrinX7::Logo logo = m_control->FormLogo();
    // Once a logo button has taken the place of the info button, another call must not build a
    // second one on top of it.
    if (m_bLogoReplaced)
        return;
    if (logo.kind == 1) {
        auto *text = new QPushButton(logo.text.isEmpty() ? QStringLiteral("Info") : logo.text,
                                     this);
        text->setGeometry(kLogoRect);
        text->setEnabled(commandAvailable(kLogoText));
        connect(text, &QAbstractButton::clicked, this, [this] { OnCommand(kLogoText); });
        text->show();
        m_buttons[kLogoText] = text;
        setButtonShown(kInfo, false);
        m_bLogoReplaced = true;
    } else if (logo.kind == 2 && !logo.text.isEmpty()) {
        const QImage picture = m_control->LoadPicture(resolveLogoName(logo.text));
        // A picture that cannot be loaded leaves the info button in place and m_bLogoReplaced
        // unset.
        if (picture.isNull())
            return;
        auto *pictureButton = new QPushButton(this);
        pictureButton->setGeometry(kLogoRect);
        pictureButton->setIcon(QPixmap::fromImage(picture));
        pictureButton->setIconSize(kLogoRect.size() - QSize(4, 4));
        pictureButton->setEnabled(commandAvailable(kLogoPicture));
        connect(pictureButton, &QAbstractButton::clicked, this,
                [this] { OnCommand(kLogoPicture); });
        pictureButton->show();
        m_buttons[kLogoPicture] = pictureButton;
        setButtonShown(kInfo, false);
        m_bLogoReplaced = true;
    }
}

QString TavrinXWidget::resolveLogoName(const QString &name) const
{
    // A web address is used as it stands, and so is any name when there is no home path. Otherwise
    // the name is taken relative to the home.
    if (platform::isHttpUrl(name))
        return name;
    const QString home = m_control->HomePath();
    if (home.isEmpty())
        return name;
    if (platform::isHttpUrl(home)) {
        // A slash is put in only when neither side brings one: a home ending in "reports" and the
        // name "logo.png" give "reports/logo.png".
        const bool slash = name.startsWith(u'/') || home.endsWith(u'/');
        return slash ? home + name : home + u'/' + name;
    }
    return platform::resolvePath(home, name);
}

void TavrinXWidget::OnCommand(int id)
{
    // All toolbar clicks end here, those of the logo buttons included, which stand for the info
    // button. An unknown id is ignored.
    switch (id) {
    case kNextPage: OnNextPage(); break;
    case kPreviousPage: OnPreviousPage(); break;
    case kZoomIn: UpdateZoomButtons(m_preview->ZoomIn()); break;
    case kZoomOut: UpdateZoomButtons(m_preview->ZoomOut()); break;
    case kFitHeight: UpdateZoomButtons(m_preview->SetFitMode(preview::kFitHeight)); break;
    case kFitWidth: UpdateZoomButtons(m_preview->SetFitMode(preview::kFitWidth)); break;
    case kPreviousReport: OnPreviousReport(); break;
    case kNextReport: OnNextReport(); break;
    case kCloseParent:
    case kQuit: OnQuit(); break;
    case kMargin: OnMargin(); break;
    case kPrint: OnPrint(); break;
    case kOutput: OnOutput(); break;
    case kSavePdf: OnSavePdf(); break;
    case kInfo:
    case kLogoText:
    // The clicked signal carries no modifiers, so the keyboard is asked at this moment; OnInfo
    // acts on Shift and Ctrl.
    case kLogoPicture: OnInfo(QGuiApplication::queryKeyboardModifiers()); break;
    default: break;  // the commands whose dialogs come later
    }
}

void TavrinXWidget::UpdateZoomButtons(int step)
{
    // For a step that yields no answer both buttons keep their present state.
    const auto enabled = ZoomButtonsEnabled(step);
    if (!enabled)
        return;
    setButtonEnabled(kZoomIn, enabled->first);
    setButtonEnabled(kZoomOut, enabled->second);
}

void TavrinXWidget::OnInfo(Qt::KeyboardModifiers modifiers)
{
    const QString errors = m_control->ReportErrorText();
    // Shift opens the error list, but only if there are errors; without any, a click with Shift
    // shows the about box like a plain one.
    if (!errors.isEmpty() && (modifiers & Qt::ShiftModifier)) {
        m_dialogs->ShowErrorList(this, errors);
        return;
    }
    const int before = m_control->DataTextCode();
    // The control's own version (its file's), not the package's.
    const AboutTexts texts = AboutTextsFor(m_control->FormLogo().kind > 0 ? 1 : 0,
                                           QString::fromUtf16(control::kControlVersion),
                                           m_control->FormVersion());
    const int code = m_dialogs->ShowAbout(this, texts, before,
                                          modifiers & Qt::ControlModifier, false);
    // The box returns the text code chosen. An unchanged code ends the test early, so the report
    // is not read again for nothing.
    if (code != before && m_control->ChangeDataTextCode(code)) {
        // The report on show read again with the new code: from page 1.
        previewReset();
    }
    m_preview->viewport()->update();
    update();
}

void TavrinXWidget::OnOutput()
{
    if (!OutputCommandsAllowed())
        return;
    const TavrinX7::StickerSheet sheet = m_control->Stickers();
    FileOutButtons buttons =
        FileOutButtonsFor(m_control->CsvOutputMode(), m_control->ExcelOutputAllowed(), sheet);
    // The output dialog calls this back while it is open and passes the widget that the CSV
    // dialogs should lie over.
    buttons.writeCsv = [this](QWidget *over) { return OnCsvOutput(over); };
    StickerChoice choice;
    choice.columns = sheet.columns;
    choice.rows = sheet.rows;
    choice.direction = sheet.columnFirst ? 0 : 1;
    // The control counts labels from 0, the dialog from 1: index 4 is shown as label 5.
    choice.start = sheet.startIndex + 1;
    const int start = m_dialogs->ShowOutput(this, buttons, choice);
    if (start == kOutputExcelRequested) {
        // A refused or cancelled workbook brings the output dialog back.
        if (!m_control->OnExcelButton()) {
            // The call starts afresh, so the buttons and the sticker choice are built from the
            // control's present state.
            OnOutput();
            return;
        }
        // The workbook run counted the pages again: from page 1.
        previewReset();
        m_preview->viewport()->update();
        update();
        return;
    }
    // An answer of 0 or less changes nothing, nor does the label already set: with index 4, the
    // answer 5 ends here, while 7 goes on and sets index 6.
    if (start <= 0 || start - 1 == sheet.startIndex)
        return;
    // The engine lays the sheets out again from that label: from page 1.
    m_control->SetStickerStart(start - 1);
    previewReset();
    m_preview->viewport()->update();
    update();
}

bool TavrinXWidget::OnCsvOutput(QWidget *over)
{
    // A choice of 0 or more is settled by the control already. A negative one means the user is
    // asked, and a negative answer to that gives up the output.
    int choice = m_control->CsvDataChoice();
    if (choice < 0) {
        choice = m_dialogs->ChooseCsvData(over);
        if (choice < 0)
            return false;
    }
    SaveRequest request;
    request.proposed = QStringLiteral("data.csv");
    request.filter = SaveRequest::CsvFilter();
    request.suffix = QStringLiteral("csv");
    const QString path = m_dialogs->AskSavePath(over, request);
    if (path.isEmpty() || !m_control->WriteCsv(choice, path))
        return false;
    // Reached only when the file was written. On a cancelled path or a failed WriteCsv the
    // function returns false and shows no message of its own.
    m_dialogs->ShowMessage(over, QStringLiteral("CSVファイルを出力しました"));
    return true;
}

void TavrinXWidget::OnSavePdf()
{
    // ShowPageCounter greys out the print and output buttons but not the PDF button, so the test
    // here is what holds this command back.
    if (!OutputCommandsAllowed())
        return;
    m_control->OnPdfButton();
    m_preview->viewport()->update();
    update();
}

void TavrinXWidget::OnPrint()
{
    if (!OutputCommandsAllowed())
        return;
    m_control->OnPrint();
    // The run may have moved through the chain's reports and pages: the
    // preview shows the report and page the control holds now.
    if (m_control->IsControlForm())
        ResetPreview();
    // The page is kept at 1 or above, should the control hold none after the run.
    m_preview->SetPage(std::max(1, m_control->CurrentPage()));
    ShowPageCounter();
    UpdateReportButtons();
    m_preview->viewport()->update();
    update();
}

bool TavrinXWidget::OutputCommandsAllowed() const
{
    // One rule serves both the state of the buttons and the commands themselves: there must be a
    // report, and output must not be suppressed.
    return m_control->ReportCount() > 0 && !m_control->OutputSuppressed();
}

QSize TavrinXWidget::GetPageSize() const
{
    return m_control->PageSize();
}

int TavrinXWidget::GetRunPageCount() const
{
    return m_control->RunPageCount();
}

void TavrinXWidget::ShowPageCounter()
{
    const int count = GetRunPageCount();
    // The buttons are set before the test for an empty run, so they are right even when the
    // counter and the bar are left alone.
    setButtonEnabled(kPrint, OutputCommandsAllowed());
    setButtonEnabled(kOutput, OutputCommandsAllowed());
    if (count == 0)
        return;
    const int page = m_preview->GetPage();
    m_counter->setText(PageCounterText(page, count));
    // setValue emits valueChanged; the flag makes onPageBarMoved ignore it, as the page is already
    // on show.
    m_bSettingBar = true;
    m_pageBar->setValue(page);
    m_bSettingBar = false;
}

void TavrinXWidget::UpdateReportButtons()
{
    const ReportButtons state = ReportButtonsFor(m_control->ReportCount(),
                                                 m_control->CurrentReport());
    setButtonShown(kNextReport, state.shown);
    setButtonShown(kPreviousReport, state.shown);
    setButtonEnabled(kNextReport, state.nextEnabled);
    setButtonEnabled(kPreviousReport, state.previousEnabled);
    // The close button is shown on request but not hidden again here.
    if (m_control->CloseButtonRequested())
        setButtonShown(kQuit, true);
}

bool TavrinXWidget::LayoutPreview()
{
    // The preview takes all the room below the toolbar. In a window lower than the toolbar its
    // height is 0, not negative.
    m_preview->setGeometry(0, kToolbarHeight, width(), qMax(0, height() - kToolbarHeight));
    m_preview->update();
    return true;
}

bool TavrinXWidget::ResetPreview()
{
    LayoutPreview();
    m_bLayoutReady = true;
    // The page size is a hundred times finer than the area, whose unit is a tenth of a millimetre.
    // A width of 210000 gives 2100 - 50 = 2050, that is 205 mm of a 210 mm sheet.
    const QSize page = GetPageSize();
    QRect area = m_control->PrinterPageArea();
    // The printable area ends 5 mm inside the paper's right and bottom edges.
    area.setRight(page.width() / 100 - 50);
    area.setBottom(page.height() / 100 - 50);
    m_preview->SetPageGeometry(page.width(), page.height(), area);
    UpdateZoomButtons(m_preview->GetZoomIndex());
    // Drawing is switched on after the geometry is set, so pages are drawn on the right paper.
    // moveToReport switches it off before a change of report.
    if (m_control->DrawsPages())
        m_preview->SetPageDrawing(true);
    return true;
}

void TavrinXWidget::previewReset()
{
    // A run shows its first report from page 1; its first page is told again.
    m_preview->ClearFirstPageDrawn();
    // The order matters: ResetPreview gives the preview its paper before the page is set, and
    // ShowPageCounter reads the page back from the preview.
    UpdateReportButtons();
    ResetPreview();
    m_preview->SetPage(m_control->CurrentPage());
    ShowPageCounter();
}

void TavrinXWidget::onFirstPageDrawn()
{
    // An empty run still gets the range 1..1, so the bar remains valid.
    const int count = qMax(1, GetRunPageCount());
    // Changing the range can move the value as well, so the flag covers both calls.
    m_bSettingBar = true;
    m_pageBar->setRange(1, count);
    m_pageBar->setPageStep(1);
    m_pageBar->setValue(m_preview->GetPage());
    m_bSettingBar = false;
    ShowPageCounter();
    UpdateZoomButtons(m_preview->GetZoomIndex());
    UpdateReportButtons();
    update();
    emit firstPageShown();
}

void TavrinXWidget::onZoomChanged()
{
    UpdateZoomButtons(m_preview->GetZoomIndex());
}

void TavrinXWidget::onPageBarAction(int action)
{
    const int count = GetRunPageCount();
    if (count < 1)
        return;
    BarMove move;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: move = BarMove::LineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: move = BarMove::LineOn; break;
    case QAbstractSlider::SliderPageStepSub: move = BarMove::PageBack; break;
    case QAbstractSlider::SliderPageStepAdd: move = BarMove::PageOn; break;
    case QAbstractSlider::SliderToMinimum: move = BarMove::Top; break;
    case QAbstractSlider::SliderToMaximum: move = BarMove::Bottom; break;
    case QAbstractSlider::SliderMove: move = BarMove::Thumb; break;
    default: return;
    }
    // Qt's own step is overridden by the page PageBarTarget works out from the page on show, the
    // count and the thumb. Qt then takes this position as the bar's value.
    m_pageBar->setSliderPosition(
        PageBarTarget(move, m_preview->GetPage(), count, m_pageBar->sliderPosition()));
}

bool TavrinXWidget::StepEveryPage(const std::function<bool(int, const QImage &)> &keep,
                                  QString *error)
{
    // Walks the pages through the bar as a user would and compares pictures of the whole widget,
    // toolbar included. Three pages are visited as 1, 2, 3, 2, 1. The preview must show page 1 at
    // the start, or the first check fails, and error must not be null.
    const int pages = GetRunPageCount();
    std::vector<QImage> forward;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            m_pageBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (m_preview->GetPage() != page) {
            *error = QStringLiteral("the page bar did not reach page %1").arg(page);
            return false;
        }
        forward.push_back(grab().toImage());
        if (!keep(page, forward.back())) {
            *error = QStringLiteral("page %1 could not be kept").arg(page);
            return false;
        }
    }
    bool same = true;
    for (int page = pages - 1; page >= 1; --page) {
        m_pageBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        if (m_preview->GetPage() != page) {
            *error = QStringLiteral("the page bar did not reach page %1 backwards").arg(page);
            return false;
        }
        // A difference does not stop the walk. The text in error is overwritten each time, so in
        // the end it names the lowest page that differed.
        if (grab().toImage() != forward[size_t(page - 1)]) {
            *error = QStringLiteral("page %1 looks different when reached backwards").arg(page);
            same = false;
        }
    }
    return same;
}

void TavrinXWidget::onPageBarMoved(int page)
{
    // Leaves out the moves made by the widget itself and those that end on the page already shown.
    if (m_bSettingBar || page == m_preview->GetPage())
        return;
    if (m_control->IsControlForm()) {
        // The page belongs to another form of the control form: its paper.
        m_control->SelectPageForm(page);
        const QSize paper = GetPageSize();
        QRect area = m_control->PrinterPageArea();
        area.setRight(paper.width() / 100 - 50);
        area.setBottom(paper.height() / 100 - 50);
        m_preview->SetPageGeometry(paper.width(), paper.height(), area);
    }
    // The control learns the page before the preview is told to show it, as in OnNextPage and
    // OnPreviousPage.
    m_control->SetCurrentPage(page);
    m_preview->SetPage(page);
    ShowPageCounter();
}

void TavrinXWidget::OnNextPage()
{
    const int page = m_preview->GetPage();
    // Also ends here when the run has no pages, the count then being 0.
    if (page >= GetRunPageCount())
        return;
    m_control->SetCurrentPage(page + 1);
    m_preview->SetPage(page + 1);
    ShowPageCounter();
}

void TavrinXWidget::OnPreviousPage()
{
    // Page 1 is the first: there is no page 0 to show.
    const int page = m_preview->GetPage();
    if (page <= 1)
        return;
    m_control->SetCurrentPage(page - 1);
    m_preview->SetPage(page - 1);
    ShowPageCounter();
}

void TavrinXWidget::moveToReport(int index)
{
    // Nothing may be drawn while the control changes from one report to the other; ResetPreview
    // allows it again.
    m_preview->SetPageDrawing(false);
    // A form that does not open ends the move; the preview stays empty
    // until it is reset again.
    if (!m_control->MoveToReport(index))
        return;
    m_preview->ClearFirstPageDrawn();
    UpdateReportButtons();
    ResetPreview();
    m_preview->SetPage(1);
    ShowPageCounter();
}

void TavrinXWidget::OnNextReport()
{
    // CurrentReport counts from 1, MoveToReport from 0, so the current number is already the index
    // of the next report: on report 2 of 3, index 2 is the third.
    const int next = m_control->CurrentReport();
    if (next < m_control->ReportCount())
        moveToReport(next);
}

void TavrinXWidget::OnPreviousReport()
{
    const int current = m_control->CurrentReport();
    // Back from report 2 the index is 2 - 2 = 0, the first report.
    if (current > 1)
        moveToReport(current - 2);
}

void TavrinXWidget::OnMargin()
{
    QString name = m_control->FormName();
    // Either kind of slash ends the folder part. Without one the result is -1, and mid(0) keeps
    // the whole name.
    const int slash = qMax(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(u'.');
    // Cuts off the last extension only: "bill.v2.frm" becomes "bill.v2". A name whose only dot
    // comes first is left whole, as it would otherwise be empty.
    if (dot > 0)
        name.truncate(dot);
    m_dialogs->EditPrintOffsets(this, name, m_control->FormPrinter());
    update();
}

void TavrinXWidget::OnQuit()
{
    // Only the window the host named: never another program's, never an
    // ancestor the host did not give.
    if (!m_hostWindow) {
        // The request is remembered, and SetHostWindow carries it out once a window is named.
        m_bQuitPending = true;
        return;
    }
    m_bQuitPending = false;
    // The close is queued so that the click or timer handler now running returns first; closing
    // the host may destroy this widget.
    QMetaObject::invokeMethod(m_hostWindow.data(), &QWidget::close, Qt::QueuedConnection);
}
