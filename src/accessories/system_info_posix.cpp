#include "system_info.h"

#include "accessories_logic.h"

#include <QStandardPaths>

// The desktops have no registered system-information program: take the first known tool on the path.
QString SystemInfoProgram()
{
    return accessories::FindSystemInfoTool(accessories::SystemInfoTools(),
                                           [](const QString& name) { return QStandardPaths::findExecutable(name); });
}
