/*
 * Builds the widgets of one area's font group and returns pointers to them. The object names and
 * the title come from the caller's ids, while the captions are fixed here. Nothing is connected or
 * filled: the combos come back empty and no radio is checked, so the caller adds both behaviour
 * and values.
 */
#include "designer/props/pages/table/fontareabox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace tablepages {

namespace {

// Paired by position with ids.drawTypes, so both lists must keep the same order.
const char16_t *const kDrawTexts[] = {u"1行分", u"改行のある複数行", u"ワードラップあり",
                                      u"自動折返し"};
const char16_t *const kVposTexts[] = {u"中央", u"下", u"上"};

} // namespace

FontAreaBox MakeFontAreaBox(QWidget *parent, const FontAreaIds &ids, bool twoRows)
{
    FontAreaBox b;
    b.box = new QGroupBox(QString::fromUtf16(ids.title), parent);
    auto *grid = new QGridLayout(b.box);
    b.face = new QComboBox(b.box);
    b.face->setObjectName(QString::fromLatin1(ids.face));
    b.face->setMinimumWidth(160);
    b.size = new QComboBox(b.box);
    b.size->setObjectName(QString::fromLatin1(ids.size));
    grid->addWidget(new QLabel(QStringLiteral("フォント"), b.box), 0, 0);
    grid->addWidget(b.face, 0, 1, 1, 2);
    grid->addWidget(b.size, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("表示方法"), b.box), 1, 0);
    for (size_t i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf16(kDrawTexts[i]), b.box);
        radio->setObjectName(QString::fromLatin1(ids.drawTypes[i]));
        b.drawTypes[i] = radio;
        // With i = 3, two rows put the radio at row 2, column 3, two columns wide; one row puts it
        // at row 1, column 4.
        if (twoRows)
            grid->addWidget(radio, 1 + int(i) / 2, 1 + int(i) % 2 * 2, 1, 2);
        else
            grid->addWidget(radio, 1, 1 + int(i));
    }
    // The vertical position moves down one row when the display types take rows 1 and 2.
    const int vposRow = twoRows ? 3 : 2;
    grid->addWidget(new QLabel(QStringLiteral("縦位置"), b.box), vposRow, 0);
    for (size_t i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf16(kVposTexts[i]), b.box);
        radio->setObjectName(QString::fromLatin1(ids.vpos[i]));
        b.vpos[i] = radio;
        grid->addWidget(radio, vposRow, 1 + int(i));
    }
    return b;
}

} // namespace tablepages
