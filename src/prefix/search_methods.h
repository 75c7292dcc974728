#pragma once

#include "prefix/country_database.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The five search methods and every number the program gives them, in one table: the number
// of the scan (its option button's digit), the number in the settings file Quorvel.ini, the
// digit of the start-up switch ("DL/X1"), and the option button that selects it.
namespace quorvel {

struct MethodInfo {
    Method method;
    std::int16_t settingsNumber; // SearchMethod in Quorvel.ini
    int switchDigit;             // the digit after "/X" or "/H"
    const char* option;          // objectName of the method's option button
};

inline constexpr std::array<MethodInfo, 5> Methods{{
    {Method::Exact, 1, 1, "Option3"},
    {Method::Partial, 2, 2, "Option4"},
    {Method::Any, 3, 3, "Option5"},
    {Method::Compare, 4, 0, "Option6"},
    {Method::Call, 5, 4, "Option8"},
}};

// The order in which Auto tries the methods after a search that found nothing.
inline constexpr std::array<Method, 5> EscalationOrder{Method::Exact, Method::Compare, Method::Partial, Method::Call,
                                                       Method::Any};

const MethodInfo& methodInfo(Method method);
std::optional<Method> methodBySettingsNumber(int number);
std::optional<Method> methodBySwitchDigit(int digit);

// A prefix finder start-up argument: "DL", "DL/X1", "DL/H1", "/H".
struct StartupQuery {
    QString key;                  // the part before the first "/" (the whole argument without one)
    QString switchText;           // up to three characters from the "/", upper-cased; empty without a "/"
    std::optional<Method> method; // the method the switch selects; none for a digit 5 to 9
    bool hidden = false;          // "/H": answer without a window
};

// Reads a start-up argument. A switch without a digit, or no switch at all, selects Compare.
StartupQuery ParseStartupArgument(const QString& argument);

} // namespace quorvel
