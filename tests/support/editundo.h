#pragma once
// Editing tests on form fixtures: open a text fixture of tests/data/forms in
// an engine, and check that the step an editing operation made takes the
// form back to its text before the operation when it is undone.

#include "engine/base/sinks/deterministic.h"
#include "engine/base/textfile.h"
#include "engine/model/formwriter.h"
#include "engine/run/showctrl.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Packs the text form tests/data/<path> into `dir` and opens it; 1 when the
// form loaded.
// Opens a form text (packed, UTF-8) through a file in `dir`; 1 when opened.
inline int OpenFormText(CShowCtrl &engine, const QTemporaryDir &dir, const QString &text)
{
    const QString packed = dir.filePath(QStringLiteral("fixture.qvf"));
    CTextFile file;
    file.m_nLineEnd = 0;  // the text keeps the line ends it has
    if (!file.Open(packed, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return 0;
    const bool written = file.WriteLine(text);
    if (!file.Close() || !written)
        return 0;
    engine.m_bCheckMacrosOnOpen = 0;  // the fixture's macros are not the subject
    return engine.OpenForm(nullptr, packed);
}

inline int OpenFormFixture(CShowCtrl &engine, const QTemporaryDir &dir, const char *path)
{
    QFile source(testsupport::DataPath("/") + QString::fromUtf8(path));
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    return OpenFormText(engine, dir, QString::fromUtf8(source.readAll()));
}

// The form's text as a save of the form would write it (deterministic mode).
inline QString FormTextOf(CShowCtrl &engine)
{
    // Fixed salts: two writes of one form are the same text.
    output::setDeterministicOutput(true);
    CFormWriter writer(engine.m_doc);
    return writer.FormText(engine.m_doc.header.m_strFormPath);
}

// Taken before an editing operation; Check() afterwards: the operation made
// exactly one step that changed the form, and undoing that step gives back
// the text, the undo list and the step counter of before.
class UndoRoundTrip {
public:
    explicit UndoRoundTrip(CShowCtrl &engine)
        : m_engine(engine), m_before(FormTextOf(engine)),
          m_entries(engine.m_doc.m_undoHistory.entries.size()),
          m_lastStep(engine.m_doc.m_undoHistory.LastStep())
    {
    }

    ::testing::AssertionResult Check()
    {
        const UndoHistory &history = m_engine.m_doc.m_undoHistory;
        if (history.entries.size() <= m_entries || history.LastStep() == m_lastStep)
            return ::testing::AssertionFailure() << "the operation made no undo step";
        if (FormTextOf(m_engine) == m_before)
            return ::testing::AssertionFailure() << "the operation changed nothing in the form";
        if (m_engine.Editor().UndoLastStep() <= 0)
            return ::testing::AssertionFailure() << "nothing was undone";
        if (history.entries.size() != m_entries)
            return ::testing::AssertionFailure()
                << "the step had entries of another step: " << history.entries.size()
                << " entries left, " << m_entries << " before";
        const QString after = FormTextOf(m_engine);
        if (after != m_before)
            return ::testing::AssertionFailure() << "the form after the undo differs: "
                                                 << firstDifference(m_before, after);
        return ::testing::AssertionSuccess();
    }

private:
    static std::string firstDifference(const QString &before, const QString &after)
    {
        const QStringList a = before.split(QLatin1Char('\n'));
        const QStringList b = after.split(QLatin1Char('\n'));
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line])
            ++line;
        return "line " + std::to_string(line + 1) + "\n  before: "
            + a.value(line).toStdString() + "\n  after:  " + b.value(line).toStdString();
    }

    CShowCtrl &m_engine;
    QString m_before;
    size_t m_entries;
    int m_lastStep;
};

} // namespace testsupport
