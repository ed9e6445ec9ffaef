// libpq is opened when a server database is first used, not when the program starts: it brings
// some twenty libraries (TLS, Kerberos, LDAP) that a clerk on the SQLite file never needs, and
// the program starts measurably slower with them. Each libpq function the backend calls is defined
// here with its own signature and forwards to the library's, found on first use.

#include "LibPq.h"

#include "DbError.h"

#include <libpq-fe.h>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

// Finds the library once per process and hands every lookup the same handle; the call throws
// instead of returning null, so callers never check the handle themselves.
void* library()
{
    // The load is tried only on the first call, as a function-local static. RTLD_NOW resolves all
    // of libpq's symbols at load time. RTLD_LOCAL keeps its names out of the global scope, where
    // this file already defines functions with the same names.
    static void* const handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    // The package only recommends libpq5, so whoever reads this is told what to install.
    if (!handle)
        throw tirsa::db::DbError(u"PostgreSQL istemci kitaplığı (libpq.so.5) yüklenemedi; libpq5 paketi kurulmalı (%1)"_s.arg(
            QString::fromLocal8Bit(dlerror())));
    // A failed load leaves the handle null for good, so every later call throws again rather than
    // retrying dlopen.
    return handle;
}

// Resolves one libpq symbol by name and casts it to the exact function-pointer type F, which the
// caller must give with libpq's own signature. A missing symbol throws, and the message names it.
template <typename F>
F function(const char* name)
{
    // dlsym on the library's handle searches libpq and its dependencies, so it returns libpq's
    // function and not the same-named wrapper defined below.
    void* f = dlsym(library(), name);
    if (!f) throw tirsa::db::DbError(u"PostgreSQL istemci kitaplığında %1 yok"_s.arg(QString::fromLatin1(name)));
    // The cast is only sound because F repeats libpq's declaration, as each use below spells it
    // out.
    return reinterpret_cast<F>(f);
}

} // namespace

// Defines an extern "C" function with libpq's own name and signature, so the backend calls it as
// if linked to libpq. Each wrapper resolves its target on its own first call. If that lookup
// throws, the static is left uninitialised and the next call tries again.
#define TIRSA_PQ(ret, name, params, args)                                                                                                  \
    extern "C" ret name params                                                                                                             \
    {                                                                                                                                      \
        static const auto f = function<ret(*) params>(#name);                                                                              \
        return f args;                                                                                                                     \
    }

// One line per libpq function the backend uses. Any libpq function missing from this list has no
// definition in the program, so calling one fails at link time, not at run time.
TIRSA_PQ(PGconn*, PQconnectdbParams, (const char* const* keywords, const char* const* values, int expand), (keywords, values, expand))
TIRSA_PQ(void, PQfinish, (PGconn * c), (c))
TIRSA_PQ(ConnStatusType, PQstatus, (const PGconn* c), (c))
TIRSA_PQ(char*, PQerrorMessage, (const PGconn* c), (c))
TIRSA_PQ(int, PQserverVersion, (const PGconn* c), (c))
TIRSA_PQ(char*, PQdb, (const PGconn* c), (c))
TIRSA_PQ(char*, PQhost, (const PGconn* c), (c))
TIRSA_PQ(char*, PQport, (const PGconn* c), (c))
TIRSA_PQ(int, PQconnectionNeedsPassword, (const PGconn* c), (c))
TIRSA_PQ(int, PQconnectionUsedPassword, (const PGconn* c), (c))
TIRSA_PQ(PQconninfoOption*, PQconninfoParse, (const char* conninfo, char** errmsg), (conninfo, errmsg))
TIRSA_PQ(void, PQconninfoFree, (PQconninfoOption * options), (options))
TIRSA_PQ(PQnoticeProcessor, PQsetNoticeProcessor, (PGconn * c, PQnoticeProcessor proc, void* arg), (c, proc, arg))
TIRSA_PQ(PGresult*, PQexec, (PGconn * c, const char* query), (c, query))
TIRSA_PQ(PGresult*, PQexecParams,
         (PGconn * c, const char* command, int n, const Oid* types, const char* const* values, const int* lengths, const int* formats,
          int resultFormat),
         (c, command, n, types, values, lengths, formats, resultFormat))
TIRSA_PQ(int, PQsendQueryParams,
         (PGconn * c, const char* command, int n, const Oid* types, const char* const* values, const int* lengths, const int* formats,
          int resultFormat),
         (c, command, n, types, values, lengths, formats, resultFormat))
TIRSA_PQ(PGresult*, PQprepare, (PGconn * c, const char* name, const char* query, int n, const Oid* types), (c, name, query, n, types))
TIRSA_PQ(PGresult*, PQdescribePrepared, (PGconn * c, const char* name), (c, name))
TIRSA_PQ(int, PQsendQuery, (PGconn * c, const char* query), (c, query))
TIRSA_PQ(int, PQsetSingleRowMode, (PGconn * c), (c))
TIRSA_PQ(PGresult*, PQgetResult, (PGconn * c), (c))
TIRSA_PQ(PGcancel*, PQgetCancel, (PGconn * c), (c))
TIRSA_PQ(int, PQcancel, (PGcancel * cancel, char* errbuf, int size), (cancel, errbuf, size))
TIRSA_PQ(void, PQfreeCancel, (PGcancel * cancel), (cancel))
TIRSA_PQ(ExecStatusType, PQresultStatus, (const PGresult* r), (r))
TIRSA_PQ(char*, PQresultErrorField, (const PGresult* r, int code), (r, code))
TIRSA_PQ(void, PQclear, (PGresult * r), (r))
TIRSA_PQ(int, PQntuples, (const PGresult* r), (r))
TIRSA_PQ(int, PQnfields, (const PGresult* r), (r))
TIRSA_PQ(char*, PQfname, (const PGresult* r, int field), (r, field))
TIRSA_PQ(Oid, PQftype, (const PGresult* r, int field), (r, field))
TIRSA_PQ(Oid, PQftable, (const PGresult* r, int field), (r, field))
TIRSA_PQ(int, PQftablecol, (const PGresult* r, int field), (r, field))
TIRSA_PQ(char*, PQgetvalue, (const PGresult* r, int row, int field), (r, row, field))
TIRSA_PQ(int, PQgetlength, (const PGresult* r, int row, int field), (r, row, field))
TIRSA_PQ(int, PQgetisnull, (const PGresult* r, int row, int field), (r, row, field))
TIRSA_PQ(char*, PQcmdStatus, (PGresult * r), (r))
TIRSA_PQ(char*, PQcmdTuples, (PGresult * r), (r))
TIRSA_PQ(unsigned char*, PQunescapeBytea, (const unsigned char* text, size_t* length), (text, length))
TIRSA_PQ(void, PQfreemem, (void* p), (p))
TIRSA_PQ(int, PQsocket, (const PGconn* c), (c))
TIRSA_PQ(int, PQbackendPID, (const PGconn* c), (c))
TIRSA_PQ(int, PQconsumeInput, (PGconn * c), (c))
TIRSA_PQ(PGnotify*, PQnotifies, (PGconn * c), (c))
TIRSA_PQ(void, PQreset, (PGconn * c), (c))
TIRSA_PQ(PGTransactionStatusType, PQtransactionStatus, (const PGconn* c), (c))
TIRSA_PQ(int, PQputCopyData, (PGconn * c, const char* buffer, int bytes), (c, buffer, bytes))
TIRSA_PQ(int, PQputCopyEnd, (PGconn * c, const char* errormsg), (c, errormsg))

namespace tirsa::db::libpq {

// Gives callers libpq's own cell-reading functions for per-cell loops. Those calls then go
// straight to the library, skipping the wrappers' one-time-initialisation check.
const CellReaders& cellReaders()
{
    // All three pointers are resolved together on the first call, in the order value, length, null
    // flag. A failed lookup throws out of the initialiser, so a later call retries all three.
    static const CellReaders readers{function<char* (*)(const PGresult*, int, int)>("PQgetvalue"),
                                     function<int (*)(const PGresult*, int, int)>("PQgetlength"),
                                     function<int (*)(const PGresult*, int, int)>("PQgetisnull")};
    // The returned reference points at the function-local static and stays valid for the rest of
    // the process.
    return readers;
}

} // namespace tirsa::db::libpq
