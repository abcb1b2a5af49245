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

// Which pages are trusted: decided per document from the address it was
// committed with (never from an address being navigated to).
class PageTrust
{
public:
    // `startPage`: the page given on the command line (a local file or an
    // address); `origins`: the --trust values, already checked by ParseOrigin.
    PageTrust(const QUrl &startPage, const QList<QUrl> &origins);

    // A local page is trusted when its canonical path lies in the start
    // page's folder (that folder taken canonical, and the folder of the file
    // a linked start page leads to); a file: address naming a host is a
    // network share, not a local page, and never trusted.
    bool IsTrusted(const QUrl &page) const;

    // A --trust value as an origin (scheme, host and port, nothing after the
    // host but "/"), or nullopt with *error set.
    static std::optional<QUrl> ParseOrigin(const QString &text, QString *error);

private:
    QStringList m_startFolders;  // canonical, each ends in "/"; none for a remote start page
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

    // `home`: the page's own home (WebHost::HomeOf), the folder or address
    // the control reads the page's relative names from. An untrusted page
    // names only what the control's own resolver (ResolveFormPath) makes an
    // http(s) address of under that home: with a local home (or none) that
    // is only a full address, and no name reaches the host's files.
    explicit WebCallPolicy(bool trusted = false, QString home = QString())
        : m_trusted(trusted), m_home(std::move(home))
    {
    }
    bool trusted() const { return m_trusted; }
    const QString &home() const { return m_home; }

    // The name as the control reads it under `home`: true when that is an
    // http(s) address (the resolver's own answer, not a copy of its rule).
    static bool ResolvesToWeb(const QString &name, const QString &home);

    // An absolute http or https address.
    static bool IsWebAddress(const QString &text);

    struct Verdict {
        bool allowed = true;
        QVariant result;   // of a refused call: FALSE for methods with a result
        QString error;     // the call cannot be made at all (bounds)
        QString reason;    // why it was refused, for the call log
    };
    Verdict Check(const QString &name, const QVariantList &arguments) const;

private:
    bool m_trusted;
    QString m_home;
};
