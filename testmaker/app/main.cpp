/*
 * Sets up font aliases before lirra::run, whose result becomes the exit code.
 */
#include "testmaker/app/startup.h"
#include "platform/environment.h"

int main(int argc, char *argv[])
{
    platform::useFontAliases(argv[0]);
    return lirra::run(argc, argv);
}
