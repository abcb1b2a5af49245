#pragma once
// The logic of the canvas's even-spacing dialog (212 "均等配置") and of its
// grid settings dialog (155 "格子表示設定"): what each field shows, what a
// unit switch converts, what OK checks and with which message. The widgets
// in designer/view only bind fields to these.

#include <QString>

// ---- even spacing

class EvenSpacingLogic {
public:
    // Arrangements: 0 touching the previous one, 1 equal gaps, 2 equal
    // starts, 3 equal sizes.
    static QString Title() { return QStringLiteral("均等配置"); }
    static QString Heading()
    {
        return QStringLiteral("先頭と末尾配置の位置に中間のｵﾌﾞｼﾞｪｸﾄを均等配置");
    }
    static QString ArrangementText(int arrangement);
    static QString UnitText() { return QStringLiteral("単位　01.mm"); }

    int arrangement = 0;
    int length = 0;  // 0.1 mm; 0 computes it

    bool LengthEnabled() const { return arrangement == 1 || arrangement == 2; }
    QString Hint() const;
    QString Caption() const;
    // What the distribution is given: the length only for arrangements 1-3.
    int LengthGiven() const { return arrangement >= 1 ? length : 0; }
};

// ---- grid settings

class GridSettingsLogic {
public:
    static constexpr int kUpperBound = 2147483647;
    enum Field { PitchX, PitchY, StartX, StartY };

    // The values in the unit (0 millimetres, 1 tenths of an inch).
    GridSettingsLogic(double pitchX, double pitchY, double startX, double startY, int unit);

    // A value as the fields show it: two decimals at most, no trailing zeros.
    static QString Format(double value);
    // The message of a value out of its bounds (with the upper bound filled in).
    static QString BoundsMessage(Field field);

    QString text[4];
    int Unit() const { return m_unit; }
    // Switches the unit: the pitches are checked first (a failure leaves
    // every value and the unit as they were and gives the message); then all
    // four are converted, rounded half up to hundredths. The same unit changes
    // nothing. True when the switch was made or not needed.
    bool SwitchUnit(int unit, QString *message);
    // OK: the integer part of each text within its bounds, in the order
    // width, height, left, top; the first failure's message.
    bool Validate(QString *message) const;
    double Value(Field field) const;

private:
    bool inBounds(Field field) const;
    int m_unit = 0;
};
