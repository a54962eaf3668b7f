#pragma once

#include <QStringList>

class Messenger;
class QTextStream;
class TFVelmoraFirmWare;

// A developer's way to open the windows that no step of this configuration opens
// (the editors of other device models), for a demonstration or a test, without
// changing what the main window shows.
namespace Show_Window {

// The object names of the modal windows the main window opens, e.g. "FReceiveCAN".
QStringList Window_Names(TFVelmoraFirmWare &main);

// `arguments`: the window's object name, then optionally a configuration under
// PROJECTS to make active instead of the remembered one. Opens the window modally
// and returns the exit code: 0 after OK, 1 after Cancel or a refusal, 2 on wrong use.
int Run(TFVelmoraFirmWare &main, const QStringList &arguments, Messenger &messages,
        QTextStream &err);

} // namespace Show_Window
