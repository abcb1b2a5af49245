#pragma once
// What a page may ask of the control in the web host. The folder of a local
// start page and the origins the user names are trusted; every other page is
// kept from writing files, printing without a dialog, closing the host and
// reading local files. Also the bounds on what any page may send, since the
// calls come from script the host does not control.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <optional>

// Which pages are trusted: decided once per document from its address.
class PageTrust
{
public:
    // `startPage`: the page given on the command line (a local file or an
    // address); `origins`: the --trust values, already checked by ParseOrigin.
    PageTrust(const QUrl &startPage, const QList<QUrl> &origins);

    bool IsTrusted(const QUrl &page) const;

    // A --trust value as an origin (scheme, host and port, nothing after the
    // host but "/"), or nullopt with *error set.
    static std::optional<QUrl> ParseOrigin(const QString &text, QString *error);

private:
    QString m_startFolder;  // absolute, ends in "/"; empty for a remote start page
    QList<QUrl> m_origins;
};

// The bounds and the refusals, per call.
class WebCallPolicy
{
public:
    // Limits on what one call may carry; beyond them the call fails with an
    // error (the page's Promise is rejected) and never reaches the control.
    static constexpr int kMaxNameLength = 64;
    static constexpr int kMaxArguments = 8;
    static constexpr int kMaxArgumentLength = 4096;  // UTF-16 units
    // Calls waiting while the control is busy with a dialog.
    static constexpr int kMaxWaitingCalls = 1000;

    explicit WebCallPolicy(bool trusted = false) : m_trusted(trusted) {}
    bool trusted() const { return m_trusted; }

    struct Verdict {
        bool allowed = true;
        QVariant result;   // of a refused call: FALSE for methods with a result
        QString error;     // the call cannot be made at all (bounds)
        QString reason;    // why it was refused, for the call log
    };
    Verdict Check(const QString &name, const QVariantList &arguments) const;

private:
    bool m_trusted;
};
