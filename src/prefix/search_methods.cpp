/*
 * Looks up rows of the constant tables Methods and Fields, and splits a start-up argument into key
 * and switch, whose digit selects a row of Methods. An unknown number gives nullopt, while an
 * unknown enum value falls back to the first row.
 */
#include "prefix/search_methods.h"

namespace quorvel {

std::size_t methodIndex(Method method)
{
    for (std::size_t index = 0; index < Methods.size(); ++index)
        if (Methods[index].method == method)
            return index;
    // Keeps the index valid for methodInfo, which uses it unchecked.
    return 0;
}

const MethodInfo& methodInfo(Method method) { return Methods[methodIndex(method)]; }

std::optional<Method> methodBySettingsNumber(int number)
{
    for (const MethodInfo& info : Methods)
        if (info.settingsNumber == number)
            return info.method;
    return std::nullopt;
}

const FieldInfo& fieldInfo(Field field)
{
    for (const FieldInfo& info : Fields)
        if (info.field == field)
            return info;
    return Fields[0];
}

std::optional<Field> fieldBySettingsNumber(int number)
{
    for (const FieldInfo& info : Fields)
        if (info.settingsNumber == number)
            return info.field;
    return std::nullopt;
}

std::optional<Method> methodBySwitchDigit(int digit)
{
    for (const MethodInfo& info : Methods)
        if (info.switchDigit == digit)
            return info.method;
    return std::nullopt;
}

StartupQuery parseStartupArgument(const QString& argument)
{
    StartupQuery query;
    query.key = argument;
    // 0 is Compare's switchDigit, so it stands when no digit is read.
    int digit = 0;
    const qsizetype slash = argument.indexOf(u'/');
    if (slash >= 0) {
        query.switchText = argument.mid(slash, 3).toUpper();
        // Limited to ASCII because digitValue also converts other scripts' digits. "DL/x12" is cut
        // to "/X1", giving digit 1, Exact.
        if (query.switchText.size() >= 3 && query.switchText.at(2) >= u'0' && query.switchText.at(2) <= u'9')
            digit = query.switchText.at(2).digitValue();
        query.key = argument.left(slash);
    }
    query.method = methodBySwitchDigit(digit);
    query.hidden = query.switchText.startsWith(QLatin1String("/H"));
    return query;
}

} // namespace quorvel
