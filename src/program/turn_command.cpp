/*
 * Turns an antenna rotator from the command line and waits for the outcome. The run merges the
 * stored rotator settings with an address given as an option, resolves the target text to a
 * bearing, and only then sets up the connection and requests the turn. From there the event loop
 * has control: signals of the connection and a one-shot timer print their lines, and those that
 * end the wait set one shared exit status and leave the loop. Problems found before the turn come
 * back as a status with a message and are printed by the same helper as later ones.
 */
#include "program/turn_command.h"

#include "app/program_info.h"
#include "app/program_options.h"
#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "common/settings_store.h"
#include "geo/distance.h"
#include "geo/long_path.h"
#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"
#include "rotator/rotator_connection.h"
#include "rotator/rotator_settings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace turncommand {

namespace {
void printLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Flushed after each line, so a reader on a pipe can follow the progress while the turn is
    // still running.
    std::fflush(stream);
}

QString pathName(bool longPath) { return longPath ? QStringLiteral("long path") : QStringLiteral("short path"); }

QString homeFor(const ProgramOptions& options, const ProgramFolder& folder)
{
    // Only an empty option falls back to the map's stored home; blanks alone count as given and
    // trim to nothing.
    return options.home.isEmpty() ? defaultHomeFrom(folder.file(MapSettingsFile::FileName)).trimmed()
                                  : options.home.trimmed();
}
} // namespace

std::optional<Target> resolve(const ProgramOptions& options, const ProgramFolder& folder, int& status, QString& error)
{
    const QString given = options.turnTarget.trimmed();
    bool isNumber = false;
    const double degrees = given.toDouble(&isNumber);
    if (isNumber) {
        // The conversion also accepts inf and nan, and every comparison with nan is false, so the
        // range test alone would let nan through. Both ends, -360 and 720, are accepted.
        if (!std::isfinite(degrees) || degrees < -360 || degrees > 720) {
            status = UsageExitStatus;
            error = QStringLiteral("--turn: '%1' is not an azimuth").arg(given);
            return std::nullopt;
        }
        // The long path points the opposite way, half a turn on: 270 becomes 450 before it is
        // normalised. No home is needed for a plain azimuth.
        const double bearing = azimuth::normalised(options.longPath ? degrees + 180 : degrees);
        return Target{bearing, options.longPath ? pathName(true) : QString()};
    }
    // From here on the target is a place, so its bearing has to be measured from a home. The home
    // is checked before the kind of target is known, so a bad home is reported ahead of a bad
    // target. The 0, 0 in the check is a dummy position: only whether a heading results matters.
    const QString home = homeFor(options, folder);
    if (home.isEmpty()) {
        status = UsageExitStatus;
        error = QStringLiteral("--turn %1 needs --home LOCATOR (the locator map has no default home)").arg(given);
        return std::nullopt;
    }
    // A home given on the command line must be a locator; the measure below says so for either.
    if (!entity::headingFrom(home, 0, 0)) {
        status = UsageExitStatus;
        error = QStringLiteral("--home: '%1' is not a locator").arg(home);
        return std::nullopt;
    }
    // Four or six characters, such as FN31 or FN31pr; text of this shape is taken as a locator and
    // is not tried as a call. FN31p does not match and goes on to the call lookup.
    static const QRegularExpression Locator(QStringLiteral("^[A-Ra-r]{2}[0-9]{2}([A-Xa-x]{2})?$"));
    if (Locator.match(given).hasMatch()) {
        geo::LocatorState state;
        state.HomeLocator = home.toUpper().toStdString();
        state.WorkLocator = given.toUpper().toStdString();
        geo::CalcDistance(state);
        const long long kilometres = QString::fromStdString(state.DistanceText).trimmed().toLongLong();
        const int shortAzimuth = QString::fromStdString(state.AzimuthText).trimmed().toInt();
        const int bearing = options.longPath ? geo::LongPathFrom(kilometres, shortAzimuth).azimuth : shortAzimuth;
        return Target{
            double(bearing),
            QStringLiteral("%1 from %2, %3").arg(given.toUpper(), home.toUpper(), pathName(options.longPath))};
    }
    // Read only when the target is neither a number nor a locator, so those two work without the
    // country file.
    cty::ParseResult parsed = cty::readFile(folder.file(QString::fromLatin1(cty::CtyFileName)));
    if (!parsed.data) {
        status = RotatorFault;
        error = parsed.error;
        return std::nullopt;
    }
    const entity::Lookup lookup(std::move(*parsed.data));
    const entity::Match match = lookup.find(given);
    const std::optional<entity::Heading> heading =
        match.found() ? entity::headingFrom(home, match.longitude, match.latitude) : std::nullopt;
    // Empty for an unknown call as well as for a heading that could not be worked out. Past this
    // check the match was found, which the use of its entity below relies on.
    if (!heading) {
        status = UsageExitStatus;
        error = QStringLiteral("--turn: '%1' is no azimuth, no locator and no call of an entity (%2)")
                    .arg(given, entity::describe(match, std::nullopt));
        return std::nullopt;
    }
    const int bearing = options.longPath ? heading->longPath.azimuth : heading->azimuth;
    return Target{double(bearing),
                  QStringLiteral("%1, %2 from %3, %4")
                      .arg(match.entity->name, heading->target, heading->home, pathName(options.longPath))};
}

int run(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info, SettingsStore& store)
{
    // Hands the status back so that a caller can print and return in one statement; the hint about
    // the help is added for bad usage only.
    auto failWith = [&info](int status, const QString& message) {
        printLine(stderr, QStringLiteral("%1: %2").arg(info.exeName, message));
        if (status == UsageExitStatus)
            printLine(stderr, QStringLiteral("Try '%1 --help' for more information.").arg(info.exeName));
        return status;
    };
    RotatorSettings settings = RotatorSettings::load(store);
    // An address from the command line replaces host and port in this local copy and leaves the
    // other loaded settings as they are. The defaults apply only when neither the option nor the
    // settings name a rotator.
    if (!options.rotator.isEmpty()) {
        const auto address = rotatorsettings::parseAddress(options.rotator);
        if (!address)
            return failWith(UsageExitStatus, QStringLiteral("--rotator: '%1' is not HOST:PORT").arg(options.rotator));
        settings.host = address->host;
        settings.port = address->port;
    } else if (!settings.isSetUp()) {
        settings.host = QString::fromLatin1(RotatorSettings::DefaultHost);
        settings.port = RotatorSettings::DefaultPort;
    }
    int status = 0;
    QString error;
    const std::optional<Target> target = resolve(options, folder, status, error);
    if (!target)
        return failWith(status, error);

    const QString aim = azimuth::degreesText(target->bearing);
    printLine(stdout, target->description.isEmpty()
                          ? QStringLiteral("Turning to %1").arg(aim)
                          : QStringLiteral("Turning to %1 (%2)").arg(aim, target->description));

    RotatorConnection rotator;
    rotator.configure(settings);
    // Preset to the timeout status, so a loop ended by anything but an arrival or a fault does not
    // count as success.
    int exitStatus = TimedOut;
    QString lastShown;
    // Compared as formatted text: readings that print alike give one line, however often the
    // position is read.
    QObject::connect(&rotator, &RotatorConnection::positionRead, [&lastShown](double position) {
        const QString shown = QStringLiteral("Antenna %1").arg(azimuth::degreesText(position));
        if (shown != lastShown)
            printLine(stdout, shown);
        lastShown = shown;
    });
    QObject::connect(&rotator, &RotatorConnection::arrived, [&](double bearing) {
        printLine(stdout, QStringLiteral("Antenna at %1").arg(azimuth::degreesText(bearing)));
        exitStatus = Arrived;
        // The code passed here goes unused, since the result of exec is dropped; the captured exit
        // status carries the outcome.
        QCoreApplication::exit(0);
    });
    QObject::connect(&rotator, &RotatorConnection::failed, [&](const QString& message) {
        failWith(RotatorFault, message);
        exitStatus = RotatorFault;
        QCoreApplication::exit(0);
    });
    const int seconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : TurnTimeoutSeconds;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&]() {
        const auto position = rotator.position();
        failWith(TimedOut, QStringLiteral("the antenna did not reach %1 within %2 s (%3)")
                               .arg(aim)
                               .arg(seconds)
                               .arg(position ? QStringLiteral("it is at %1").arg(azimuth::degreesText(*position))
                                             : QStringLiteral("no position was read")));
        exitStatus = TimedOut;
        QCoreApplication::exit(0);
    });
    // Started before the turn is requested, so the limit also covers the time that request takes.
    // The timer counts milliseconds: 90 s is 90000.
    timeout.start(seconds * 1000);
    rotator.turnTo(target->bearing);
    QCoreApplication::exec();
    return exitStatus;
}

} // namespace turncommand
