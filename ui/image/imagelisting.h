#pragma once
// The logic of the image dialogs without widgets: listing the image files of
// a folder, new ids, the image list being edited and the file selection.
// The dialogs (imagedialogs.h) show what these say and ask them what to do.

#include "engine/edit/imagelistedit.h"

#include <QString>
#include <QStringList>

#include <vector>

class FormDocument;

namespace imagedlg {

// The two sets of patterns: the file selection's and the image list's.
enum class Patterns { FileSelection, ImageList };

struct Listing {
    QStringList files;  // pattern by pattern, each in name order
    QString message;    // what to tell the user, empty when files were found
};

// The image files of `folder` by the patterns, extensions in any case. The
// process's current directory is not touched.
Listing ListImageFiles(const QString &folder, Patterns patterns);

// The id a file gets in a list holding `ids`: the text after the name's first
// "." (the whole name without one) in upper case, then one more than the
// largest number that follows that key in an id ("%s%d").
QString NewImageId(const QString &fileName, const QStringList &ids);

// A folder as typed: the form folder when empty, an absolute path as it is,
// anything else below the form folder.
QString FolderFromText(const QString &formFolder, const QString &text);

// The form's folder as the dialogs take it: the folder of its file, else
// `fallback` (the current directory of an unsaved form).
QString FormFolderOf(const FormDocument &doc, const QString &fallback);

inline const QString kNoFolderMessage =
    QStringLiteral("ディレクトリが指定されていません。カレントディレクトリに移動します。");
inline const QString kListFullMessage = QStringLiteral("リストには１０個までしか追加できません！！");
inline const QString kAlreadyAddedMessage = QStringLiteral("すでにそのファイルは追加されています。");
inline const QString kTooManyMessage =
    QStringLiteral("追加ファイル数が１０を超えたため\nリストに追加されないファイルがあります。");
inline const QString kSkippedMessage =
    QStringLiteral("すでに追加されたファイルがありました。選択をスキップします。");
inline const QString kDuplicateIdMessage =
    QStringLiteral("ＩＤが重複しています。\n別のＩＤを入力してください。");

// "イメージリストの編集" without widgets.
class ImageListLogic {
public:
    static constexpr int kMaxEntries = 10;

    QString formFolder;    // the base folder: the form's, else the current directory
    QString editFolder;    // the folder being edited, absolute
    QString runFolder;     // the run-time URL or folder
    QStringList files;     // the image files of editFolder
    std::vector<ImageListItem> entries;
    int selected = -1;     // the selected entry, -1 none
    bool changed = false;

    // Opening on a form: returns the messages to show, in order.
    QStringList Open(const FormDocument &doc, const QString &currentDir);
    // The folder shown in the folder edit: empty for the form folder.
    QString FolderText() const;
    // Where the folder browser starts for the folder edit's text.
    QString BrowseStart(const QString &text) const;
    // A folder chosen in the browser; returns the listing's message or empty.
    QString ChooseFolder(const QString &folder);

    // "<　リストに追加" with a file of the listing (-1 none): the message to
    // show, or empty.
    QString Add(int fileRow);
    // "<<　全選択　　": the messages to show, in order.
    QStringList AddAll();
    void Remove();
    void RemoveAll();
    void Select(int row);
    bool IdEditable() const { return selected >= 0; }
    // The id edit changed: the selected entry takes the text.
    void SetSelectedId(const QString &id);

    // What the preview draws for a file of the listing: "[ID]" when the
    // folder is the form's list folder and the file one of its entries, else
    // the file name (drawn from editFolder). Empty for no file.
    QString PreviewName(int fileRow) const;

    enum class OkStep { Duplicate, Unchanged, Replace };
    // OK with the two edits' texts: Duplicate keeps the dialog open with
    // kDuplicateIdMessage; Unchanged closes; Replace closes after the list
    // was replaced by `folder` (set here), runFolder and the entries.
    OkStep Ok(const QString &folderText, const QString &runText, QString *folder);

private:
    QStringList ids() const;
    QString append(const QString &file);

    QString m_startFolder;
    QString m_startRun;
    QString m_listFolder;                   // the form's list folder at opening
    std::vector<ImageListItem> m_listItems; // the form's entries at opening
};

// "ファイル選択" without widgets: mode 0 the image folder's files, mode 1 the
// image list's entries.
class ImageFileSelLogic {
public:
    static constexpr int kMaxNames = 1000;

    int mode = 0;
    QStringList lines;   // the list box
    QString message;     // the listing's message (mode 0), empty when none
    QString fileName;    // chosen (mode 0)
    QString id;          // chosen (mode 1)

    void Open(const FormDocument &doc, int mode, const QString &currentDir);
    // A selection in the list box (-1 none).
    void Select(int row);

private:
    std::vector<ImageListItem> m_items;
};

} // namespace imagedlg
