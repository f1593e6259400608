/*
 * A function-local static, made on first call and written through the returned reference.
 */
#include "app/AppState.h"

std::string &startDirectory()
{
    static std::string directory;
    return directory;
}
