#include "designer/props/pagenumberpage.h"

#include "engine/base/pagenumbercheck.h"

namespace {

const QString kDefaultFormat = QStringLiteral("Page=%d/%d");
const QString kSplitFormat = QStringLiteral("%d - %d");

} // namespace

bool PagePageLogic::Activate(QString *message)
{
    if (storedShow == 11)
        showRadio = 1;
    else if (storedShow == 1)
        showRadio = 0;
    if (!formHasTable) {
        showRadio = 1;
        position = 0;
    }
    return RefreshSample(message);
}

bool PagePageLogic::RefreshSample(QString *message)
{
    switch (style) {
    case kPage: sample = QStringLiteral("Page = 1"); return true;
    case kKanji: sample = QStringLiteral("頁 1"); return true;
    case kDashed: sample = QStringLiteral("-1-"); return true;
    case kOfTotal:
    case kOfTotalPerBreak:
    case kSplit:
        if (!IsValidPageNumberFormat(format)) {
            if (message)
                *message = PageNumberFormatMessage();
            return false;
        }
        sample = PageNumberSample(format);
        return true;
    default:
        // Nothing chosen (several objects): no sample.
        sample.clear();
        return true;
    }
}

bool PagePageLogic::ChooseStyle(int value, QString *message)
{
    if (value < kPage || value > kSplit)
        return false;
    style = value;
    if ((value == kOfTotal || value == kOfTotalPerBreak) && format.isEmpty())
        format = kDefaultFormat;
    else if (value == kSplit)
        format = kSplitFormat;
    return RefreshSample(message);
}

bool PagePageLogic::UseDefaultFormat(QString *message)
{
    format = kDefaultFormat;
    return RefreshSample(message);
}

bool PagePageLogic::Leave(QString *message)
{
    if (!RefreshSample(message))
        return false;
    // A format left untouched on several objects stays empty: unchanged.
    if (showRadio == 0)
        storedShow = 1;
    else if (showRadio == 1)
        storedShow = 11;
    return true;
}
