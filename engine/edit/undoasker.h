#pragma once
// What the Undo command's walk asks of the designer: the question of a
// dialog's marker, and the pop of the view's own recorder for the view's
// settings. The designer's view implements both; tests script them.

#include <QString>

class CDrawObj;
class DesignHost;

class UndoAsker {
public:
    virtual ~UndoAsker() = default;
    // A marker's question (caption "UNDO", Yes and No); true for Yes.
    virtual bool ConfirmUndo(const QString &question) = 0;
};

// Asks through the designer's message box.
class DesignHostUndoAsker : public UndoAsker {
public:
    explicit DesignHostUndoAsker(DesignHost &host) : m_host(host) {}
    bool ConfirmUndo(const QString &question) override;

private:
    DesignHost &m_host;
};

class ViewUndoRecorder {
public:
    virtual ~ViewUndoRecorder() = default;
    // Pops the view's recorder for one entry of kind 11 (paper), 27 (sticker
    // display area), 38 (file output), 39 (data preprocessing) or 40 (snap
    // grid); false when it held nothing.
    virtual bool PopViewSetting(int kind) = 0;
};

// The question a dialog marker (100-113) asks; kind 100 names the kind of
// the marker's object ("" for a kind without a name).
QString UndoMarkerQuestion(int kind, const CDrawObj *object);
// The name of an object kind in the property-sheet question.
QString UndoKindName(int objectKind);
