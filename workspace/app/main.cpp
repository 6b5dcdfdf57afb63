/*
 * Passes the arguments to workspace::tavriMain() and returns its result.
 */
#include "workspace/startup.h"

int main(int argc, char *argv[])
{
    return workspace::tavriMain(argc, argv);
}
