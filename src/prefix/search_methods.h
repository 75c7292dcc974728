#pragma once

#include "prefix/country_database.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The five search methods and every number the program gives them, in one table: the number
// of the scan (its option button's digit), the number in the settings file Quorvel.ini, the
// digit of the start-up switch ("DL/X1"), and the option button that selects it (its name,
// caption, tool tip and row in the Search Method frame). The window builds its method buttons
// from this table.
namespace quorvel {

struct MethodInfo {
    Method method;
    std::int16_t settingsNumber; // SearchMethod in Quorvel.ini
    int switchDigit;             // the digit after "/X" or "/H"
    const char* option;          // objectName of the method's option button
    const char* caption;         // the option button's caption
    const char* toolTip;         // the option button's tool tip
    int row;                     // the option button's row in the Search Method frame, from 0
};

inline constexpr std::array<MethodInfo, 5> Methods{{
    {Method::Exact, 1, 1, "Option3", "Exact", "Search database for a exact match", 0},
    {Method::Partial, 2, 2, "Option4", "Partial", "Search a partial match anywhere in a prefix/country ", 2},
    {Method::Any, 3, 3, "Option5", "Any", "Search for any type of match", 4},
    {Method::Compare, 4, 0, "Option6", "Compare", "Compares the first letters of a prefix or country", 1},
    {Method::Call, 5, 4, "Option8", "Call", "Search country from call sign", 3},
}};

// The order in which Auto tries the methods after a search that found nothing.
inline constexpr std::array<Method, 5> EscalationOrder{Method::Exact, Method::Compare, Method::Partial, Method::Call,
                                                       Method::Any};

// The three search fields in one table as the methods are: the number in the settings file
// (SearchField), and the option button that selects the field and the box it searches (objectNames).
struct FieldInfo {
    Field field;
    std::int16_t settingsNumber; // SearchField in Quorvel.ini
    const char* option;          // objectName of the field's option button
    const char* box;             // objectName of the field's search box
};

inline constexpr std::array<FieldInfo, 3> Fields{{
    {Field::Prefix, 0, "Option1", "Text1"},
    {Field::Country, 1, "Option2", "Text2"},
    {Field::Locator, 2, "Option7", "Text4"},
}};

const FieldInfo& fieldInfo(Field field);
std::optional<Field> fieldBySettingsNumber(int number);

const MethodInfo& methodInfo(Method method);
// The method's place in Methods.
std::size_t methodIndex(Method method);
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
StartupQuery parseStartupArgument(const QString& argument);

} // namespace quorvel
