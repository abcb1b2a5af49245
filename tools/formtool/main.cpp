// formtool: the developer's command-line tool for form files.
//
//   formtool unpack IN OUT   packed form -> its text as stored (UTF-8)
//   formtool pack IN OUT     form text (UTF-8, or a plain Shift-JIS form) -> packed form
//   formtool resave IN OUT   read the form into the engine and write it again
//
// Every failure ends with one line on stderr and a non-zero exit.

#include "engine/engine.h"
#include "engine/model/textfile.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int usage()
{
    std::fprintf(stderr, "usage: formtool --version | unpack IN OUT | pack IN OUT | resave IN OUT\n");
    return kExitUsage;
}

int fail(const char *command, const QString &reason)
{
    std::fprintf(stderr, "formtool %s: %s\n", command, reason.toUtf8().constData());
    return kExitFailure;
}

QString argText(const char *arg)
{
    return QString::fromLocal8Bit(arg);
}

int unpack(const QString &in, const QString &out)
{
    CTextFile file;
    if (!file.Open(in, "r", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return fail("unpack", in + QStringLiteral(": ") + file.lastError());
    QString text;
    QString line;
    while (file.ReadLine(line))
        text += line;
    const bool error = file.hasError();
    const QString reason = file.lastError();
    file.Close();
    if (error)
        return fail("unpack", in + QStringLiteral(": ") + reason);
    if (text.isEmpty())
        return fail("unpack", in + QStringLiteral(": no text in the packed file"));
    QString why;
    if (!platform::writeFileAtomically(out, text.toUtf8(), &why))
        return fail("unpack", out + QStringLiteral(": ") + why);
    return 0;
}

int pack(const QString &in, const QString &out)
{
    QFile source(in);
    if (!source.open(QIODevice::ReadOnly))
        return fail("pack", in + QStringLiteral(": ") + source.errorString());
    QByteArray bytes = source.readAll();
    source.close();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text;
    bool ok = false;
    text = platform::decodeText(bytes, platform::TextCode::Utf8, true, &ok);
    if (!ok)  // a plain form file is Shift-JIS
        text = platform::decodeText(bytes, platform::TextCode::ShiftJis, true, &ok);
    if (!ok)
        return fail("pack", in + QStringLiteral(": neither UTF-8 nor Shift-JIS text"));
    if (text.isEmpty())
        return fail("pack", in + QStringLiteral(": empty file"));
    CTextFile file;
    file.m_nLineEnd = 0;  // the text keeps the line ends it has
    if (!file.Open(out, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return fail("pack", out + QStringLiteral(": ") + file.lastError());
    const bool written = file.WriteLine(text);
    if (!file.Close() || !written)
        return fail("pack", out + QStringLiteral(": ") + file.lastError());
    return 0;
}

int resave(const QString &in, const QString &out)
{
    CShowCtrl engine;
    QStringList messages;
    engine.m_messageHandler = [&](const QString &text) { messages.append(text); };
    const QString path = QFileInfo(in).absoluteFilePath();
    if (!engine.ReadFormFile(path, nullptr, 0)) {
        QString reason = engine.m_strFormFileError;
        if (reason.isEmpty() && !messages.isEmpty())
            reason = messages.back();
        return fail("resave", in + QStringLiteral(": not read: ") + reason);
    }
    if (engine.m_bUnsupportedContent)
        return fail("resave", in + QStringLiteral(": holds content this version does not "
                                                  "keep (saving would lose it)"));
    engine.m_bFormLoaded = 1;
    engine.m_strFormPath = path;
    if (!engine.WriteFormFile(QFileInfo(out).absoluteFilePath()))
        return fail("resave", out + QStringLiteral(": not written: ")
                                  + engine.m_strFormFileError);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return usage();
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("formtool %s\n", engine::versionText().toUtf8().constData());
        return 0;
    }
    if (argc != 4)
        return usage();
    const QString in = argText(argv[2]);
    const QString out = argText(argv[3]);
    if (std::strcmp(argv[1], "unpack") == 0)
        return unpack(in, out);
    if (std::strcmp(argv[1], "pack") == 0)
        return pack(in, out);
    if (std::strcmp(argv[1], "resave") == 0)
        return resave(in, out);
    return usage();
}
