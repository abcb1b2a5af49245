/*
 * Builds input files in chosen encodings, reads text files through CTextFile and collects all that
 * the reader reports in one value. A test usually encodes text, stores it with writeBytes() and
 * passes the returned path to readAll(). mixedLines() supplies long, repeatable text for it.
 */
#pragma once
// Helpers shared by the text-file and packed-form tests.

#include "engine/base/textfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace textfiletest {

inline QByteArray sjis(const QString &text)
{
    return platform::encodeText(text, platform::TextCode::ShiftJis);
}

inline QByteArray euc(const QString &text)
{
    return platform::encodeText(text, platform::TextCode::EucJp);
}

inline QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

inline QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The path comes back even if the file could not be opened, so a failure shows up later, when
    // the file is read.
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker text keeps a file that can't be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The state of a CTextFile after its last line, copied so that it outlives the reader.
struct ReadResult {
    bool opened = false;
    QStringList lines;
    bool failed = false;  // hasError() after the last line
    QString error;
    int code = 0;
    int lineEnd = -1;
    bool packed = false;
};

inline ReadResult readAll(const QString &path, int option, CTextFile *settings = nullptr)
{
    ReadResult r;
    CTextFile own;
    // A caller that needs settings made beforehand passes its own reader. Otherwise a local one
    // with its defaults is used.
    CTextFile &f = settings ? *settings : own;
    r.opened = f.Open(path, "r", option);
    if (r.opened) {
        QString line;
        while (f.ReadLine(line))
            r.lines << line;
    }
    // The state is taken before Close, so it describes the reading itself, and it is taken after a
    // failed Open as well.
    r.failed = f.hasError();
    r.error = f.lastError();
    r.code = f.m_nCode;
    r.lineEnd = f.m_nLineEnd;
    r.packed = f.m_bPacked;
    f.Close();
    return r;
}

// Text of many lines of different lengths and scripts, so that block
// boundaries fall inside characters and line ends at many places.
inline QStringList mixedLines(int count, bool halfWidthKana)
{
    const QString pieces[] = {
        QStringLiteral("請求書"), QStringLiteral("abc"), QStringLiteral("りんご"),
        QStringLiteral("１２３"), QStringLiteral("ｶﾞｰﾄﾞ"), QStringLiteral(","),
        QStringLiteral("\"品名\""), QStringLiteral(" "), QStringLiteral("表"),
        QStringLiteral("ソ"), QStringLiteral("9"), QStringLiteral("〒"),
    };
    QStringList lines;
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    quint32 x = 7;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator depends on.
        x = x * 1103515245u + 12345u;
        // From 0 to 89 pieces, and 0 gives an empty line. The first x is 3429651764, its upper
        // half 52332, and 52332 % 90 makes 42 pieces.
        const int length = int((x >> 16) % 90);
        QString line;
        for (int k = 0; k < length; ++k) {
            x = x * 1103515245u + 12345u;
            const QString &piece = pieces[(x >> 16) % std::size(pieces)];
            // U+FF76 starts the half-width piece. It is skipped after its number is drawn, so the
            // other pieces are the same with and without it.
            if (!halfWidthKana && piece.startsWith(QChar(0xFF76)))
                continue;
            line += piece;
        }
        lines << line;
    }
    return lines;
}

} // namespace textfiletest
