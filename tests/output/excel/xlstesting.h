#pragma once
// Reading a written xlsx package back in tests: the zip's entries by their
// central directory, inflated with zlib, and small XML look-ups.

#include "engine/base/sinks/deflatesink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace xlstesting {

struct ZipContents {
    QStringList order;                    // entry names in directory order
    std::map<QString, QByteArray> bytes;  // inflated entries
    QString error;                        // empty when the archive read cleanly
};

inline quint32 le(const QByteArray &b, qsizetype at, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Reads every entry through the central directory and checks that each local
// header agrees with it (signature, name, CRC and sizes).
inline ZipContents readZip(const QByteArray &zip)
{
    ZipContents out;
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > zip.size()) {
        out.error = QStringLiteral("no end record");
        return out;
    }
    const int count = int(le(zip, eocd + 10, 2));
    qsizetype at = qsizetype(le(zip, eocd + 16, 4));
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014B50) {
            out.error = QStringLiteral("bad central header %1").arg(i);
            return out;
        }
        const int method = int(le(zip, at + 10, 2));
        const quint32 crc = le(zip, at + 16, 4);
        const qsizetype packed = le(zip, at + 20, 4);
        const qsizetype size = le(zip, at + 24, 4);
        const int nameLength = int(le(zip, at + 28, 2));
        const int extra = int(le(zip, at + 30, 2));
        const int comment = int(le(zip, at + 32, 2));
        const qsizetype local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        at += 46 + nameLength + extra + comment;
        if (le(zip, local, 4) != 0x04034B50 || QString::fromUtf8(zip.mid(
                local + 30, le(zip, local + 26, 2))) != name) {
            out.error = QStringLiteral("bad local header for %1").arg(name);
            return out;
        }
        if ((le(zip, local + 6, 2) & 8) == 0
            && (le(zip, local + 14, 4) != crc || le(zip, local + 18, 4) != packed)) {
            out.error = QStringLiteral("local header of %1 disagrees").arg(name);
            return out;
        }
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        QByteArray content;
        if (method == 8) {
            QString why;
            if (!output::inflateBytes(zip.mid(data, packed), output::DeflateFormat::Raw,
                                      content, &why)) {
                out.error = name + QStringLiteral(": ") + why;
                return out;
            }
        } else {
            content = zip.mid(data, packed);
        }
        if (content.size() != size) {
            out.error = QStringLiteral("size of %1 differs").arg(name);
            return out;
        }
        out.order << name;
        out.bytes[name] = content;
    }
    return out;
}

// Empty when the text is well-formed XML, else the parser's message.
inline QString xmlError(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() + QStringLiteral(" at line ")
                                   + QString::number(reader.lineNumber())
                             : QString();
}

// Attribute values of every element with the given local name.
inline QStringList attributes(const QByteArray &xml, const QString &element,
                              const QString &attribute)
{
    QStringList values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            values << reader.attributes().value(attribute).toString();
    }
    return values;
}

// The text of every element with the given local name, in order.
inline QStringList texts(const QByteArray &xml, const QString &element)
{
    QStringList values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            values << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return values;
}

} // namespace xlstesting
