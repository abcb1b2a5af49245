#pragma once
// Helpers of the HTML writer tests: a writer with a document head and one
// open page, and readers of what it wrote.

#include "output/html/htmlwriter.h"

#include <QList>
#include <QXmlStreamReader>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace htmltest {

// One element of a parsed page: its name, attributes and the text directly inside it.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    QString attr(const QString &key) const { return attributes.value(key).toString(); }
};

// Every element of well-formed markup in document order; `error` says why
// the markup is not well formed (empty when it is).
inline QList<Element> parseElements(const QString &markup, QString *error = nullptr)
{
    QList<Element> out;
    QList<qsizetype> open;
    QXmlStreamReader reader(markup);
    // Inline SVG uses xlink:href without declaring the prefix, as HTML allows.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open << out.size();
            out << Element{reader.name().toString(), reader.attributes(), QString()};
        } else if (reader.isEndElement()) {
            open.removeLast();
        } else if (reader.isCharacters() && !open.isEmpty()) {
            out[open.last()].text += reader.text();
        }
    }
    if (error)
        *error = reader.hasError() ? reader.errorString() : QString();
    return out;
}

inline QList<Element> elementsNamed(const QList<Element> &all, const QString &name)
{
    QList<Element> out;
    for (const Element &e : all) {
        if (e.name == name)
            out << e;
    }
    return out;
}

// The <body> ... </body> part of a page.
inline QString bodyOf(const QString &page)
{
    const qsizetype from = page.indexOf(QStringLiteral("<body>"));
    const qsizetype to = page.indexOf(QStringLiteral("</body>"));
    return from >= 0 && to > from ? page.mid(from, to - from + 7) : QString();
}

inline HTMLOUTPUTINFO pageInfo(int drawMode, const QString &workDir)
{
    HTMLOUTPUTINFO info;
    info.nOutput = 1;
    info.nDrawMode = drawMode;
    info.nImageResolution = 100;
    info.nPaperWidth = 2100;
    info.nPaperHeight = 2970;
    info.szProgramDir = QStringLiteral("/opt/forms");
    info.szSupportDir = QStringLiteral("/opt/forms/QvfHtml");
    info.szWorkDir = workDir;
    return info;
}

// A writer whose document is open at its first page.
struct OpenPage {
    explicit OpenPage(int drawMode, HTMLOUTPUTINFO info = {})
    {
        if (info.nPaperWidth == 0)
            info = pageInfo(drawMode, work.path());
        info.nDrawMode = drawMode;
        writer.WriteDocumentHead(info);
        writer.BeginBody();
        writer.StartPage();
    }
    // Closes the page and the document.
    void finish(int contentBottom = 0)
    {
        writer.EndPage();
        writer.EndBody(contentBottom);
        writer.EndDocument();
    }
    // The saved page's body, parsed; a markup error fails the caller's check.
    QList<Element> body(QString *error = nullptr) const
    {
        return parseElements(bodyOf(writer.DocumentText()), error);
    }
    QString bodyText() const { return writer.bodyLines().join(QString()); }
    QTemporaryDir work;
    HtmlDocumentWriter writer;
};

} // namespace htmltest
