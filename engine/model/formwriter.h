#pragma once
// The form-file writer: builds the text of a .qvf form from a form document in
// the writer's fixed order and stores it as a packed form file. The engine's
// WriteFormFile makes one writer per call.

#include <QString>

#include <functional>

class FormDocument;
class CDataObj;
class CPagePrntObj;
class CLinePrntObj;
class CPolyLinePrntObj;
class CBitmapPrntObj;
class CStaticPrntObj;
class CStrPrntObj;
class CBarCodePrntObj;
class CStampPrntObj;

// What one save needs besides the document; every hook may be left empty.
// The failure reason of a save refused because the form holds content this
// version did not read (hosts word it for their users).
inline constexpr char kUnreadContentError[] =
    "the form holds content this version does not read; saving would lose it";

struct FormWriteContext {
    // Asked before a form of an older editor is saved; saving goes on when it
    // answers true or when none is set.
    std::function<bool()> confirmOldVersion;
    // Shows a message of the writer (the engine's message path).
    std::function<void(const QString &text)> showMessage;
    // Content this version did not read is lost by any save; a form holding
    // some is refused unless the host writes a copy under another name on
    // the user's word, keeping what was read.
    bool leaveUnreadContent = false;
    // Why the save failed, when it did.
    QString error;
};

class CFormWriter {
public:
    explicit CFormWriter(FormDocument &doc);
    CFormWriter(FormDocument &doc, FormWriteContext &context);

    // Writes the form as a packed form file to `path`, or, without one, to the
    // control form's or the form's own path; 1 on success (also with no form).
    int WriteFormFile(const QString &path);

    // The whole text of the form as it is stored for a file at `target`
    // (paths inside it are written relative to the target's folder). Also
    // notes the companion file's text when the connection string goes there.
    QString FormText(const QString &target);
    // The companion (".QVA") text of the last FormText; empty when none.
    const QString &companionText() const { return m_companion; }

private:
    void WriteHeader(QString &out) const;
    void WriteControlForm(QString &out);
    void WriteLayout(QString &out) const;
    void WritePaperAndGrid(QString &out) const;
    void WriteDistribute(QString &out, bool controlForm) const;
    void WriteData(QString &out);
    void WriteFlags(QString &out) const;
    void WriteTemplate(QString &out) const;
    void WriteFonts(QString &out) const;
    void WriteImageList(QString &out) const;
    void WriteObjects(QString &out) const;
    void WriteGroupsAndLocks(QString &out) const;

    // A path relative to the target's folder when it lies inside it.
    QString relativeToTarget(const QString &path) const;

    FormDocument &m_doc;
    FormWriteContext m_ownContext;
    FormWriteContext &m_context;
    QString m_targetFolder;
    QString m_companion;
};

// Object records, one writer per class. With `sameKind` false the section
// header (an empty line and the key) comes first.
void WriteFormSection(QString &out, const CDataObj &object, bool sameKind);
void WriteFormSection(QString &out, const CPagePrntObj &object, bool sameKind,
                      const FormDocument &engine);
void WriteFormSection(QString &out, const CLinePrntObj &object, bool sameKind);
void WriteFormSection(QString &out, const CPolyLinePrntObj &object, bool sameKind);
void WriteFormSection(QString &out, const CBitmapPrntObj &object, bool sameKind);
void WriteFormSection(QString &out, const CStaticPrntObj &object, bool sameKind,
                      const FormDocument &engine);
void WriteFormSection(QString &out, const CStrPrntObj &object, bool sameKind,
                      const FormDocument &engine);
void WriteFormSection(QString &out, const CBarCodePrntObj &object, bool sameKind,
                      const FormDocument &engine);
void WriteFormSection(QString &out, const CStampPrntObj &object, bool sameKind);

// Whether a free line is written at all: it needs two points that differ.
bool IsWritablePolyLine(const CPolyLinePrntObj &object);
// The size a font is written with in "@Font": whole points when they read
// back to the same height, else the nearest tenth of a point that does.
QString FontPointText(int height);
