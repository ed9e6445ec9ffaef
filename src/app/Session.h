#pragma once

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

} // namespace tirsa::app
