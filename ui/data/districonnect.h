#pragma once
// The data-connection pane (103 "ＣＳＶデータつなぎ情報"): the form's data
// columns with their titles, item names and bound tags, the buttons to
// search, skip heading rows, open the data file and unbind. The list and its
// rules live in datalink::DataLinkList; the widget shows them, starts drags
// and asks its owner (the designer's view, or a preview) through hooks.

#include "ui/data/datalinklist.h"
#include "ui/data/headerrows.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMimeData;
class QTableView;
class QToolButton;

namespace datalink {

class CDistriConnectHeader;

// The MIME type of a drag from the pane, as the canvas takes it: the text of
// DropBinding::ColumnDragText (kind 1 the selected columns, 2 the unbind
// marker).
inline constexpr const char *kDragMimeType = "application/x-kqeditor-data-columns";

// The tool that opens a data file: 0 the CSV editor, 1 the spreadsheet
// program, 2 the text editor; by the keys held (Ctrl, else Shift, else Alt),
// none when the choice dialog is to ask.
std::optional<int> ToolForKeys(Qt::KeyboardModifiers keys);
// The tool by the keys, else asked: `ask` when set, else CCsvEditSelect
// ("CSVファイルの編集ツール"); none on Cancel.
std::optional<int> ChooseCsvTool(Qt::KeyboardModifiers keys, QWidget *parent,
                                 const std::function<std::optional<int>()> &ask);

class DataLinkModel : public QAbstractTableModel
{
public:
    explicit DataLinkModel(DataLinkList &list, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_list(list)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void Repaint();

private:
    DataLinkList &m_list;
};

class CDistriConnect : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 103;
    explicit CDistriConnect(QWidget *parent = nullptr);

    // What the pane asks of its owner. Unset hooks do nothing (the dialog
    // hooks then show the real dialogs).
    struct Hooks {
        std::function<void(int rows)> setSkipRows;           // after the question or input
        std::function<void(const QString &tag)> selectTag;  // a double click's tag
        std::function<void(const QString &text)> statusText;
        std::function<void(const QString &path)> editInCsvEditor;
        std::function<bool(const QString &path)> openWithHandler;  // default handler
        std::function<std::optional<bool>(const QString &text)> askYesNo;
        std::function<std::optional<int>()> askSkipRows;     // CGeneralDlg
        std::function<std::optional<int>()> chooseTool;      // CCsvEditSelect
        std::function<QString()> startedDataPath;
        // The header windows: what they list (0 the main CSV's skipped rows,
        // 1 the first added CSV), the added CSV's new header-row count, its
        // import and its opening.
        std::function<headerrows::Source(int csvNumber)> headerSource;
        std::function<void(int headerRows)> setAddedHeaderRows;
        std::function<void()> importAddedCsv;
        std::function<void()> openAddedCsv;
        // The info window's messages (a message box when unset).
        std::function<void(const QString &text)> showMessage;
        // The search dialog ("検索"): the text, match and kind; none on Cancel.
        std::function<std::optional<DataLinkList::Search>(const DataLinkList::Search &last)>
            askSearch;
        std::function<Qt::KeyboardModifiers()> keys;
        // The frame's dock layout mode (0..7), where the info window goes.
        std::function<int()> dockLayout;
    };
    Hooks hooks;

    // Shows the source; returns whether it has data.
    int SetLinkData(const LinkSource &source);
    // The display follows the dock side: left, right vertical; top, bottom horizontal.
    void SetDockArea(Qt::DockWidgetArea area);
    void SetVertical(bool vertical);

    DataLinkList &list() { return m_list; }
    QTableView *listView() const { return m_view; }
    QToolButton *searchButton() const { return m_search; }
    QToolButton *openButton() const { return m_open; }
    QToolButton *skipButton() const { return m_skip; }
    QToolButton *unbindButton() const { return m_unbind; }
    QToolButton *headerButton() const { return m_header; }
    QToolButton *addedCsvButton() const { return m_addedCsv; }
    DataLinkModel *model() const { return m_model; }

    // The drag of the selected columns (kind 1) or of the unbind marker (2).
    QMimeData *MimeForDrag(int kind) const;
    // A press on list cell (row, column) with the keys: the selection
    // changes; true when a drag starts.
    bool PressCell(int row, int column, Qt::KeyboardModifiers keys);
    void DoubleClickCell(int row, int column);
    void OnSkipRows();
    void OnOpenCsv();
    void OnSearch();
    void RepeatSearch();
    // The view's own tag search: the first tag entry matching, marked and
    // scrolled into view.
    bool FindTag(const QString &text, bool partial);
    // The item-name texts searched before, newest first (at most 10); the
    // search dialog offers them first and adds to them.
    QStringList searchHistory;
    // Kind 0 the header information (1409), 1 the added CSV (1423); at most
    // one window is open.
    void OpenInfoWindow(int kind);
    void CloseChildWindow();
    // Moves the info window beside the docked pane by the dock layout mode;
    // a floating pane leaves it where it is.
    void PlaceChildWindow();
    CDistriConnectHeader *infoWindow() const { return m_info; }
    // The list's scroll position is noted when the frame hides the pane and
    // given back when it shows the pane again, once the list is laid out in
    // the dock's new size (not when the pane turned meanwhile).
    void RememberScroll();
    void RestoreScroll();
    QPoint rememberedScroll() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Arrange();
    void StartDrag(int kind);
    void ShowSearchHit();

    DataLinkList m_list;
    DataLinkModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QToolButton *m_search = nullptr;
    QToolButton *m_open = nullptr;
    QToolButton *m_skip = nullptr;
    QToolButton *m_unbind = nullptr;
    QToolButton *m_header = nullptr;
    QToolButton *m_addedCsv = nullptr;
    QPoint m_pressAt;
    bool m_dragArmed = false;
    CDistriConnectHeader *m_info = nullptr;
    int m_infoKind = -1;
    QPoint m_scroll;
    bool m_scrollRemembered = false;
    bool m_scrollVertical = false;
};

} // namespace datalink
