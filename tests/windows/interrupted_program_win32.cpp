// Stands in for main.exe in the batch file tests: ends at once as a console
// program that a Ctrl+C ended, with STATUS_CONTROL_C_EXIT. Under Wine a real
// Ctrl+C cannot show what the batch files make of that status: Wine's cmd
// ends on the same Ctrl+C.
#include <windows.h>

int main() { ExitProcess(STATUS_CONTROL_C_EXIT); }
