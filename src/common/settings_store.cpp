#include "common/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

IniSettingsStore::IniSettingsStore(QString rootFolder) : m_root(std::move(rootFolder)) {}

QString IniSettingsStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString IniSettingsStore::fileFor(const QString& application) const
{
    QString relative = application;
    relative.replace(u'\\', u'/');
    return m_root + u'/' + relative + QStringLiteral(".ini");
}

std::optional<QString> IniSettingsStore::read(const QString& application, const QString& section, const QString& key)
{
    QSettings settings(fileFor(application), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(section + u'/' + key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool IniSettingsStore::write(const QString& application, const QString& section, const QString& key,
                             const QString& value)
{
    const QString path = fileFor(application);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(section + u'/' + key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString MemorySettingsStore::id(const QString& application, const QString& section, const QString& key)
{
    return application + u'|' + section + u'|' + key;
}

std::optional<QString> MemorySettingsStore::read(const QString& application, const QString& section,
                                                 const QString& key)
{
    if (failReads)
        return std::nullopt;
    const auto it = values.constFind(id(application, section, key));
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

bool MemorySettingsStore::write(const QString& application, const QString& section, const QString& key,
                                const QString& value)
{
    if (failWrites)
        return false;
    values.insert(id(application, section, key), value);
    writeOrder.append(id(application, section, key));
    return true;
}
