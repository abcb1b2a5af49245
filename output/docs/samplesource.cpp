/*
 * Turns a form's path, a language code and a chosen method into the settings a sample generation
 * works from, and prepares form texts for the generated source. Both path functions start from the
 * same split of the form path, so the sample and its test data share the form's base name in two
 * folders beside the form. Test data goes from file bytes through Shift-JIS decoding and CSV
 * splitting into a fixed array of integers. No state is kept between calls, so the functions may
 * be called in any order.
 */
#include "output/docs/samplesource.h"

#include "engine/base/numtext.h"
#include "engine/data/csvsplit.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace samplesource {

namespace {

// The form's folder and its name without its final extension.
void splitFormPath(const QString &formPath, QString &folder, QString &name)
{
    const QFileInfo info(formPath);
    folder = info.path();
    name = info.completeBaseName();
}

int clampedInt(double value)
{
    // Casting an out-of-range double to int is undefined in C++, so the limits are checked before
    // the cast. NaN and the infinities give 0, 3000000000 gives 2147483647, and 3.9 is cut to 3.
    if (!std::isfinite(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace

QString extension(int language)
{
    static const char *const names[] = {".cpp", ".vb", ".java", ".cs", ".php", ".asp"};
    return language >= 0 && language < 6 ? QString::fromLatin1(names[language]) : QString();
}

QString outputPath(const QString &formPath, int language)
{
    QString folder;
    QString name;
    splitFormPath(formPath, folder, name);
    return QDir(QDir(folder).filePath(QStringLiteral("SourceOut"))).filePath(name + extension(language));
}

QString infPath(const QString &formPath)
{
    QString folder;
    QString name;
    splitFormPath(formPath, folder, name);
    return QDir(QDir(folder).filePath(QStringLiteral("TestData"))).filePath(name + QStringLiteral(".inf"));
}

InfValues parseInfValues(const QByteArray &bytes)
{
    InfValues values{};
    const QString text = platform::decodeText(bytes, platform::TextCode::ShiftJis);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines) {
        QStringList fields;
        const int count = SplitCsvFields(fields, int(values.size()), line);
        if (count <= 0 || TextToNumber(fields.value(0)) != 0)
            continue;
        // A fresh row for each accepted line keeps a short line from inheriting an earlier one's
        // numbers: after "0,5,6", a line "0,7" gives 0, 7 and then zeros.
        InfValues row{};
        for (int i = 0; i < count && i < int(row.size()); ++i)
            row[size_t(i)] = clampedInt(TextToNumber(fields.at(i)));
        values = row;
    }
    return values;
}

bool readInfValues(const QString &path, InfValues &values, QString *error)
{
    // Zeroed before anything can fail, so a refused or unreadable file also leaves the caller with
    // zeros instead of old numbers.
    values = InfValues{};
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.size() > kMaxInfBytes) {
        if (error)
            *error = QStringLiteral("%1: test-data description over %2 bytes").arg(path).arg(kMaxInfBytes);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: not read: %2").arg(path, file.errorString());
        return false;
    }
    // The read is capped as well, so a file that grows after the size check still yields at most
    // kMaxInfBytes.
    values = parseInfValues(file.read(kMaxInfBytes));
    return true;
}

bool methodAllowed(int language, int method, const FormOffers &offers)
{
    const bool windows = language == VC || language == VBNet;
    switch (method) {
    case Individual: return true;
    case TagList: return !windows;
    case Distributor: return offers.distributor;
    case Ado: return windows && offers.connectionAndSql;
    default: return false;
    }
}

int generationMethod(int language, int method, QString *notice)
{
    if (method != TagList || (language != VC && language != VBNet))
        return method;
    if (notice)
        *notice = language == VC
                      ? QStringLiteral("VCのソースコードではＴａｇＬｉｓｔ形式はサポートされていません。Ｔａｇ形式で出力します。")
                      : QStringLiteral("VBのソースコードではＴａｇＬｉｓｔ形式はサポートされていません。Ｔａｇ形式で出力します。");
    return Individual;
}

QString escapeLiteral(const QString &text, int language)
{
    QString out;
    out.reserve(text.size());
    const bool doubling = language == VBNet || language == Asp;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            // A literal may not span lines: the C family spells the break,
            // the Basic family leaves it out.
            if (!doubling)
                out += c == u'\r' ? QStringLiteral("\\r") : QStringLiteral("\\n");
            continue;
        }
        if (doubling) {
            // Only the extra quote is added here; the character itself follows below, so a"b
            // becomes a""b. The other branch works the same way with a backslash, turning $x into
            // \$x for PHP.
            if (c == u'"')
                out += u'"';
        } else if (c == u'\\' || c == u'"' || (language == Php && c == u'$')) {
            out += u'\\';
        }
        out += c;
    }
    return out;
}

QString writtenMessage(const QString &path)
{
    return QStringLiteral("[%1]ファイルの出力を終了しました。").arg(path);
}

} // namespace samplesource
