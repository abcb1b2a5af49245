/*
 * Keeps the view's settings in a small text file of five lines. ReadViewSettings tries the
 * candidate paths in order and parses the first usable file; WriteViewSettings formats the record
 * and replaces the user's own file. ParseViewSettings and FormatViewSettings must agree on the
 * line order, while the field table supplies the ranges and defaults applied after parsing.
 */
#include "designer/view/viewsettings.h"

#include "engine/base/formgrammar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace designer {

// The switches accept any 32-bit number, while the choices and the colour have tight ranges: a
// bindingHoleEdge of 7 lies outside 0 to 3 and loads as 0.
const std::vector<SettingField<ViewSettings>> &ViewSettingFields()
{
    using F = FieldEditor;
    constexpr int page = kPaperDisplayPage;
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<SettingField<ViewSettings>> fields = {
        MemberField(QStringLiteral("1.1"), &ViewSettings::rulersFromPaperEdge, 0, kAnyNumberMin, kAnyNumberMax, page,
                    {F::Check, 1168,
                     QStringLiteral("位置表示の原点を用紙の端からにする　"
                                    "（通常は用紙の上と左からそれぞれ5mmで設定されている）"),
                     {}}),
        MemberField(QStringLiteral("1.2"), &ViewSettings::printerAreaFrame, 0, kAnyNumberMin, kAnyNumberMax, page,
                    {F::Check, 1169,
                     QStringLiteral("現在選択されているプリンタの印刷可能領域を表示する"), {}}),
        MemberField(QStringLiteral("2.1"), &ViewSettings::bindingHoles, 0, kAnyNumberMin, kAnyNumberMax, page,
                    {F::Check, 1183, QStringLiteral("パンチ穴確認位置表示"), {}}),
        MemberField(QStringLiteral("2.2"), &ViewSettings::bindingHoleEdge, 0, 0, 3, page,
                    {F::Radios, 0, QString(),
                     {{1184, 0, u"上に表示"}, {1185, 1, u"左に表示"}, {1170, 2, u"右に表示"},
                      {1055, 3, u"自動"}}}),
        MemberField(QStringLiteral("3"), &ViewSettings::gridColour, -1, -1, 0xFFFFFF, page,
                    {F::GridColour, 1267, QStringLiteral("色設定"),
                     {{1265, -1, u"通常"}, {1266, 0, u"色変更"}}}),
        MemberField(QStringLiteral("4"), &ViewSettings::gridStyle, 0, 0, 1, page,
                    {F::Radios, 0, QString(), {{1474, 0, u"線"}, {1475, 1, u"点"}}}),
        MemberField(QStringLiteral("5"), &ViewSettings::dropBinding, 0, kAnyNumberMin, kAnyNumberMax, page,
                    {F::Check, 1044, QStringLiteral("各種アイテム追加時の自動化を行う"), {}}),
    };
    return fields;
}

ViewSettings ParseViewSettings(const QByteArray &text, ViewSettings base)
{
    // These three start from their defaults and not from base, so a shorter file resets them. The
    // binding hole values of base survive only when the text has no second line.
    base.gridColour = -1;
    base.gridStyle = 0;
    base.dropBinding = 0;
    const QStringList lines = QString::fromLocal8Bit(text).split(u'\n');
    // A file ending in a line break has no further line after it.
    const qsizetype count = lines.size() - (text.endsWith('\n') ? 1 : 0);
    // Without a comma the second number becomes 0, so "1" reads as 1 and 0.
    auto pair = [](QStringView line, int *first, int *second) {
        const qsizetype comma = line.indexOf(u',');
        *first = formfile::parseInt(comma < 0 ? line : line.left(comma));
        *second = comma < 0 ? 0 : formfile::parseInt(line.mid(comma + 1));
    };
    // Lines after the fifth are ignored. Empty text still yields one empty line, so the first pair
    // is read in any case.
    for (qsizetype n = 0; n < std::min<qsizetype>(count, 5); ++n) {
        const QStringView line = QStringView(lines[n]).left(kViewSettingsLineLength);
        switch (n) {
        case 0: pair(line, &base.rulersFromPaperEdge, &base.printerAreaFrame); break;
        case 1: pair(line, &base.bindingHoles, &base.bindingHoleEdge); break;
        // The colour and style lines are written with a trailing comma and passed on whole, so
        // this relies on parseInt taking the number in front of it.
        case 2: base.gridColour = formfile::parseInt(line); break;
        case 3: base.gridStyle = formfile::parseInt(line); break;
        case 4: base.dropBinding = formfile::parseInt(line); break;
        default: break;
        }
    }
    // Runs last because the numbers above are stored unchecked.
    SanitiseFields(ViewSettingFields(), base);
    return base;
}

// Values 1, 0, 1, 3, -1, 0, 0 give the lines "1,0", "1,3", "-1,", "0," and "0", each ended by a
// line break. ParseViewSettings depends on this order.
QByteArray FormatViewSettings(const ViewSettings &s)
{
    return QStringLiteral("%1,%2\n%3,%4\n%5,\n%6,\n%7\n")
        .arg(s.rulersFromPaperEdge)
        .arg(s.printerAreaFrame)
        .arg(s.bindingHoles)
        .arg(s.bindingHoleEdge)
        .arg(s.gridColour)
        .arg(s.gridStyle)
        .arg(s.dropBinding)
        .toLatin1();
}

QString ViewSettingsWritePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QLatin1String(kViewSettingsFile));
}

// The user's own file comes first, so it overrides the one beside the program, which is only read
// and never written here.
QStringList ViewSettingsReadPaths()
{
    return {ViewSettingsWritePath(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kViewSettingsFile))};
}

// Files are not merged: the first one that opens and is small enough supplies everything, and the
// defaults apply if there is none. A warning about an oversized file stays set even when a later
// file is read.
ViewSettings ReadViewSettings(QString *warning)
{
    for (const QString &path : ViewSettingsReadPaths()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (file.size() > kViewSettingsMaxBytes) {
            if (warning)
                *warning = path + QStringLiteral(": larger than %1 bytes, not read")
                                      .arg(kViewSettingsMaxBytes);
            continue;
        }
        // The limit is given again so that the read stays bounded even if the file has grown since
        // the size test.
        return ParseViewSettings(file.read(kViewSettingsMaxBytes));
    }
    return ViewSettings{};
}

bool WriteViewSettings(const ViewSettings &settings, QString *error)
{
    const QString path = ViewSettingsWritePath();
    const QByteArray text = FormatViewSettings(settings);
    // A file that already says this is left alone: the view writes its
    // settings when it goes, and a save is a synchronised write to disk.
    if (QFile current(path); current.open(QIODevice::ReadOnly)
                             && current.size() == text.size() && current.readAll() == text)
        return true;
    // QSaveFile does not create folders. A failure here is not tested because the open below then
    // fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The text goes to a temporary file that replaces the old one only on commit, so a failed
    // write leaves the previous settings intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": not written: ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace designer
