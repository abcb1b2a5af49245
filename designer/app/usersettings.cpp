/*
 * Keeps the user settings in one table of typed fields, each tying a key to a range, a default, a
 * sheet page and a control, and walks that table to read and write the settings group. The table
 * is built once, on the first call of Fields, and Load and Save then go through it in the same
 * way. Folder, file, pane width and font names lie outside the table and are handled by hand in
 * both. Load must take the fields before the font names, because initialFontsOn decides which
 * names are read. "No colour" is kColorNotSet in the record and -1 in a field.
 */
#include "designer/app/usersettings.h"

#include <QSettings>

namespace designer {

namespace {

// Index i here is slot i of initialFonts. The first key breaks the numbering of the others, so the
// keys cannot be built from the index.
const char *const kFontKeys[4] = {"InitialMainFontName", "InitialFontName2", "InitialFontName3",
                                  "InitialFontName4"};

// A COLORREF holds blue, green and red in its low three bytes, so a real colour is at most this; a
// larger number in the store is out of range.
constexpr qint64 kLargestColour = 0xFFFFFF;

// A colour field: COLORREF in the record, -1 for "none" in the field.
SettingField<UserSettings> colourField(QString key, COLORREF UserSettings::*member,
                                       COLORREF defaultColour, qint64 minimum, int page,
                                       FieldLook look)
{
    SettingField<UserSettings> f;
    f.key = std::move(key);
    f.defaultValue = defaultColour;
    f.minimum = minimum;
    f.maximum = kLargestColour;
    // Both closures hold the member pointer by value, since they outlive this call inside the
    // static table.
    f.get = [member](const UserSettings &s) {
        const COLORREF c = s.*member;
        return c == kColorNotSet ? qint64(-1) : qint64(c);
    };
    // Every negative number becomes "none", the reverse of the getter, which gives -1 for it.
    f.set = [member](UserSettings &s, qint64 v) { s.*member = v < 0 ? kColorNotSet : COLORREF(v); };
    f.page = page;
    f.look = std::move(look);
    return f;
}

std::vector<SettingField<UserSettings>> buildFields()
{
    using F = FieldEditor;
    std::vector<SettingField<UserSettings>> fields;
    // Buttons "01" to "16" in the page's own id order.
    const int buttons[kCustomColours] = {1327, 1328, 1329, 1342, 1330, 1331, 1332, 1333,
                                         1341, 1334, 1335, 1336, 1337, 1338, 1339, 1340};
    const auto defaults = UserSettings::DefaultCustomColours();
    for (int i = 0; i < kCustomColours; ++i) {
        SettingField<UserSettings> f;
        // Padded to two digits: i = 0 gives "UserCustomColor01" and i = 15 gives
        // "UserCustomColor16". The button's caption below is numbered the same way.
        f.key = QStringLiteral("UserCustomColor%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        f.defaultValue = defaults[size_t(i)];
        // A swatch has no "none", so -1 is out of range here, unlike the wizard label colour
        // further down, whose minimum is -1.
        f.minimum = 0;
        f.maximum = kLargestColour;
        // The index is captured by value; a reference to the loop's variable would dangle once the
        // loop ends.
        f.get = [i](const UserSettings &s) { return qint64(s.customColours[size_t(i)]); };
        f.set = [i](UserSettings &s, qint64 v) { s.customColours[size_t(i)] = COLORREF(v); };
        f.page = kUserColourPage;
        f.look = {F::Swatch, buttons[i], QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                  {}};
        fields.push_back(std::move(f));
    }
    fields.push_back(MemberField(QStringLiteral("GraphColorType"), &UserSettings::graphColorType, 0,
                                 0, 1, kUserColourPage,
                                 {F::Radios, 0, QString(),
                                  {{1059, 0, u"17色、ハッチング無し"}, {1060, 1, u"5色、ハッチング"}}}));
    fields.push_back(colourField(QStringLiteral("InitWzdLblColor"), &UserSettings::wizardLabelColour,
                                 0xE1E1E1, -1, kUserColourPage,
                                 {F::OptionalColour, 1343, QStringLiteral("色選択"),
                                  {{1656, -1, u"なし"}, {1657, 0, u"あり"}}}));
    // The values 0 to 7 match the eight radio buttons one to one, so a stored number without a
    // button is out of range.
    fields.push_back(MemberField(
        QStringLiteral("DockPaneMode"), &UserSettings::dockPaneMode, 0, 0, 7, kDockPanePage,
        {F::Radios, 0, QString(),
         {{1035, 0, u"(初心者推奨)\nファイル：左／データ：下"}, {1036, 1, u"ファイル：右／データ：下"},
          {1037, 2, u"ファイル：左／データ：上"}, {1038, 3, u"ファイル：右／データ：上"},
          {1039, 4, u"ファイル：左／データ：右"}, {1040, 5, u"ファイル：右／データ：左"},
          {1041, 6, u"（上級者向け）\nファイル：左／データ：左"},
          {1042, 7, u"（上級者向け）\nファイル：右／データ：右"}}}));
    // The stored number has the opposite sense to the check box: 0 shows the wizard and ticks the
    // box.
    fields.push_back(MemberField(QStringLiteral("StepWzard"), &UserSettings::stepWizard, 0, kAnyNumberMin,
                                 kAnyNumberMax,
                                 kDockPanePage,
                                 {F::CheckTickedAtZero, 1043,
                                  QStringLiteral("作成手順ウイザードを表示する"), {}}));
    fields.push_back(MemberField(
        QStringLiteral("DrawLineOld"), &UserSettings::drawLineOld, 0, kAnyNumberMin, kAnyNumberMax, kNewFormPage,
        {F::Check, 1269,
         QStringLiteral("テーブルマクロで線、四角描画時幅を１文字分大きく描く（Ver2の時の仕様）"), {}}));
    fields.push_back(MemberField(QStringLiteral("MacroRecursive"), &UserSettings::macroRecursive, 0,
                                 kAnyNumberMin, kAnyNumberMax, kNewFormPage,
                                 {F::Check, 1046,
                                  QStringLiteral("マクロを再帰的に読み込む（Ver6からの機能）"), {}}));
    // 2 is the first start's own value: matching on, not yet chosen.
    fields.push_back(MemberField(
        QStringLiteral("FontSizeOriented"), &UserSettings::fontSizeOriented, 2, kAnyNumberMin,
        kAnyNumberMax, kNewFormPage,
        {F::Check, 1018, QStringLiteral("ﾌｫﾝﾄ間で高さが同じになるように　ﾌｫﾝﾄｻｲｽﾞを選択する"), {}}));
    fields.push_back(MemberField(
        QStringLiteral("LadderHiErrFg"), &UserSettings::ladderHeightFine, 1, kAnyNumberMin,
        kAnyNumberMax, kNewFormPage,
        {F::Check, 1476, QStringLiteral("ラダーの高さ指定で　0.01mmの指定を有効にする"), {}}));
    // Besides its radio buttons, this value steers Load: at 0 the first two font names are not
    // taken from the store.
    fields.push_back(MemberField(QStringLiteral("InitialFontFg"), &UserSettings::initialFontsOn, 0,
                                 kAnyNumberMin, kAnyNumberMax, kFontPage,
                                 {F::Radios, 0, QString(),
                                  {{1682, 0, u"通常　（フォント３、４に追加してください）"},
                                   {1683, 1, u"ユーザ指定　（このPCでの設定）"}}}));
    return fields;
}

bool isColour(const SettingField<UserSettings> &f)
{
    // The kind of editor is what marks a field as a colour. Load and Save use this to translate
    // "none", so a colour field given another editor would miss that translation.
    return f.look.editor == FieldEditor::Swatch || f.look.editor == FieldEditor::OptionalColour;
}

} // namespace

const std::vector<SettingField<UserSettings>> &UserSettings::Fields()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<SettingField<UserSettings>> fields = buildFields();
    return fields;
}

std::array<COLORREF, kCustomColours> UserSettings::DefaultCustomColours()
{
    // All sixteen start white and the first six are then overwritten, which leaves numbers 07 to
    // 16 white. Blue is the high byte, so 0x800000 is navy and not maroon.
    std::array<COLORREF, kCustomColours> colours{};
    colours.fill(0xFFFFFF);
    const COLORREF first[] = {0x800000, 0x808000, 0x000080, 0x800080, 0x008000, 0x808080};
    std::copy(std::begin(first), std::end(first), colours.begin());
    return colours;
}

void UserSettings::Load(QSettings &store)
{
    store.beginGroup(QLatin1String(kUserSettingsGroup));
    // The present value is passed as the default, so a missing key leaves the member as it was.
    lastFolder = store.value(QStringLiteral("kqzdir"), lastFolder).toString();
    lastFile = store.value(QStringLiteral("kqzfile"), lastFile).toString();
    bool ok = false;
    // A missing or unreadable width clears ok, and paneWidth then keeps its value.
    const int width = store.value(QStringLiteral("SubViewWidth")).toInt(&ok);
    if (ok)
        paneWidth = width;

    for (const SettingField<UserSettings> &f : Fields()) {
        // A missing key gives an invalid variant, whose conversion clears ok just as unreadable
        // text does; both cases take the field's default.
        qint64 value = store.value(f.key).toLongLong(&ok);
        if (!ok) {
            value = f.defaultValue;
        } else if (isColour(f) && value == qint64(kColorNotSet)) {
            value = -1;  // written as an unsigned colour
        } else if (f.key == QLatin1String("GraphColorType")) {
            // Only the low byte counts: 257 reads as 1, while 255 reads as -1 and so falls outside
            // 0 to 1.
            value = qint8(value);  // kept as a signed byte
        }
        f.Load(*this, value);
    }
    initialFonts = {};
    for (int i = 0; i < 4; ++i) {
        // Without initial fonts the first two are the designer's own choice.
        if (!initialFontsOn && i < 2)
            continue;
        // A missing name reads as empty, and a longer one is cut to kMaxFontName characters.
        initialFonts[size_t(i)] =
            store.value(QLatin1String(kFontKeys[i])).toString().left(kMaxFontName);
    }
    // This rests on initialFontsOn as just loaded. While it is 0, names stored for the first two
    // slots are ignored, and the next Save writes these two over them.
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
    // Written as text; Load's toInt reads it back.
    store.setValue(QStringLiteral("SubViewWidth"), QString::number(paneWidth));
    for (const SettingField<UserSettings> &f : Fields()) {
        // Colours go out unsigned, with -1 turned into kColorNotSet, which Load turns back. Other
        // values are narrowed to int.
        const qint64 value = f.get(*this);
        if (isColour(f))
            store.setValue(f.key, uint(value < 0 ? kColorNotSet : COLORREF(value)));
        else
            store.setValue(f.key, int(value));
    }
    // The four names are written whether or not initialFontsOn is set.
    for (int i = 0; i < 4; ++i)
        store.setValue(QLatin1String(kFontKeys[i]), initialFonts[size_t(i)]);
    store.endGroup();
}

} // namespace designer
