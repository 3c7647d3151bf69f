/*
 * Runs the program through RunOrmeca and returns its exit code.
 */
#include "app/ormeca.h"

int main() { return RunOrmeca(); }
