#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

// What the network library (tirsa_network, over Qt Network) offers the program: one GET of a
// small file into memory, as a plain interface so that neither side needs the other's symbols.
namespace tirsa::app {

class HttpGetter {
public:
    virtual ~HttpGetter() = default; // abandons a running request without calling its handler
    // Asks for `url`; `done` is called once, on the event loop, with the body, or with ok false on
    // any failure: an error, no answer within `timeoutMs`, a body larger than `maxSize` (given up
    // as soon as the size shows), or abort(). False (and no call) when a request is running.
    virtual bool get(const QUrl& url, const QByteArray& userAgent, int timeoutMs, qint64 maxSize,
                     std::function<void(bool ok, const QByteArray& body)> done) = 0;
    virtual void abort() = 0;
};

// The library's one exported function: extern "C" HttpGetter* tirsaCreateHttpGetter().
using CreateHttpGetter = HttpGetter* (*)();
inline constexpr const char* kNetworkLibrary = "tirsa_network";
inline constexpr const char* kCreateHttpGetter = "tirsaCreateHttpGetter";

} // namespace tirsa::app
