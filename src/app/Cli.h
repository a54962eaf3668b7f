#pragma once

#include <QStringList>

class QTextStream;

// The commands of swt4410-cli, run on the same logic as the windows.
namespace Cli {

// `arguments` without the program name. Returns the process exit code.
int Run(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Whether the command needs the application object: only the help, which names the
// program's own folder. The file commands run without one.
bool Needs_Application(const QStringList &arguments);

} // namespace Cli
