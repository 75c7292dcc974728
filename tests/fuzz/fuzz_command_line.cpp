// The command-line readers on any arguments (the input split at NUL bytes): the options, the
// start-up decision and the start-up argument keep to their rules whatever they are given.
#include "app/command_line.h"
#include "app/program_options.h"
#include "fuzz_check.h"
#include "prefix/search_methods.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto choice = static_cast<std::int16_t>(data[0] % 4);
    QStringList arguments;
    for (const QByteArray& part : QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('\0'))
        arguments << QString::fromUtf8(part);

    // Options: only the first argument is looked at; without an option the arguments pass as they are
    // (a leading "--" taken away).
    const ProgramOptions options = parseProgramOptions(arguments);
    if (options.option == ProgramOption::None) {
        CHECK(options.arguments == arguments ||
              (arguments.first() == QLatin1String("--") && options.arguments == arguments.mid(1)));
    }
    if (options.option == ProgramOption::Unknown)
        CHECK(options.unknownOption == arguments.first());
    QStringList otherTail = arguments.mid(0, 1);
    otherTail << QStringLiteral("DL/H1");
    CHECK(parseProgramOptions(otherTail).option == options.option);

    // The start-up decision: the argument carries no blanks at its ends, and the map opens only for
    // the stored choice or /RUNLOC.
    const QString text = argumentText(options.arguments);
    const StartupDecision decision = decideStartup(text, choice);
    const QString& argument = decision.startupArgument;
    CHECK(!argument.startsWith(u' ') && !argument.endsWith(u' '));
    if (decision.window == FirstWindow::Map)
        CHECK((text.isEmpty() && choice == 1) || text.startsWith(QLatin1String("/RUNLOC"), Qt::CaseInsensitive));
    if (text.isEmpty())
        CHECK(argument.isEmpty());

    // The start-up argument: the key is everything before the first "/", the switch at most three
    // characters from it, upper-cased; /H means no window.
    const quorvel::StartupQuery query = quorvel::parseStartupArgument(argument);
    const qsizetype slash = argument.indexOf(u'/');
    CHECK(query.key == (slash < 0 ? argument : argument.left(slash)));
    CHECK(query.switchText.isEmpty() == (slash < 0));
    // Three characters, upper-cased: a character whose capital is longer (U+0390) can make it longer.
    CHECK(slash < 0 || query.switchText == argument.mid(slash, 3).toUpper());
    CHECK(query.hidden == query.switchText.startsWith(QLatin1String("/H")));
    return 0;
}
