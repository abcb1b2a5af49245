/*
 * Reads back what a collecting sink has kept, and prints a diagnostic as a single line on a C
 * stream.
 */
#include "engine/base/diagnostics.h"

QStringList CollectingDiagnostics::texts() const
{
    QStringList out;
    for (const Diagnostic &d : items)
        out << d.text;
    return out;
}

QString CollectingDiagnostics::lastText(Severity severity) const
{
    // report() appends, so the first match from the back is the newest.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->severity == severity)
            return it->text;
    }
    return {};
}

QString StreamDiagnostics::oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first so that CR LF becomes one blank, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line.trimmed();
}

void StreamDiagnostics::report(const Diagnostic &diagnostic)
{
    if (!m_stream)
        return;
    QString line = oneLine(diagnostic.text);
    // The prefixes go on from the inside out, giving "program: where: text".
    if (!diagnostic.where.isEmpty())
        line = diagnostic.where + QStringLiteral(": ") + line;
    if (!m_program.isEmpty())
        line = m_program + QStringLiteral(": ") + line;
    std::fprintf(m_stream, "%s\n", line.toUtf8().constData());
    std::fflush(m_stream);
}
