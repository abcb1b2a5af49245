/*
 * Defines the shared text lists. Position is meaning here: users index by kind, style or choice
 * number, so inserting or reordering entries changes what existing numbers show.
 */
#include "engine/base/constanttables.h"

// For example, kind 0 is 縦棒 and kind 5 is 円.
const std::array<QString, 19> ChartKindNames = {
    QStringLiteral("縦棒"),
    QStringLiteral("縦棒(積上げ)"),
    QStringLiteral("面"),
    QStringLiteral("縦折れ線"),
    QStringLiteral("レーダー"),
    QStringLiteral("円"),
    QStringLiteral("ドーナツ"),
    QStringLiteral("帯"),
    QStringLiteral("パレート図"),
    QStringLiteral("横棒"),
    QStringLiteral("横棒(積上げ)"),
    QStringLiteral("縦棒_3D角柱"),
    QStringLiteral("縦棒_3D角柱(積上げ)"),
    QStringLiteral("横棒_3D角柱"),
    QStringLiteral("横棒_3D角柱(積上げ)"),
    QStringLiteral("縦棒_3D丸棒"),
    QStringLiteral("縦棒_3D丸棒(積上げ)"),
    QStringLiteral("横棒_3D丸棒"),
    QStringLiteral("横棒_3D丸棒(積上げ)"),
};

const std::array<QString, 4> LineStyleNames = {
    QStringLiteral("実線"),
    QStringLiteral("点線"),
    QStringLiteral("破線"),
    QStringLiteral("帯"),
};

// The index is not the width: index 6 is width 7.
const std::array<QString, 11> LineWidthChoices = {
    QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("3"),
    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("7"),  QStringLiteral("10"),
    QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("40"),
};

// The first two entries are captions, so percentages start at index 2 with 200%.
const std::array<QString, 8> ZoomChoices = {
    QStringLiteral("縦幅倍率"), QStringLiteral("横幅倍率"), QStringLiteral("200%"),
    QStringLiteral("150%"),     QStringLiteral("100%"),     QStringLiteral("75%"),
    QStringLiteral("50%"),      QStringLiteral("25%"),
};

// Not const, unlike the other lists: the entries are empty strings until set.
std::array<QString, 10> BarcodeControlCodeTexts;
