/*
 * Reads and writes user settings under registry-style keys: each read or write opens its own
 * store, turns the key into a group path and uses the value name inside that group.
 */
#include "platform/settings.h"

namespace platform {

std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Norvale"), QStringLiteral("Norvale"));
}

QString registryKeyToGroup(const QString &key)
{
    QString g = key;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The root must come first, since a prefix is cut only at the start:
    // HKEY_CURRENT_USER\SoftWare\Norvale\Tavrin\Mergin loses the root, then SoftWare/Norvale/,
    // leaving Tavrin/Mergin.
    static const QString prefixes[] = {QStringLiteral("HKEY_CURRENT_USER/"),
                                       QStringLiteral("SoftWare/Norvale/"),
                                       QStringLiteral("Software/Norvale/")};
    for (const QString &p : prefixes) {
        if (g.startsWith(p, Qt::CaseInsensitive))
            g = g.mid(p.size());
    }
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

QVariant readSetting(const QString &key, const QString &valueName, const QVariant &fallback)
{
    auto s = openUserSettings();
    s->beginGroup(registryKeyToGroup(key));
    return s->value(valueName, fallback);
}

void writeSetting(const QString &key, const QString &valueName, const QVariant &value)
{
    auto s = openUserSettings();
    s->beginGroup(registryKeyToGroup(key));
    // No sync() is needed: the store is destroyed on return, and QSettings writes pending changes
    // then.
    s->setValue(valueName, value);
}

} // namespace platform
