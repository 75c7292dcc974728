#pragma once

// The program's licence as an SPDX identifier: the settings file's distribution line and the
// About notice name it, and the package's copyright file states it.
inline constexpr char ProgramLicence[] = "GPL-3.0-or-later";
