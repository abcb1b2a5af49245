/*
 * Holds a language and a tag-data method, keeps the method within what the language and the form's
 * offers allow, and writes one sample source file from them. Generate() checks that the form has a
 * path, settles the method, reads the form's values and only then runs the generator; an early
 * return leaves written false with a reason in report.
 */
#include "ui/print/sourcelogic.h"

#include "output/docs/samplegenerator.h"

namespace printdialogs {

using namespace samplesource;

SourceOutLogic::SourceOutLogic(const QString &formPath, const FormOffers &offers)
    : m_formPath(formPath), m_offers(offers)
{
}

bool SourceOutLogic::methodEnabled(int method) const
{
    return methodAllowed(m_language, method, m_offers);
}

void SourceOutLogic::ChooseLanguage(int language)
{
    if (language < VC || language > Asp)
        return;
    m_language = language;
    if (!methodEnabled(m_method))
        m_method = Individual;
}

bool SourceOutLogic::ChooseMethod(int method)
{
    if (!methodEnabled(method))
        return false;
    m_method = method;
    return true;
}

QString SourceOutLogic::OutputPath() const
{
    return outputPath(m_formPath, m_language);
}

SourceOutLogic::Written SourceOutLogic::Generate(CShowCtrl &engine)
{
    Written out;
    if (m_formPath.isEmpty()) {
        // The sample goes beside the form: a form not saved yet has no folder.
        out.report = QStringLiteral("フォームを保存してからソースコードを出力してください。");
        return out;
    }
    // The settled method is kept in m_method, so it stays changed, with any notice already in the
    // result, even when reading the values below fails.
    m_method = generationMethod(m_language, m_method, &out.notice);
    out.path = OutputPath();
    InfValues inf{};
    QString error;
    if (!readInfValues(infPath(m_formPath), inf, &error)) {
        out.report = error;
        return out;
    }
    out.written = GenerateSampleSource(engine, out.path, m_language, m_method, inf, &error) == 1;
    out.report = out.written ? writtenMessage(out.path) : error;
    return out;
}

} // namespace printdialogs
