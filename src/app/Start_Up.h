#pragma once

class Program_State;

namespace Start_Up {

// The start-up of the program state, without any window: program directories,
// settings, language texts, the remembered configuration and the file paths.
void Prepare(Program_State &state);

} // namespace Start_Up
