// setCommand: the control's general settings entry. Categories and items are
// compared exactly (case matters); calls before start are queued and replayed
// in call order right after the form is opened.

#include "control/core/tavrinxctrl.h"

#include "control/core/dispatch.h"
#include "output/print/printerdefaults.h"

#include <optional>

namespace {

// The copies a script asks for, read as the control reads its numbers (the
// leading digits): no number is 0, which leaves the form's copies; any other
// count outside the print dialogs' range is refused (the scheduler refuses a
// huge one, and takes a negative one as one copy).
std::optional<int> scriptCopies(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t.at(i) == u'-';
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        ++i;
    while (i < t.size() && t.at(i) == u'0')
        ++i;
    const qsizetype start = i;
    while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
        ++i;
    if (i == start)
        return 0;
    if (negative || i - start > 3)
        return std::nullopt;
    const int copies = t.mid(start, i - start).toInt();
    if (copies < kMinCopies || copies > kMaxCopies)
        return std::nullopt;
    return copies;
}

bool hasExcelSettings(const CShowCtrl &engine)
{
    // The form's "Excel output" switch; the other values have defaults in
    // every form.
    return engine.m_doc.output.m_excelConv[0] != 0;
}

} // namespace

bool CTavrinXCtrl::setCommand(const QString &operation, const QString &property,
                              const QString &tag, const QString &value1, const QString &value2)
{
    if (!IsStarted()) {
        m_Commands.push_back(COMMAND{operation, property, tag, value1, value2});
        m_nCallFlags |= kHomeOrCommandPending;
        return true;
    }
    if (operation == u"printer") {
        if (property == u"DeviceName") {
            m_strDeviceName = value1;
            if (value1.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0) {
                m_strDeviceName = kPdfDevice;
                m_strPdfPath = value2;
            } else if (value1.compare(QStringLiteral("EXCEL"), Qt::CaseInsensitive) == 0) {
                if (hasExcelSettings(m_Engine)) {
                    m_strDeviceName = kExcelDevice;
                    m_strExcelPath = value2;
                    m_bExcelOutput = 1;
                } else {
                    ShowMessage(QStringLiteral("フォームにEXCEL出力設定が無いので出力できません"));
                }
            }
            return true;
        }
        if (property == u"DefaultSource") {
            m_strDefaultSource = value1;
            return true;
        }
        if (property == u"Copies") {
            const std::optional<int> copies = scriptCopies(value1);
            if (!copies)
                return false;
            m_nCopies = *copies;
            return true;
        }
        if (property == u"Duplex") {
            m_nDuplex = control::LeadingInteger(value1);
            return true;
        }
        if (property == u"Margin") {
            m_nMarginX = control::LeadingInteger(value1);
            m_nMarginY = control::LeadingInteger(value2);
            return true;
        }
        if (property == u"DisableElectronicPrinter") {
            m_nNoElectronicPrinter = control::LeadingInteger(value1);
            return true;
        }
        if (property == u"NoActionZerosizeData") {
            m_bNoActionZeroSizeData = control::LeadingInteger(value1);
            return true;
        }
        return false;
    }
    if (operation == u"pdf") {
        if (property == u"DeSelect") {
            m_bPdfOutput = 0;
            return true;
        }
        return property == u"DisAble";
    }
    if (operation == u"excel") {
        if (property == u"path") {
            m_bExcelOutput = 1;
            m_strExcelPath = value1;
            return true;
        }
        return false;
    }
    if (operation == u"csvdata") {
        if (property == u"CharSet") {
            static const std::pair<const char16_t *, int> kCodes[] = {
                {u"UTF8", 3}, {u"SJIS", 1}, {u"EUC", 2}, {u"AUTO", 8}};
            for (const auto &[name, code] : kCodes) {
                if (value1 == QStringView(name)) {
                    m_nDataCharSet = code;
                    return true;
                }
            }
            return false;
        }
        return ApplyObjectCommand(tag, operation, property, value1, value2) != 0;
    }
    if (operation == u"object")
        return ApplyObjectCommand(tag, operation, property, value1, value2) != 0;
    if (operation == u"process") {
        if (property == u"ShutDown") {
            m_bShutDown = 1;
            return true;
        }
        return false;
    }
    if (operation == u"PrintingMessage" || operation == u"CtrlFormConfirm") {
        int &flag = operation == u"PrintingMessage" ? m_bPrintingMessage : m_nCtrlFormConfirm;
        if (property == u"true") {
            flag = 1;
            return true;
        }
        if (property == u"false") {
            flag = 0;
            return true;
        }
        return false;
    }
    return false;
}
