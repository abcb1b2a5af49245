/*
 * Holds the texts, unit conversion and checks behind the even-spacing and grid settings dialogs.
 * The grid settings keep their four values as text and parse them when needed, so a field may hold
 * something unreadable between calls. Validate and SwitchUnit share one bounds test. Value turns
 * unreadable text into 0, which looks the same as a typed 0, so run Validate first.
 */
#include "engine/edit/arrangedialogs.h"

#include <cmath>

QString EvenSpacingLogic::ArrangementText(int arrangement)
{
    switch (arrangement) {
    case 0: return QStringLiteral("末尾に接して配置");
    case 1: return QStringLiteral("ｽﾍﾟｰｽ均等配置");
    case 2: return QStringLiteral("先頭位置均等配置");
    case 3: return QStringLiteral("均等サイズに再配置");
    default: return {};
    }
}

QString EvenSpacingLogic::Hint() const
{
    switch (arrangement) {
    case 1:
        return QStringLiteral("入力　先頭と末尾で空白均等配置　　\n0　以外は指定の長さの空白で埋める");
    case 2:
        return QStringLiteral("入力　　先頭と末尾で開始位置均等配置　　\n0　以外は指定の長さで配置する");
    case 3: return QStringLiteral("入力　　サイズを同じにして開始位置均等配置");
    default: return {};
    }
}

QString EvenSpacingLogic::Caption() const
{
    switch (arrangement) {
    case 1: return QStringLiteral("ｽﾍﾟｰｽ長");
    case 2:
    case 3: return QStringLiteral("項目間長");
    default: return {};
    }
}

GridSettingsLogic::GridSettingsLogic(double pitchX, double pitchY, double startX, double startY,
                                     int unit)
    : m_unit(unit == 1 ? 1 : 0)
{
    text[PitchX] = Format(pitchX);
    text[PitchY] = Format(pitchY);
    text[StartX] = Format(startX);
    text[StartY] = Format(startY);
}

QString GridSettingsLogic::Format(double value)
{
    QString shown = QString::number(value, 'f', 2);
    // Zeros are cut only while a decimal point is present, so 10.00 loses its decimals and then
    // the point, giving 10 and not 1.
    while (shown.contains(QLatin1Char('.')) && shown.endsWith(QLatin1Char('0')))
        shown.chop(1);
    if (shown.endsWith(QLatin1Char('.')))
        shown.chop(1);
    return shown;
}

QString GridSettingsLogic::BoundsMessage(Field field)
{
    const char16_t *format = nullptr;
    switch (field) {
    case PitchX: format = u"幅には1～%1の値を入力してください"; break;
    case PitchY: format = u"高さには1～%1の値を入力してください"; break;
    case StartX: format = u"レフトマージンには0～%1の値を入力してください"; break;
    case StartY: format = u"トップマージンには0～%1の値を入力してください"; break;
    }
    return QString::fromUtf16(format).arg(kUpperBound);
}

double GridSettingsLogic::Value(Field field) const
{
    bool ok = false;
    const double value = text[field].trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

bool GridSettingsLogic::inBounds(Field field) const
{
    bool ok = false;
    const double value = text[field].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    // The fraction is dropped before comparing: a pitch of 0.99 counts as 0 and fails, while a
    // start of -0.5 passes as 0.
    const double whole = std::trunc(value);
    const double lower = field == PitchX || field == PitchY ? 1 : 0;
    return whole >= lower && whole <= kUpperBound;
}

bool GridSettingsLogic::Validate(QString *message) const
{
    for (Field field : {PitchX, PitchY, StartX, StartY}) {
        if (!inBounds(field)) {
            if (message)
                *message = BoundsMessage(field);
            return false;
        }
    }
    return true;
}

bool GridSettingsLogic::SwitchUnit(int unit, QString *message)
{
    unit = unit == 1 ? 1 : 0;
    if (unit == m_unit)
        return true;
    // Both pitches are checked before anything is converted, so a refusal leaves no half-converted
    // fields. The starts are not checked here; one that is not a number keeps its text below.
    for (Field field : {PitchX, PitchY}) {
        if (!inBounds(field)) {
            if (message)
                *message = BoundsMessage(field);
            return false;
        }
    }
    for (QString &shown : text) {
        bool ok = false;
        const double value = shown.trimmed().toDouble(&ok);
        if (!ok)
            continue;
        // Hundredths of the new unit, rounded half up: to millimetres
        // v x 2.54, to tenths of an inch v / 2.54.
        const double hundredths = unit == 0 ? value * 254.0 : value * 10000.0 / 254.0;
        // Rounding makes the switch inexact both ways: 10 mm becomes 3.94 tenths of an inch, and
        // switching back gives 10.01 mm.
        shown = Format(std::floor(hundredths + 0.5) / 100.0);
    }
    m_unit = unit;
    return true;
}
