#pragma once
// The beginner step guide: the steps of making each kind of form (plain
// tables), and the pane content that shows them with a help and a perform
// button per step. The guide knows neither the view nor the frame: it is
// given the form's context and callbacks.

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace wizard {

// What a perform button does (the view carries it out).
enum class StepAction {
    None,
    TableColumns,      // table properties, detail column page
    TableColumnData,   // table properties, column data control page
    TableMerged,       // table properties, merged display page
    TableSubtotal,     // table properties, subtotal page
    Paper,             // paper dialog
    StickerSettings,   // sticker settings dialog
    LadderSettings,    // ladder settings dialog
    LadderGroupHeader, // ladder group header command
    SwitchForm,        // switch form dialog
    MultiPageForm,     // multi-page form dialog
    CrossTable,        // cross-table properties
};

struct GuideStep {
    int code = 0;
    QString caption;
    bool bold = false;
    QString topic;  // a file of the help's "html" folder
    StepAction action = StepAction::None;
};

// The open form as the guide sees it.
struct StepContext {
    bool hasView = false;
    bool hasPath = false;  // a form saved under a path
    int context = 0;       // the engine's context code
    int stickerColumns = 1;
    int stickerRows = 1;
};

// The steps shown for a context, from the top.
std::vector<GuideStep> GuideSteps(const StepContext &context);
// The help topic of a step code ("" for none) and its action.
QString StepHelpTopic(int code);
StepAction StepActionOf(int code);

class CStepWzard : public QWidget
{
public:
    static constexpr int kSlots = 11;
    explicit CStepWzard(QWidget *parent = nullptr);

    // The form's context, asked at every refresh.
    std::function<StepContext()> context;
    // The help and the perform buttons of a step (no perform callback:
    // the perform buttons stay disabled).
    std::function<void(int code)> showHelp;
    std::function<void(int code)> perform;
    // "以降表示しない": the question (true for Yes) and what Yes does.
    std::function<bool(const QString &question)> ask;
    std::function<void()> neverShow;
    // "X": hidden until the program starts again.
    std::function<void()> hideForNow;

    // Slot 1 to 11; a slot outside changes nothing.
    void SetStep(int slot, int code, bool captionShown, bool helpShown, bool performShown,
                 const QString &caption, bool bold);
    void RefreshSteps();
    void ShowStepHelp(int code);
    void PerformStep(int code);
    void AskNeverShow();

    int code(int slot) const;
    QLabel *caption(int slot) const;
    QToolButton *helpButton(int slot) const;
    QToolButton *performButton(int slot) const;
    int shownSteps() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Slot {
        int code = 0;
        bool bold = false;
        QLabel *caption = nullptr;
        QLabel *arrow = nullptr;
        QToolButton *help = nullptr;
        QToolButton *perform = nullptr;
    };
    std::array<Slot, kSlots> m_slots;
    QPushButton *m_close = nullptr;
    QFont m_normal;
    QFont m_bold;
};

} // namespace wizard
