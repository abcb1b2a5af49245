#include "designer/app/usersettings.h"

#include <QSettings>

namespace designer {

namespace {

const char *const kFontKeys[4] = {"InitialMainFontName", "InitialFontName2", "InitialFontName3",
                                  "InitialFontName4"};

QString colourKey(int index)
{
    return QStringLiteral("UserCustomColor%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// A value read over `target` only when the store holds one that is a number.
void readNumber(const QSettings &store, const char *key, int *target)
{
    bool ok = false;
    const int value = store.value(QLatin1String(key)).toInt(&ok);
    if (ok)
        *target = value;
}

void readColour(const QSettings &store, const QString &key, COLORREF *target)
{
    bool ok = false;
    const uint value = store.value(key).toUInt(&ok);
    if (ok)
        *target = COLORREF(value);
}

} // namespace

std::array<COLORREF, kCustomColours> UserSettings::DefaultCustomColours()
{
    std::array<COLORREF, kCustomColours> colours{};
    colours.fill(0xFFFFFF);
    const COLORREF first[] = {0x800000, 0x808000, 0x000080, 0x800080, 0x008000, 0x808080};
    std::copy(std::begin(first), std::end(first), colours.begin());
    return colours;
}

void UserSettings::Load(QSettings &store)
{
    store.beginGroup(QLatin1String(kUserSettingsGroup));
    lastFolder = store.value(QStringLiteral("kqzdir"), lastFolder).toString();
    lastFile = store.value(QStringLiteral("kqzfile"), lastFile).toString();
    readNumber(store, "SubViewWidth", &paneWidth);

    customColours = DefaultCustomColours();
    wizardLabelColour = 0xE1E1E1;
    for (int i = 0; i < kCustomColours; ++i)
        readColour(store, colourKey(i), &customColours[size_t(i)]);
    readColour(store, QStringLiteral("InitWzdLblColor"), &wizardLabelColour);

    dockPaneMode = stepWizard = macroRecursive = drawLineOld = 0;
    fontSizeOriented = 2;
    ladderHeightFine = 1;
    graphColorType = 0;
    initialFontsOn = 0;
    initialFonts = {};
    readNumber(store, "DockPaneMode", &dockPaneMode);
    readNumber(store, "StepWzard", &stepWizard);
    readNumber(store, "MacroRecursive", &macroRecursive);
    readNumber(store, "DrawLineOld", &drawLineOld);
    readNumber(store, "FontSizeOriented", &fontSizeOriented);
    readNumber(store, "LadderHiErrFg", &ladderHeightFine);
    readNumber(store, "GraphColorType", &graphColorType);
    graphColorType &= 0xFF;
    readNumber(store, "InitialFontFg", &initialFontsOn);
    for (int i = 0; i < 4; ++i) {
        // Without initial fonts the first two are the designer's own choice.
        if (!initialFontsOn && i < 2)
            continue;
        initialFonts[size_t(i)] = store.value(QLatin1String(kFontKeys[i])).toString();
    }
    if (!initialFontsOn) {
        initialFonts[0] = QStringLiteral("MS 明朝");
        initialFonts[1] = QStringLiteral("MS ゴシック");
    }
    store.endGroup();
}

void UserSettings::Save(QSettings &store) const
{
    store.beginGroup(QLatin1String(kUserSettingsGroup));
    store.setValue(QStringLiteral("kqzdir"), lastFolder);
    store.setValue(QStringLiteral("kqzfile"), lastFile);
    store.setValue(QStringLiteral("SubViewWidth"), QString::number(paneWidth));
    for (int i = 0; i < kCustomColours; ++i)
        store.setValue(colourKey(i), uint(customColours[size_t(i)]));
    store.setValue(QStringLiteral("InitWzdLblColor"), uint(wizardLabelColour));
    store.setValue(QStringLiteral("DockPaneMode"), dockPaneMode);
    store.setValue(QStringLiteral("StepWzard"), stepWizard);
    store.setValue(QStringLiteral("MacroRecursive"), macroRecursive);
    store.setValue(QStringLiteral("DrawLineOld"), drawLineOld);
    store.setValue(QStringLiteral("FontSizeOriented"), fontSizeOriented);
    store.setValue(QStringLiteral("LadderHiErrFg"), ladderHeightFine);
    store.setValue(QStringLiteral("GraphColorType"), graphColorType);
    store.setValue(QStringLiteral("InitialFontFg"), initialFontsOn);
    for (int i = 0; i < 4; ++i)
        store.setValue(QLatin1String(kFontKeys[i]), initialFonts[size_t(i)]);
    store.endGroup();
}

} // namespace designer
