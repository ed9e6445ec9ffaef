#pragma once

#include <libpq-fe.h>

namespace tirsa::db::libpq {

// The library's own functions that read a result's cells, called without the forwarding of
// LibPq.cpp: a list reads them once for each of its cells.
struct CellReaders {
    char* (*value)(const PGresult*, int row, int field);
    int (*length)(const PGresult*, int row, int field);
    int (*isNull)(const PGresult*, int row, int field);
};
const CellReaders& cellReaders();

} // namespace tirsa::db::libpq
