#pragma once

#include <QString>

class Program_State;

namespace Settings_File {

// Sets the remembered configuration name, device address, language and the four
// options. Whatever cannot be read (no file, a missing element, a broken document
// past some point) takes its default without a message.
void Read(const QString &path, Program_State &state);

// Writes the whole file from the program state; false when it could not be saved,
// with the system's reason in `error` when given.
bool Save(const QString &path, const Program_State &state, QString *error = nullptr);

} // namespace Settings_File
