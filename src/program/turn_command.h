#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ProgramFolder;
class SettingsStore;
struct ProgramInfo;
struct ProgramOptions;

// kestrava --turn AZIMUTH|LOCATOR|CALL [--long-path] [--home LOCATOR] [--rotator HOST:PORT]
// [--timeout SECONDS]: turns the antenna rotator through rotctld without a window and waits until the
// rotator reports it at the target.
namespace turncommand {

// Exit statuses; bad usage ends with UsageExitStatus (64).
inline constexpr int Arrived = 0;
inline constexpr int TimedOut = 1;
inline constexpr int RotatorFault = 2;

// Where to turn: a bearing and how it was found ("FN31 from JO20, short path").
struct Target {
    double bearing = 0;
    QString description;
};

// The target of options.turnTarget: an azimuth in degrees, else a locator, else the entity of a call
// from cty.dat in `folder`, measured from options.home or the locator map's default home (as the map
// and --lookup measure it), the long path with options.longPath. nullopt with `status` and `error` set
// when there is none (bad usage, or cty.dat unreadable).
std::optional<Target> resolve(const ProgramOptions& options, const ProgramFolder& folder, int& status, QString& error);

// Runs the turn in the running QCoreApplication's event loop: prints the target and every new whole
// degree of the position on standard output, the fault on standard error, and returns the exit
// status. `store` holds the rotator set up in the program's settings (range, tolerance, address).
int run(const ProgramOptions& options, const ProgramFolder& folder, const ProgramInfo& info, SettingsStore& store);

} // namespace turncommand
