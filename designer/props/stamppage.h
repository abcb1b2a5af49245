#pragma once
// The approval stamp's page "固有項目" without widgets: seal kind, printing
// date, tag, default person, seal colour, font face and the approval box's
// title.

#include "designer/props/proppage.h"
#include "designer/props/textpages.h"
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QFont;
#include <optional>

class StampPageLogic {
public:
    static constexpr int kMaxTitle = 3;
    static QString OtherFontEntry() { return QStringLiteral("その他"); }

    int sealKind = 0;  // 0 personal seal "認め印", 1 approval seal "承認印"
    int dateAsPrint = 0;
    QString tag;
    QString person;
    COLORREF colour = kColorNotSet;  // drawn red while not set
    QString face;                    // empty draws with the stamp's default face
    QString title;

    // The date box and the title belong to an approval seal.
    bool DateAndTitleEnabled() const { return sealKind == 1; }
    void ChooseSealKind(int kind);

    // The face combo: every palette face once, in palette order, then "その他".
    static QStringList FaceEntries(const QStringList &paletteFaces);
    // A choice in the combo; "その他" runs the registration, which gives the
    // face of the font it added or nothing (cancelled, palette full). True
    // when the combo must be refilled.
    bool ChooseFaceEntry(const QString &entry,
                         const std::function<std::optional<QString>()> &registerFont);

    // Leaving: the tag is checked as every tagged kind's is; the title holds
    // three characters at most.
    PageFocus Leave(const PageLeaveHooks &hooks);
};

// "固有項目" of an approval stamp (dialog 480); stores no page code.
class CStampSetPropPage : public CPropPage {
public:
    explicit CStampSetPropPage(CEditPropSheet &sheet);
    StampPageLogic &Logic() { return m_logic; }
    QRadioButton *SealButton(int kind) const { return m_seals[size_t(kind)]; }
    QCheckBox *DateBox() const { return m_date; }
    QLineEdit *TitleEdit() const { return m_title; }
    QComboBox *FaceCombo() const { return m_face; }

    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool ReadValues() override;
    bool OnKillActive() override;

    // "その他": the font the user picks; nothing when cancelled. Tests
    // answer in place of the font dialog.
    using FontChooser = std::function<std::optional<QString>(QWidget *)>;
    static void SetFontChooserForTests(FontChooser chooser);

private:
    void fillFaces();
    void showEnabling();

    StampPageLogic m_logic;
    std::array<QRadioButton *, 2> m_seals{};
    QCheckBox *m_date = nullptr;
    QLineEdit *m_tag = nullptr;
    QLineEdit *m_person = nullptr;
    ColourSwatchButton *m_colour = nullptr;
    QComboBox *m_face = nullptr;
    QLineEdit *m_title = nullptr;
};

CPropPage *MakeStampPage(CEditPropSheet &sheet);
