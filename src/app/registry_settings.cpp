#include "app/registry_settings.h"

#include "common/field_parse.h"
#include "common/settings_store.h"

#include <QDir>

namespace {
const QString Oskel = QStringLiteral("Oskel");
const QString Halvik = QStringLiteral("Halvik");
const QString OskelHalvik = QStringLiteral("Oskel\\Halvik");
const QString Varnhold = QStringLiteral("Varnhold");
const QString Quorvel = QStringLiteral("Quorvel");

} // namespace

void RegistrySettings(std::int16_t mode, ProgramValues& values, SettingsStore& store, const ProgramInfo& info,
                      const QString& programFolder)
{
    // Each file of the store is read once per load and once per save.
    const SettingsBatch batch(store);
    if (mode == 0) {
        // A missing value reads as empty text, which is the number 0.
        auto read = [&](const QString& app, const QString& section, const QString& key, auto& target,
                        auto convert) {
            const auto text = store.read(app, section, key);
            if (const auto value = convert(text.value_or(QString())))
                target = *value;
        };
        read(Oskel, Halvik, QStringLiteral("Startup"), values.StartupChoice, fields::toInt16);
        read(OskelHalvik, Quorvel, QStringLiteral("Top"), values.FinderTop, fields::toInt32);
        read(OskelHalvik, Quorvel, QStringLiteral("Left"), values.FinderLeft, fields::toInt32);
        read(OskelHalvik, Varnhold, QStringLiteral("Top"), values.MapTop, fields::toInt32);
        read(OskelHalvik, Varnhold, QStringLiteral("Left"), values.MapLeft, fields::toInt32);
        return;
    }
    store.write(Oskel, Halvik, QStringLiteral("Path"), QDir::toNativeSeparators(programFolder));
    store.write(Oskel, Halvik, QStringLiteral("Version"), info.version());
    store.write(Oskel, Halvik, QStringLiteral("EXE"), info.exeName);
    store.write(Oskel, Halvik, QStringLiteral("Startup"), QString::number(values.StartupChoice));
    store.write(OskelHalvik, Varnhold, QStringLiteral("Left"), QString::number(values.MapLeft));
    store.write(OskelHalvik, Varnhold, QStringLiteral("Top"), QString::number(values.MapTop));
    store.write(OskelHalvik, Quorvel, QStringLiteral("Left"), QString::number(values.FinderLeft));
    store.write(OskelHalvik, Quorvel, QStringLiteral("Top"), QString::number(values.FinderTop));
}
