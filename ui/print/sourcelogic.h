#pragma once
// The logic of the sample source dialogs ("サンプルソースコード出力"), without
// widgets: the language and tag-data method radios and their rules, and
// what "出力" writes and reports.

#include "output/docs/samplesource.h"

#include <QString>

class CShowCtrl;

namespace printdialogs {

class SourceOutLogic {
public:
    static constexpr int kDialogId = 159;
    static constexpr int kReportDialogId = 198;
    static QString Title() { return QStringLiteral("サンプルソースコード出力"); }

    // VB.NET and individual tags; what the form offers.
    SourceOutLogic(const QString &formPath, const samplesource::FormOffers &offers);

    int language() const { return m_language; }
    int method() const { return m_method; }
    bool methodEnabled(int method) const;
    // A language radio: a method the language does not allow falls back to
    // individual tags.
    void ChooseLanguage(int language);
    // A method radio; refused (false) when the method is not enabled.
    bool ChooseMethod(int method);

    // Where "出力" writes: <form folder>/SourceOut/<name>.<extension>.
    QString OutputPath() const;

    // "出力": the notice shown first (VC and VB.NET have no tag list; the
    // method then becomes individual tags), and the report text.
    struct Written {
        QString notice;
        bool written = false;
        QString report;   // the success text, or the generator's failure
        QString path;
    };
    Written Generate(CShowCtrl &engine);

private:
    QString m_formPath;
    samplesource::FormOffers m_offers;
    int m_language = samplesource::VBNet;
    int m_method = samplesource::Individual;
};

} // namespace printdialogs
