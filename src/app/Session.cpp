/*
 * Keeps session state for the whole process: a context created on the first call to context(), and
 * two file-local globals holding the login flag and the user ID.
 */
#include "Session.h"

namespace tirsa::app {

namespace {
bool g_loggedIn = false;
qint64 g_userId = 0;
} // namespace

AppContext& context()
{
    static AppContext ctx;
    return ctx;
}

bool isLoggedIn() { return g_loggedIn; }
void setLoggedIn(bool loggedIn) { g_loggedIn = loggedIn; }
qint64 loggedInUserId() { return g_userId; }
void setLoggedInUserId(qint64 id) { g_userId = id; }

} // namespace tirsa::app
