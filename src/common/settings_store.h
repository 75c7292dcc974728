#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The per-user settings store: text values addressed by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text; empty text when the value is missing; nullopt when it cannot be read.
    virtual std::optional<QString> read(const QString& application, const QString& section, const QString& key) = 0;
    // false when the value could not be written.
    virtual bool write(const QString& application, const QString& section, const QString& key,
                       const QString& value) = 0;
};

// One INI file per application below a root folder (normally the user's configuration
// folder): "Oskel" is Oskel.ini, "Oskel\Halvik" is Oskel/Halvik.ini. Sections are groups.
class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(QString rootFolder);
    // The user's configuration folder (XDG_CONFIG_HOME or ~/.config).
    static QString defaultRoot();

    QString fileFor(const QString& application) const;
    std::optional<QString> read(const QString& application, const QString& section, const QString& key) override;
    bool write(const QString& application, const QString& section, const QString& key, const QString& value) override;

private:
    QString m_root;
};

// A store held in memory, for tests; `failWrites`/`failReads` make every access fail.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<QString> read(const QString& application, const QString& section, const QString& key) override;
    bool write(const QString& application, const QString& section, const QString& key, const QString& value) override;

    QMap<QString, QString> values; // "application|section|key" -> value
    QStringList writeOrder;        // keys in the order they were written
    bool failWrites = false;
    bool failReads = false;
    static QString id(const QString& application, const QString& section, const QString& key);
};
