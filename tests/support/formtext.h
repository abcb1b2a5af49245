#pragma once
// Writes a form fixture (UTF-8 text under tests/data) as the plain Shift-JIS
// form file the engine reads.

#include "platform/codepage.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QString>

namespace testsupport {

// tests/data/<fixture> written to `path`; false when either file fails.
inline bool WritePlainForm(const char *fixture, const QString &path)
{
    QFile text(DataPath(fixture));
    QFile out(path);
    if (!text.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes =
        platform::encodeText(QString::fromUtf8(text.readAll()), platform::TextCode::ShiftJis);
    return out.write(bytes) == bytes.size();
}

} // namespace testsupport
