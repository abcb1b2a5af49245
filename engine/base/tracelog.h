#pragma once
// The trace log: lines that diagnostic code appends to one plain text file,
// opened, appended and closed per line so that nothing waits in a buffer.
// It is off unless the user turns it on (settings group "Settings", value
// "TraceLog" = true); the file is "test_1_.log" in the per-user data folder
// "log_x". UTF-8, a byte-order mark when the file is new or empty, CR LF
// line ends. Failures are silent: tracing never disturbs the caller.

#include <QString>
#include <QTime>

// Whether lines are written; callers may skip composing costly lines. Inside
// a TraceLogRunScope the answer is the one read when the scope began.
bool IsTraceLogEnabled();

// Reads the setting once for a run: drawers ask for every static text of
// every page, and the settings store is a file. Scopes nest; the setting is
// read afresh once the outermost one ends.
class TraceLogRunScope
{
public:
    TraceLogRunScope();
    ~TraceLogRunScope();
    TraceLogRunScope(const TraceLogRunScope &) = delete;
    TraceLogRunScope &operator=(const TraceLogRunScope &) = delete;

private:
    int m_previous;
};

// "  h:m:s:ms" in plain decimal without leading zeros ("  9:5:3:7").
QString FormatTraceTime(const QTime &time);

// Appends the text followed by the current time.
void WriteDebugLog(const QString &text);
// Appends the text alone.
void WriteDebugLogLine(const QString &text);
