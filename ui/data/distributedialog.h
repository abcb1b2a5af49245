#pragma once
// "データマッピング" (dialog 191): the CSV data mapping of a form, with the form
// tags on the left (list 1114) and one row per CSV column on the right (list
// 1110). The rules are mapping::CDistributeLogic's; the dialog binds widgets
// to it. Nothing reaches the form: the caller reads GetData after OK.

#include "ui/data/distributelogic.h"
#include "ui/data/maplistview.h"

#include <QDialog>

#include <functional>
#include <map>

class CTableColmAsign;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CDistribute : public QDialog {
public:
    explicit CDistribute(QWidget *parent = nullptr);
    ~CDistribute() override;

    void SetData(const DistributeValues &values, const QString &csvItemText,
                 const mapping::MappingForm &form, int breakLocked);
    DistributeValues GetData() const { return m_logic.GetData(); }

    // Opens a data file in the designer's CSV editor; the designer sets it
    // (unset: button "CSVﾌｧｲﾙ表示" stays disabled).
    using CsvEditorHook = std::function<void(QWidget *parent, const QString &path)>;
    static CsvEditorHook SetCsvEditorHook(CsvEditorHook hook);

    mapping::CDistributeLogic &logic() { return m_logic; }
    mapping::MappingListView *tagList() const { return m_tagList; }
    mapping::MappingListView *mappingList() const { return m_mapList; }
    QPushButton *button(int id) const;
    QLineEdit *breakEdit() const { return m_break; }
    QLineEdit *shiftEdit() const { return m_shift; }
    QCheckBox *tagDataCheck() const { return m_tagData; }

    void accept() override;

private:
    void open();
    void showLists();
    void showFields();
    void readFields();
    void rowButton(int id);
    void dropped(mapping::MappingListView *source, const std::vector<int> &rows, int dropRow,
                 bool ctrl, bool shift);
    void showColumnTitles();

    mapping::CDistributeLogic m_logic;
    mapping::WidgetAsker m_asker;
    mapping::MappingListView *m_tagList = nullptr;
    mapping::MappingListView *m_mapList = nullptr;
    std::map<int, QPushButton *> m_buttons;
    QLineEdit *m_break = nullptr;
    QLineEdit *m_shift = nullptr;
    QGroupBox *m_shiftGroup = nullptr;
    QCheckBox *m_topForm = nullptr;
    QCheckBox *m_spool = nullptr;
    QCheckBox *m_skip = nullptr;
    QSpinBox *m_skipCount = nullptr;
    QLabel *m_skipLabel = nullptr;
    QCheckBox *m_title = nullptr;
    QCheckBox *m_tagData = nullptr;
    CTableColmAsign *m_titles = nullptr;
    bool m_showing = false;
};
