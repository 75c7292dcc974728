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
// then replaces `countryTxt` and `ctyDat` as a pair: both new files are written aside in full,
// then a journal beside them names the two, then each is moved over its old file and the journal
// removed. When either cannot be written, both are left as they were. An update that was
// interrupted (the program killed, the machine stopped) is finished first.
Result updateFromCty(const QString& countryTxt, const QString& ctyDat, const QString& newCty);

// Finishes an update that was interrupted, so that the pair is the old one or the new one, never
// one of each: when its journal was written, both new files are moved into place; otherwise what
// it wrote aside is removed. Does nothing while another update runs. Call before the country data
// is read. Empty when all went well (or there was nothing to do), else why it could not.
QString finishInterruptedUpdate(const QString& countryTxt, const QString& ctyDat);

} // namespace countryupdate
