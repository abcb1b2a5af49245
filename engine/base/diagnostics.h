#pragma once
// One way for the engine's errors and messages to travel: a record per
// finding and a sink that the host supplies. The designer shows each as a
// message box, the command-line programs print one line each on standard
// error, tests collect them, a web host hands them back as data. The text is
// always the system's own message as the user sees it.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <vector>

enum class Severity { Note, Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Warning;
    QString code;      // a stable short code: "message", "form.read", "form.write", ...
    QString text;      // the message as shown
    QString formPath;  // the form concerned, when known
    QString where;     // a tag, section or line, when known
};

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    virtual void report(const Diagnostic &diagnostic) = 0;
};

// Keeps every diagnostic (tests, hosts that answer with data).
class CollectingDiagnostics : public DiagnosticSink {
public:
    void report(const Diagnostic &diagnostic) override { items.push_back(diagnostic); }
    QStringList texts() const;
    // The text of the newest diagnostic of a severity, or an empty text.
    QString lastText(Severity severity) const;

    std::vector<Diagnostic> items;
};

// Hands every diagnostic to a function.
class FunctionDiagnostics : public DiagnosticSink {
public:
    explicit FunctionDiagnostics(std::function<void(const Diagnostic &)> function)
        : m_function(std::move(function))
    {
    }
    void report(const Diagnostic &diagnostic) override
    {
        if (m_function)
            m_function(diagnostic);
    }

private:
    std::function<void(const Diagnostic &)> m_function;
};

// One line per diagnostic on a stream (standard error for the command-line
// programs): "program: text", line breaks of the text folded into spaces.
class StreamDiagnostics : public DiagnosticSink {
public:
    explicit StreamDiagnostics(QString program, std::FILE *stream = stderr)
        : m_program(std::move(program)), m_stream(stream)
    {
    }
    void report(const Diagnostic &diagnostic) override;
    static QString oneLine(const QString &text);

private:
    QString m_program;
    std::FILE *m_stream;
};
