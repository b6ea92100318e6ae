// The program from start to end: start-up, the message loop, shutdown.
#pragma once

// Returns the process exit status: 0 after a normal end and when another
// copy runs already, 1 when the program could not start or its window could
// not be shown.
int RunZelk(int argc, char* argv[]);
