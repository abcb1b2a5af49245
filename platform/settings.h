#pragma once
// User settings in place of the registry. Registry keys under
// HKEY_CURRENT_USER\SoftWare\Norvale\ become groups of one QSettings store
// with organisation "Norvale"; the key and value names are kept.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

// The settings store. Tests point it elsewhere with QStandardPaths test mode
// or XDG_CONFIG_HOME.
std::unique_ptr<QSettings> openUserSettings();

// "Tavrin\\Mergin" (a key below SoftWare\Norvale) -> "Tavrin/Mergin".
QString registryKeyToGroup(const QString &key);

QVariant readSetting(const QString &key, const QString &valueName, const QVariant &fallback = {});
void writeSetting(const QString &key, const QString &valueName, const QVariant &value);

} // namespace platform
