#include "Session.h"

namespace tirsa::app {

namespace {
bool g_loggedIn = false;
}

AppContext& context()
{
    static AppContext ctx;
    return ctx;
}

bool isLoggedIn() { return g_loggedIn; }
void setLoggedIn(bool loggedIn) { g_loggedIn = loggedIn; }

} // namespace tirsa::app
