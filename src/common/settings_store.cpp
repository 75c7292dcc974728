#include "common/settings_store.h"

#include "common/damaged_copy.h"
#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

IniSettingsStore::IniSettingsStore(QString rootFolder) : m_root(std::move(rootFolder)) {}

IniSettingsStore::~IniSettingsStore()
{
    if (m_batchDepth > 0) {
        m_batchDepth = 1;
        endBatch();
    }
}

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

QSettings* IniSettingsStore::settingsFor(const QString& application, bool forWriting)
{
    const auto open = m_open.find(application);
    if (open != m_open.end())
        return open->second.get();
    const QString path = fileFor(application);
    // Only a plain file of sensible size is read or replaced; a missing one is created on writing.
    QFile file;
    bool damaged = false;
    switch (textfile::openRegularFile(file, path)) {
    case textfile::OpenStatus::Opened: {
        if (file.size() > MaxFileBytes)
            return nullptr;
        // Text with NUL bytes in it (UTF-16, a binary file) is no INI file, though the lines
        // around them may parse.
        const QByteArray bytes = file.readAll();
        damaged = bytes.contains('\0');
        break;
    }
    case textfile::OpenStatus::Missing:
        if (QFileInfo(path).isSymLink())
            return nullptr; // a link that leads nowhere (or in a circle) is the user's business
        if (forWriting)
            QDir().mkpath(QFileInfo(path).absolutePath());
        break;
    case textfile::OpenStatus::NotAFile:
    case textfile::OpenStatus::Failed: return nullptr;
    }
    file.close();
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (damaged || settings->status() == QSettings::FormatError)
        m_damaged.insert(application);
    QSettings* result = settings.get();
    m_open.emplace(application, std::move(settings));
    return result;
}

bool IniSettingsStore::sync(QSettings& settings)
{
    settings.sync();
    // A format error only says that a line of the old file did not parse; the file was written.
    return settings.status() != QSettings::AccessError;
}

std::optional<QString> IniSettingsStore::read(const QString& application, const QString& section, const QString& key)
{
    QSettings* settings = settingsFor(application, false);
    if (!settings)
        return std::nullopt;
    // The values of the lines that parsed are taken even when another line did not, so a
    // damaged file reads the same on every load.
    const QVariant value = settings->value(section + u'/' + key);
    const bool found = value.isValid();
    const QString text = value.toString();
    if (m_batchDepth == 0) {
        m_open.erase(application);
        m_damaged.erase(application);
    }
    if (!found)
        return QString();
    return text;
}

bool IniSettingsStore::write(const QString& application, const QString& section, const QString& key,
                             const QString& value)
{
    QSettings* settings = settingsFor(application, true);
    if (!settings)
        return false;
    // A damaged file is rewritten only once a copy of it is kept: what could not be read is the user's.
    if (m_damaged.contains(application)) {
        if (damagedcopy::keep(fileFor(application)).isEmpty()) {
            if (m_batchDepth == 0) {
                m_open.erase(application);
                m_damaged.erase(application);
            }
            return false;
        }
        m_damaged.erase(application);
    }
    settings->setValue(section + u'/' + key, value);
    if (m_batchDepth > 0)
        return true; // written at the end of the batch
    const bool written = sync(*settings);
    m_open.erase(application);
    m_damaged.erase(application);
    return written;
}

void IniSettingsStore::beginBatch() { ++m_batchDepth; }

void IniSettingsStore::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    for (auto& [application, settings] : m_open) {
        // A damaged file whose copy could not be kept was not written to, and stays as it is.
        if (!m_damaged.contains(application))
            sync(*settings);
    }
    m_open.clear();
    m_damaged.clear();
}

QString MemorySettingsStore::id(const QString& application, const QString& section, const QString& key)
{
    return application + u'|' + section + u'|' + key;
}

std::optional<QString> MemorySettingsStore::read(const QString& application, const QString& section, const QString& key)
{
    if (failReads)
        return std::nullopt;
    const auto it = values.constFind(id(application, section, key));
    if (it == values.constEnd())
        return QString();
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
