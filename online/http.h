// The game's client of its web service: one TCP connection at a time, one
// HTTP/1.0 request per connection, the whole answer read until the server
// closes. Every call blocks the frame; callers draw the "Waiting..." banner
// first. Every failure returns 0 or -1 without a message: the callers show
// their own.
#pragma once

#include <cstddef>
#include <cstdint>

class CMemBuffer;

// The server's date as yyyymmdd and its time value (read, never used).
struct ServerDayTime {
    int32_t day;
    int32_t time;
};
extern ServerDayTime gServerDayTime;

// The service as it stands in request URLs: "host[:port][/prefix]", filled
// from the service settings at start-up. Callers write it, followed by the
// path, into gTextBuffer before a request.
extern char gServiceHost[256];

// Start-up and exit (through the global-object hooks): the connection record
// cleared; at exit a connection left open is closed.
void InitNetwork();
void ShutdownNetwork();

// Calling order: gTextBuffer = host + path; HttpConnect; HttpGetRaw, HttpGetBody
// or HttpPostFile; HttpClose (also after a failure).
int32_t HttpConnect();  // 0 connected, -1 failure
void HttpClose();

// The whole answer, status line and headers included, into answer (of the
// caller's size S: at most S - 1 bytes kept, NUL behind them). Bytes kept, 0
// on failure.
int32_t HttpGetRaw(CMemBuffer& answer);
// The body of a "HTTP/1.1 200 OK" answer with Content-Length and Content-Type,
// into answer (allocated here with Content-Length + 256 bytes, NUL behind the
// body), converted from UTF-8 to Shift-JIS in place when toAnsi is non-zero.
// The body length as received, 0 on failure.
int32_t HttpGetBody(CMemBuffer& answer, int32_t toAnsi);
// A multipart/form-data POST of one file under the form field fieldName, with
// fileName (Shift-JIS, sent as UTF-8) as its file name, to the host and path
// in gTextBuffer; the whole answer as HttpGetRaw keeps it. Bytes kept, 0 on
// failure.
int32_t HttpPostFile(const char* fieldName, const char* fileName, const uint8_t* data, uint32_t size,
                     CMemBuffer& answer);

// The day query ("/day.php"): 0 out filled, -1 failure.
int32_t FetchServerDay(ServerDayTime* out);

// The socket layer under the requests. One connection at a time: the handle
// is 0 when none is open.
struct NetConnection {
    intptr_t socket;
    uint16_t family;   // AF_INET's number
    uint16_t port;     // the service's port
    uint32_t address;  // IPv4, network byte order
    uint8_t connected; // a connect succeeded on the socket
};
extern NetConnection gNetConnection;
extern uint8_t gWinsockStarted;  // 1 once the system's network start-up succeeded

int32_t StartWinsock();           // 0, or -1 (nothing to start on POSIX: 0)
uint32_t ResolveServiceHost();    // the settings' host, network order; 0 unresolved
int32_t NetConnect(uint32_t address);  // to the settings' port: 0, or -1
void NetClose();                  // drains what the server still sends, then closes
int32_t NetSend(const void* data, int32_t count);     // bytes sent, 0 on error
int32_t NetRecv(void* buffer, int32_t capacity);      // bytes, 0 at the end or on error
