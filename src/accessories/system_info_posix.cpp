#include "accessories/system_info.h"

#include "accessories/accessories_logic.h"

#include <QStandardPaths>

// The desktops have no registered system-information program: take the first known tool on the path.
QString systemInfoProgram()
{
    return accessories::findSystemInfoTool(accessories::systemInfoTools(),
                                           [](const QString& name) { return QStandardPaths::findExecutable(name); });
}
