#include "designer/props/stamppage.h"

void StampPageLogic::ChooseSealKind(int kind)
{
    if (kind == 0 || kind == 1)
        sealKind = kind;
}

QStringList StampPageLogic::FaceEntries(const QStringList &paletteFaces)
{
    QStringList entries;
    for (const QString &name : paletteFaces) {
        if (!entries.contains(name))
            entries << name;
    }
    entries << OtherFontEntry();
    return entries;
}

bool StampPageLogic::ChooseFaceEntry(const QString &entry,
                                     const std::function<std::optional<QString>()> &registerFont)
{
    if (entry != OtherFontEntry()) {
        face = entry;
        return false;
    }
    const std::optional<QString> added = registerFont ? registerFont() : std::nullopt;
    if (!added)
        return false;
    face = *added;
    return true;
}

PageFocus StampPageLogic::Leave(const PageLeaveHooks &hooks)
{
    if (title.size() > kMaxTitle) {
        if (hooks.message)
            hooks.message(PageLengthPrompt(kMaxTitle));
        return PageFocus::Title;
    }
    if (hooks.validateTag && !hooks.validateTag(tag))
        return PageFocus::Tag;
    return PageFocus::None;
}
