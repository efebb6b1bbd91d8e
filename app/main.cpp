/*
 * Hands the command line to RunApp and returns its result as the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return Shinebox::RunApp(argc, argv);
}
