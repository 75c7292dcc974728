#pragma once

#include <QString>

// Data files are looked up without regard to case, so QUORVEL.INI is found for Quorvel.ini (files
// copied from another system, or named by hand).

// Finds `name` in `folder` without regard to case; returns the existing entry's full
// path or `folder/name` when there is none.
QString findCaseInsensitive(const QString& folder, const QString& name);

// Full path of the entry `relative` (a name, or a relative path with '/') below `folder`, each part
// found without regard to case; a part that does not exist is taken as written.
QString findPathCaseInsensitive(const QString& folder, const QString& relative);
