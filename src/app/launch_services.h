#pragma once

#include "app/program_info.h"

#include <QDate>
#include <QString>

#include <cstdint>

class Shell;

// Today's date as text for a file name, from the system's short date format:
// "/", "." and "," become "_", and a one-digit first part gets a leading "0".
QString DateStamp();
// The same for a given date and short date format (a QLocale format string).
QString DateStamp(const QDate& date, const QString& shortDateFormat);
// The same from the short date text itself; `date` gives the "dd_mm_yyyy" fallback.
QString DateStampFromText(const QString& shortDateText, const QDate& date);

// The mail link to the maker, with the program version in the subject (not URL-encoded).
QString MailLink(const ProgramInfo& info);
// Opens a new mail message to the maker.
void SendMail(Shell& shell, const ProgramInfo& info);
// Address of page 1 (home page) or 2 (program page); empty for any other number.
QString WebPageAddress(const ProgramInfo& info, std::int16_t page);
// Opens page 1 (home page) or 2 (program page) in the browser; any other number opens nothing.
void OpenWebPage(Shell& shell, const ProgramInfo& info, std::int16_t& page);
