#pragma once

// The run-time error numbers the program shows in its messages ("Error nr:75") and returns from its
// services. Users quote them in reports, so each keeps its number; this is the one place they are named.
namespace errors {

inline constexpr int InvalidProcedureCall = 5; // an Exact search key longer than ten characters
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;       // more text than the output box takes
inline constexpr int OutOfStringSpace = 14; // too many hits to show them all
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75; // found but not readable or writable
inline constexpr int PathNotFound = 76;        // the folder does not exist
inline constexpr int PrinterError = 482;

} // namespace errors
