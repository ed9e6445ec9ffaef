#pragma once

#include <QtGlobal>

namespace tirsa::db {
class Database;
}
namespace tirsa::data {
class Dm1;
class Dm2;
} // namespace tirsa::data

namespace tirsa::app {

// What the running program shares with its windows: the open database and the two data modules.
// Set by the start-up once they exist; empty before.
struct AppContext {
    db::Database* db = nullptr;
    data::Dm1* dm1 = nullptr;
    data::Dm2* dm2 = nullptr;
};

AppContext& context();

// The logged-in flag: false at start, set by a successful login and never reset by the program
// (tests reset it between cases).
bool isLoggedIn();
void setLoggedIn(bool loggedIn);
// The ID of the user who logged in (Users.ID); 0 before the login.
qint64 loggedInUserId();
void setLoggedInUserId(qint64 id);

} // namespace tirsa::app
