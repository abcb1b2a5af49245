/*
 * Turns the font palette of a CShowCtrl into a face combo and a size combo and reads the two
 * selections back as a palette number. The size combo depends on the face: it is refilled for each
 * newly chosen face, and its item data carries the palette numbers. The way back goes through the
 * label "face points", built alike on both sides. SelectFontInCombos searches the items already
 * present, so the face combo must be filled first. The remaining helpers draw the fill pattern
 * entries and test typed texts. The palette and the widgets hold the state; nothing is kept here
 * between calls.
 */
#include "designer/props/pagehelpers.h"

#include "designer/props/fontpalette.h"
#include "designer/props/linepages.h"
#include "designer/props/textpagecommon.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <QComboBox>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace designer {

namespace {

// A null font gives an empty face name, so callers can compare palette slots without checking each
// pointer.
QString faceOf(const CFont *font)
{
    return font ? QString::fromUtf16(font->description().lfFaceName) : QString();
}

// Stands in for the remembered size when none is selected or its text is no number. With sizes 8,
// 10 and 12 it selects 10: both 8 and 10 lie within 2 points, and the later one wins.
constexpr int kNoSizeChosen = 9;

// One pattern's picture: black on white, a frame around it.
QPixmap patternPicture(int pattern)
{
    // Patterns 0 to 9 index kHatches and 10 to 15 index the six gradient directions, so the
    // argument must stay below 16.
    QPixmap picture(kPatternImageWidth, kPatternImageHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // One pixel smaller on each side, which leaves room for the frame drawn last.
    const QRect inner(1, 1, kPatternImageWidth - 2, kPatternImageHeight - 2);
    static constexpr Qt::BrushStyle kHatches[10] = {
        Qt::SolidPattern,   Qt::BDiagPattern, Qt::DiagCrossPattern, Qt::CrossPattern,
        Qt::FDiagPattern,   Qt::HorPattern,   Qt::VerPattern,       Qt::Dense5Pattern,
        Qt::Dense3Pattern,  Qt::Dense4Pattern};
    if (pattern < 10) {
        painter.fillRect(inner, QBrush(pattern == 0 ? Qt::gray : Qt::black, kHatches[pattern]));
    } else {
        // Dark at the start of the direction, light at its end; the centre
        // directions are dark in the middle.
        const QPointF starts[6][2] = {
            {inner.topLeft(), inner.topRight()},        {inner.topRight(), inner.topLeft()},
            {QPointF(inner.center().x(), 0), inner.topLeft()},
            {inner.topLeft(), inner.bottomLeft()},      {inner.bottomLeft(), inner.topLeft()},
            {QPointF(0, inner.center().y()), inner.topLeft()}};
        const int d = pattern - 10;
        QLinearGradient gradient(starts[d][0], starts[d][1]);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::white);
        // These two gradients start at the centre and run to one edge only; reflecting them makes
        // the other half fade to white as well.
        if (d == 2 || d == 5)
            gradient.setSpread(QGradient::ReflectSpread);
        painter.fillRect(inner, gradient);
    }
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than the given size, so the less one
    // keeps the right and bottom lines inside the picture.
    painter.drawRect(0, 0, kPatternImageWidth - 1, kPatternImageHeight - 1);
    return picture;
}

} // namespace

QString OtherFontEntry()
{
    return QStringLiteral(u"その他");
}

QStringList FontFaceItems(const CShowCtrl &engine)
{
    QStringList faces;
    for (int i = 0; i < engine.FontCount(); ++i) {
        const QString face = faceOf(engine.FontAt(i));
        if (!faces.contains(face, Qt::CaseSensitive))
            faces << face;
    }
    faces << OtherFontEntry();
    return faces;
}

std::vector<FontSizeEntry> FontSizeEntries(const CShowCtrl &engine, const QString &face)
{
    std::vector<FontSizeEntry> entries;
    for (int i = 0; i < engine.FontCount(); ++i) {
        if (faceOf(engine.FontAt(i)) == face)
            entries.push_back({engine.Editor().PaletteFontPoints(i), i});
    }
    // The stable sort keeps fonts of equal size in palette order, so an exact match in
    // ChooseFontSizeEntry finds the lowest palette number first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FontSizeEntry &a, const FontSizeEntry &b) {
                         return a.points < b.points;
                     });
    return entries;
}

int ChooseFontSizeEntry(const std::vector<FontSizeEntry> &entries, int remembered)
{
    if (entries.empty())
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].points == remembered)
            return int(i);
    // The loop does not stop at the first near size: for 8, 10, 12 and a remembered 11 it passes
    // 10 and ends on 12. A remembered 20 is near none of them and falls back to entry 0.
    int near = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (std::abs(entries[i].points - remembered) <= 2)
            near = int(i);
    return near >= 0 ? near : 0;
}

int FindFontByLabel(const QString &label, const CShowCtrl &engine)
{
    for (int i = 0; i < engine.FontCount(); ++i) {
        const QString own = QStringLiteral("%1 %2").arg(faceOf(engine.FontAt(i)))
                                .arg(engine.Editor().PaletteFontPoints(i));
        if (own == label)
            return i;
    }
    return -1;
}

void FillFontFaceCombo(QComboBox *face, const CShowCtrl &engine)
{
    face->clear();
    face->addItems(FontFaceItems(engine));
    // Adding items to an empty combo selects the first one by itself; this undoes that, so no face
    // appears chosen that nobody picked.
    face->setCurrentIndex(-1);
}

void FillFontSizeCombo(QComboBox *size, const QString &face, const CShowCtrl &engine)
{
    size->clear();
    for (const FontSizeEntry &entry : FontSizeEntries(engine, face))
        size->addItem(QString::number(entry.points), entry.index);
    size->setCurrentIndex(-1);
}

void SelectFontInCombos(QComboBox *face, QComboBox *size, const CFont *font,
                        const CShowCtrl &engine)
{
    face->setCurrentIndex(-1);
    size->setCurrentIndex(-1);
    if (!font)
        return;
    const QString name = faceOf(font);
    // A face missing from the palette leaves the face combo unselected and the size combo empty,
    // and both loops below then find nothing.
    SelectComboText(face, name);
    FillFontSizeCombo(size, name, engine);
    // The same font object is looked for first, because several entries of one face can share a
    // size and only the pointer tells them apart.
    for (int i = 0; i < size->count(); ++i) {
        if (engine.FontAt(size->itemData(i).toInt()) == font) {
            size->setCurrentIndex(i);
            return;
        }
    }
    // A font of no palette entry: the entry of the same height.
    const int height = font->description().lfHeight;
    for (int i = 0; i < size->count(); ++i) {
        const CFont *own = engine.FontAt(size->itemData(i).toInt());
        if (own && own->description().lfHeight == height) {
            size->setCurrentIndex(i);
            return;
        }
    }
}

int FindFontFromCombos(const QComboBox *face, const QComboBox *size, const CShowCtrl &engine)
{
    // A missing size needs no such test: the text then ends in a space, which no label does, and
    // the search gives -1.
    if (face->currentIndex() < 0)
        return -1;
    return FindFontByLabel(face->currentText() + u' ' + size->currentText(), engine);
}

int OnFontFaceComboChange(QComboBox *face, QComboBox *size, const CShowCtrl &engine)
{
    bool ok = false;
    // Read before the refill below, which clears the size combo.
    const int chosen = size->currentIndex() >= 0 ? size->currentText().toInt(&ok) : 0;
    const int remembered = ok ? chosen : kNoSizeChosen;
    const QString name = face->currentText();
    const std::vector<FontSizeEntry> entries = FontSizeEntries(engine, name);
    FillFontSizeCombo(size, name, engine);
    // The index fits the combo because FillFontSizeCombo lists the same entries in the same order;
    // -1 for an empty list clears the selection.
    size->setCurrentIndex(ChooseFontSizeEntry(entries, remembered));
    return FindFontFromCombos(face, size, engine);
}

CFont *ChooseFontFace(QComboBox *face, QComboBox *size, int index, CFont *current,
                      CShowCtrl &engine, QWidget *parent)
{
    if (face->itemText(index) == OtherFontEntry()) {
        const int added = RegisterFontByDialog(engine, parent, false);
        CFont *chosen = added >= 0 ? engine.FontAt(added) : current;
        // The dialog may have added a face, and "その他" must not remain the shown selection, so the
        // combo is rebuilt before the font is selected.
        FillFontFaceCombo(face, engine);
        if (chosen)
            SelectFontInCombos(face, size, chosen, engine);
        else
            FillFontSizeCombo(size, face->itemText(0), engine);
        return chosen;
    }
    const int found = OnFontFaceComboChange(face, size, engine);
    return found >= 0 ? engine.FontAt(found) : engine.DefaultFont();
}

void FillLineImageCombo(QComboBox *combo, bool patternsOnly)
{
    const QStringList &names = FillPatternNames();
    const int count = patternsOnly ? kLinePatternCount : int(names.size());
    // Taken before clear() drops it, so a refill keeps the chosen position. If 12 was chosen and
    // only the 10 patterns are listed now, nothing is selected.
    const int chosen = combo->currentIndex();
    combo->clear();
    combo->setIconSize(QSize(kPatternImageWidth, kPatternImageHeight));
    for (int i = 0; i < count; ++i)
        combo->addItem(QIcon(patternPicture(i)), names[i]);
    combo->setCurrentIndex(chosen < count ? chosen : -1);
}

void SelectComboText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(-1);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

int CheckNumberText(const QString &text, int minimum, int maximum)
{
    // The condition asks whether a number was read, not whether it is nonzero, so a typed 0 is
    // checked against the limits too.
    if (const std::optional<int> value = ReadPageNumber(text, 0))
        return *value < minimum || *value > maximum ? 1 : 0;
    // ReadPageNumber takes nine digits at most: a longer number is read by a
    // checked conversion, and one too long for any integer is out of range.
    bool digits = !text.isEmpty() && text != u"-";
    for (int i = 0; i < text.size() && digits; ++i) {
        const QChar c = text.at(i);
        // A minus counts only in first place, so "1-2" is not a number; a lone "-" was already
        // ruled out above.
        digits = (c >= u'0' && c <= u'9') || (i == 0 && c == u'-');
    }
    if (!digits)
        return 2;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return !ok || value < minimum || value > maximum ? 1 : 0;
}

bool StripDataReference(const QString &tag)
{
    // Only tests, the tag stays as it is: "a(1)" gives true, "@a(1)" and "a" give false.
    return tag.contains(u'(') && !tag.contains(u'@');
}

} // namespace designer
