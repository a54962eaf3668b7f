#pragma once

#include <QStringList>

class QTextStream;

// The commands of swt4410-cli, run on the same logic as the windows.
namespace Cli {

// `arguments` without the program name. Returns the process exit code.
int Run(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace Cli
