#pragma once
// The sample source generator's settings: the languages and tag-data
// methods, where a sample is written, the test-data description (".inf")
// values, which methods a language allows, and how a form's texts are made
// safe inside the generated source's string literals.

#include <QByteArray>
#include <QString>

#include <array>

namespace samplesource {

enum Language { VC = 0, VBNet = 1, Java = 2, CSharp = 3, Php = 4, Asp = 5 };
enum Method { Individual = 0, TagList = 1, Distributor = 2, Ado = 3 };

// ".cpp", ".vb", ".java", ".cs", ".php", ".asp"; empty for another code.
QString extension(int language);

// <form folder>/SourceOut/<form name without its final extension>.<extension>.
QString outputPath(const QString &formPath, int language);
// <form folder>/TestData/<form name without its final extension>.inf.
QString infPath(const QString &formPath);

// The 20 numbers of a test-data description: the last line whose first
// number is 0 supplies them; all 0 when there is none.
using InfValues = std::array<int, 20>;
InfValues parseInfValues(const QByteArray &bytes);
// The same read from a file; a missing file gives all 0. A file over
// kMaxInfBytes is refused: false, with a one-line reason.
constexpr qint64 kMaxInfBytes = 1024 * 1024;
bool readInfValues(const QString &path, InfValues &values, QString *error = nullptr);

// What the form offers for the method choice.
struct FormOffers {
    bool distributor = false;       // the form has distributor settings
    bool connectionAndSql = false;  // a database connection string and an SQL text
};

// Whether the method may be chosen for the language and form.
bool methodAllowed(int language, int method, const FormOffers &offers);

// The method a generation uses: VC and VB.NET have no tag-list form and take
// individual tags (`notice` then holds the message the user is shown).
int generationMethod(int language, int method, QString *notice = nullptr);

// A form's text inside a string literal of the language: a backslash and a
// quote (and "$" in PHP) get a backslash in VC, JAVA, C# and PHP; a quote is
// doubled in VB.NET and ASP. Line breaks, which no literal of these
// languages may hold, become the language's escape or are dropped.
QString escapeLiteral(const QString &text, int language);

// The success text the dialog shows for a written sample.
QString writtenMessage(const QString &path);

} // namespace samplesource
