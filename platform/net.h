// Blocking IPv4 TCP: name resolution, connect, send, receive, shutdown, close.
// Nothing sets time-outs or non-blocking mode: every call waits until the
// system returns. A handle is never 0, so callers may keep 0 for "none".
#pragma once

#include <cstddef>
#include <cstdint>

// The first IPv4 address of a host name (or dotted address) in network byte
// order, 0 when it cannot be resolved.
uint32_t PlatNetResolve(const char* host);
// A new TCP socket: its handle, or 0 when the system refuses one.
intptr_t PlatNetSocket();
// Connects to address (network order) and port (host order): 0, or -1.
int PlatNetConnect(intptr_t socket, uint32_t address, uint16_t port);
// One send of count bytes: the count the system took, -1 on error. A peer
// that went away gives an error, never a signal.
int64_t PlatNetSend(intptr_t socket, const void* data, size_t count);
// One receive: the bytes received, 0 at the end of the stream, -1 on error.
int64_t PlatNetRecv(intptr_t socket, void* buffer, size_t capacity);
void PlatNetShutdownSend(intptr_t socket);
void PlatNetShutdownBoth(intptr_t socket);
void PlatNetClose(intptr_t socket);
