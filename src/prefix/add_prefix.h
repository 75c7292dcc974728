#pragma once

#include <QString>

// The add-prefix dialog's rules without its widgets: the checks of an entry in the order the
// dialog makes them, the DXCC proposal, the append with its error number, and the texts.
namespace quorvel {

// The four boxes of the dialog as the user left them.
struct PrefixEntry {
    QString prefix;
    QString country;
    QString dxcc;
    QString zone;
};

enum class EntryCheck {
    Ok,
    ZoneTooLong, // more than 2 characters in the zone box (checked first)
    NoPrefix,    // the prefix box is empty
};

// Fills in what an empty box stands for (an empty zone becomes two blanks, an empty DXCC six
// blanks) and checks the entry: the zone first, then the prefix. A failed check changes nothing.
EntryCheck prepareEntry(PrefixEntry& entry);

// The text the DXCC box gets when it receives the focus: the prefix's first 5 characters, upper case.
QString dxccProposal(const QString& prefix);

// Appends the entry's record to the database at `path` (created when missing). Returns 0, or the
// run-time error number of the failure: 76 when the folder does not exist, 75 otherwise.
int appendEntry(const QString& path, const PrefixEntry& entry);

// The characters of the entry that the database at `path` cannot hold, each once in the order
// typed: those beyond Latin-1 when the file is a Latin-1 file; empty when everything fits (a UTF-8
// or a new file holds any character).
QString charactersTheDatabaseCannotHold(const QString& path, const PrefixEntry& entry);
// The message for them: what cannot be stored and what the user can do.
QString cannotHoldText(const QString& characters);
inline constexpr auto CannotHoldTitle = "Add Prefix";

// The dialog's help message: five paragraphs joined by CR, an empty line after the third.
QString addPrefixHelpText();

inline constexpr auto ZoneTooLongText = "To many characters in your 'CQ-zone' selection! Maximum 2 characters.";
inline constexpr auto ZoneTooLongTitle = "To many characters";
inline constexpr auto NoPrefixText = "You MUST enter a prefix to able to add it to the database!";
inline constexpr auto NoPrefixTitle = "No prefix";
inline constexpr auto ConfirmAddText = "Are you sure to Add this prefix to the database?";
inline constexpr auto ConfirmAddTitle = "Add Prefix";
inline constexpr auto AddFailedText = "Could not add prefix to database. (cd-rom?)";
inline constexpr auto AddPrefixHelpTitle = "Help on ADD/EDIT DATABASE";

} // namespace quorvel
