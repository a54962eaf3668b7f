#pragma once

class Messenger;
class Program_State;

// Step 5: asks where to save the MIB of the active configuration and writes it.
void Create_MIB(Program_State &state, Messenger &messages);
