/*
 * Passes the arguments after the program name and the standard streams to runSchemeCheck.
 */
#include "schemecheck/SchemeCheck.h"

#include <iostream>

int main(int argc, char **argv)
{
    return runSchemeCheck(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
