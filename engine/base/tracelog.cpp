#include "engine/base/tracelog.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QFile>

namespace {

void appendLine(const QString &line)
{
    const QString folder = platform::userDataFolder(QStringLiteral("log_x"));
    if (folder.isEmpty())
        return;
    QFile file(folder + QLatin1Char('/') + QString::asprintf("test_%d_.log", 1));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes;
    if (file.size() == 0)
        bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    QString text = line + QLatin1Char('\n');
    // Every line feed, those inside the caller's text too, becomes CR LF.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    bytes += text.toUtf8();
    file.write(bytes);
}

bool readTraceSetting()
{
    return platform::readSetting(QStringLiteral("Settings"), QStringLiteral("TraceLog"), false)
        .toBool();
}

// -1: no run scope; 0 or 1: the setting read when the current scope began.
thread_local int t_runSetting = -1;

} // namespace

TraceLogRunScope::TraceLogRunScope() : m_previous(t_runSetting)
{
    if (t_runSetting < 0)
        t_runSetting = readTraceSetting() ? 1 : 0;
}

TraceLogRunScope::~TraceLogRunScope()
{
    t_runSetting = m_previous;
}

bool IsTraceLogEnabled()
{
    return t_runSetting >= 0 ? t_runSetting == 1 : readTraceSetting();
}

QString FormatTraceTime(const QTime &time)
{
    return QString::asprintf("  %d:%d:%d:%d", time.hour(), time.minute(), time.second(),
                             time.msec());
}

void WriteDebugLog(const QString &text)
{
    if (!IsTraceLogEnabled())
        return;
    // The time is taken before the file is opened.
    const QString suffix = FormatTraceTime(QTime::currentTime());
    appendLine(text + suffix);
}

void WriteDebugLogLine(const QString &text)
{
    if (!IsTraceLogEnabled())
        return;
    appendLine(text);
}
