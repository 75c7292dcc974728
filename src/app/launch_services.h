#pragma once

#include "app/program_info.h"

#include <QString>

#include <cstdint>

class Shell;

// The mail link to the maker, with the program version in the subject (not URL-encoded).
QString mailLink(const ProgramInfo& info);
// Opens a new mail message to the maker.
void sendMail(Shell& shell, const ProgramInfo& info);
// Address of page 1 (home page) or 2 (program page); empty for any other number.
QString webPageAddress(const ProgramInfo& info, std::int16_t page);
// Opens page 1 (home page) or 2 (program page) in the browser; any other number opens nothing.
void openWebPage(Shell& shell, const ProgramInfo& info, std::int16_t& page);
