#include "accessories/system_info.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// One value under HKEY_LOCAL_MACHINE; empty when the key or the value is missing.
QString machineValue(const QString& key, const QString& value)
{
    const QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat);
    return registry.value(value).toString();
}

} // namespace

// Where Windows registers its System Information program (msinfo32): the program path itself,
// or else the folder that holds MSINFO32.EXE.
QString systemInfoProgram()
{
    const QString path =
        machineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"));
    if (!path.isEmpty())
        return path;
    const QString folder =
        machineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"));
    if (folder.isEmpty())
        return QString();
    const QString program = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
    return QFileInfo::exists(program) ? program : QString();
}
