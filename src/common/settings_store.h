#pragma once

#include <QMap>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>

class QSettings;

// The per-user settings store: text values addressed by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text; empty text when the value is missing; nullopt when it cannot be read.
    virtual std::optional<QString> read(const QString& application, const QString& section, const QString& key) = 0;
    // false when the value could not be written.
    virtual bool write(const QString& application, const QString& section, const QString& key,
                       const QString& value) = 0;

    // Between beginBatch() and endBatch() every file of the store is read at most once and
    // written at most once (at endBatch()), however many values are read or written.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

// One batch of reads or writes on a store, for as long as this object lives.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& store) : m_store(store) { m_store.beginBatch(); }
    ~SettingsBatch() { m_store.endBatch(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    SettingsStore& m_store;
};

// One INI file per application below a root folder (normally the user's configuration
// folder): "Oskel" is Oskel.ini, "Oskel\Halvik" is Oskel/Halvik.ini. Sections are groups.
// A line that does not parse does not stop the others from being read: a damaged file
// gives the same values on every read. An entry of that name that is not a plain file
// of sensible size (a folder, a pipe, a runaway file) is left alone: nothing is read from
// it and nothing is written to it. A damaged file (a line that does not parse, NUL bytes as in
// UTF-16) is rewritten only after a copy of it was kept beside it (damagedcopy::keep).
class IniSettingsStore : public SettingsStore {
public:
    // A settings file holds a few hundred bytes; anything past this is not one.
    static constexpr qint64 MaxFileBytes = qint64{1024} * 1024;

    explicit IniSettingsStore(QString rootFolder);
    ~IniSettingsStore() override;
    // The user's configuration folder (XDG_CONFIG_HOME or ~/.config).
    static QString defaultRoot();

    QString fileFor(const QString& application) const;
    std::optional<QString> read(const QString& application, const QString& section, const QString& key) override;
    bool write(const QString& application, const QString& section, const QString& key, const QString& value) override;
    void beginBatch() override;
    void endBatch() override;

private:
    // The open settings of one application's file, or null when the file is to be left alone.
    QSettings* settingsFor(const QString& application, bool forWriting);
    static bool sync(QSettings& settings);

    QString m_root;
    int m_batchDepth = 0;
    std::map<QString, std::unique_ptr<QSettings>> m_open; // by application, during a batch
    std::set<QString> m_damaged;                          // open applications whose damaged file has no copy kept yet
};

// A store held in memory, for tests; `failWrites`/`failReads` make every access fail.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<QString> read(const QString& application, const QString& section, const QString& key) override;
    bool write(const QString& application, const QString& section, const QString& key, const QString& value) override;
    void beginBatch() override
    {
        ++batches;
        ++openBatches;
    }
    void endBatch() override { --openBatches; }

    QMap<QString, QString> values; // "application|section|key" -> value
    QStringList writeOrder;        // keys in the order they were written
    int batches = 0;               // batches begun
    int openBatches = 0;           // batches begun and not ended
    bool failWrites = false;
    bool failReads = false;
    static QString id(const QString& application, const QString& section, const QString& key);
};
