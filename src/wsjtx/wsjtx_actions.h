#pragma once

#include <QList>

class QAction;
class QWidget;
class WindowDirectory;

namespace wsjtx {

// The entries "WSJT-X/JTDX…" and "Heard stations…" of a main window's menu, with their shortcuts in
// that window (Ctrl+Shift+J and Ctrl+Shift+H); they open those windows through `windows`.
QList<QAction*> makeWindowActions(QWidget* window, WindowDirectory* windows);

} // namespace wsjtx
