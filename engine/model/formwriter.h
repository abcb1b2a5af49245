#pragma once
// The form-file writer: builds the text of a .qvf form from a CShowCtrl in
// the writer's fixed order and stores it as a packed form file.
// CShowCtrl::WriteFormFile makes one writer per call.

#include <QString>

class CShowCtrl;
class CDataObj;
class CPagePrntObj;
class CLinePrntObj;
class CPolyLinePrntObj;
class CBitmapPrntObj;
class CStaticPrntObj;
class CStrPrntObj;
class CBarCodePrntObj;
class CStampPrntObj;

class CFormWriter {
public:
    explicit CFormWriter(CShowCtrl &engine);

    // See CShowCtrl::WriteFormFile.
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

    CShowCtrl &m_engine;
    QString m_targetFolder;
    QString m_companion;
};

// Object records, one writer per class. With `sameKind` false the section
// header (an empty line and the key) comes first.
void WriteFormSection(QString &out, const CDataObj &object, bool sameKind);
void WriteFormSection(QString &out, const CPagePrntObj &object, bool sameKind,
                      const CShowCtrl &engine);
void WriteFormSection(QString &out, const CLinePrntObj &object, bool sameKind);
void WriteFormSection(QString &out, const CPolyLinePrntObj &object, bool sameKind);
void WriteFormSection(QString &out, const CBitmapPrntObj &object, bool sameKind);
void WriteFormSection(QString &out, const CStaticPrntObj &object, bool sameKind,
                      const CShowCtrl &engine);
void WriteFormSection(QString &out, const CStrPrntObj &object, bool sameKind,
                      const CShowCtrl &engine);
void WriteFormSection(QString &out, const CBarCodePrntObj &object, bool sameKind,
                      const CShowCtrl &engine);
void WriteFormSection(QString &out, const CStampPrntObj &object, bool sameKind);

// Whether a free line is written at all: it needs two points that differ.
bool IsWritablePolyLine(const CPolyLinePrntObj &object);
// The size a font is written with in "@Font": whole points when they read
// back to the same height, else the nearest tenth of a point that does.
QString FontPointText(int height);
