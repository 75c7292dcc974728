#pragma once

#include <QString>

// Brings the country data up to date from a newer cty.dat: the per-user cty.dat is replaced by it
// and country.txt is made again from it in the record layout, with every line the user added kept
// at the end as it was. A line counts as the user's when it is not among the records made from the
// cty.dat it replaces (nor among the new records), so prefixes added with the add-prefix dialog or
// in an editor survive. Pure QtCore.
namespace countryupdate {

struct Result {
    bool updated = false;
    QString message; // one paragraph for the user: what was done, or why nothing was changed
    QString version; // the new cty.dat's version, when it has one
    qsizetype entities = 0;
    qsizetype records = 0;   // records made from the new cty.dat
    qsizetype userLines = 0; // the user's lines kept after them
};

// Reads `newCty`, checks it (a file that does not parse changes nothing and the message says why),
// then writes `countryTxt` and `ctyDat` whole, each aside and then over the old file. When either
// cannot be written, both are left as they were.
Result updateFromCty(const QString& countryTxt, const QString& ctyDat, const QString& newCty);

} // namespace countryupdate
