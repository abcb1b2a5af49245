#pragma once
// The error a macro throws: the message text as the user sees it (the
// system's own Japanese texts) and where in the macro text reading stopped.

#include <QByteArray>
#include <QString>

#include <exception>

class MacroError : public std::exception {
public:
    explicit MacroError(QString message, int position = -1)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_position(position)
    {
    }

    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const { return m_message; }
    // The place (UTF-16 units from the start of the macro text) where reading
    // stopped; -1 when unknown.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_position = -1;
};
