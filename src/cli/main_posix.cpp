/*
 * Hands the arguments after the program name to cliMain, whose result becomes the exit status.
 */
#include "cli_main.h"

int main(int argc, char** argv)
{
    return rizuvor::cliMain(std::vector<std::string>(argv + 1, argv + argc));
}
