#pragma once

namespace quorvel {

// How the hidden query ends (its exit status): an answer was found, nothing was found, or the
// database could not be read or the answer could not be written to standard output.
enum HiddenQueryStatus { HiddenFound = 0, HiddenNotFound = 1, HiddenFailed = 2 };

} // namespace quorvel
