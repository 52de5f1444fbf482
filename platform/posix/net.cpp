// Blocking IPv4 TCP over POSIX sockets, shared by both backends. Handles are
// the descriptor plus one, so that 0 stays free for "no socket" even when
// descriptor 0 is a socket (a program started without standard input).
#include "platform/net.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Gives the game plain calls over system sockets, used in the order resolve, create, connect,
// transfer, close. Fd takes the added one off again: handle 1 is descriptor 0, while handle 0
// becomes -1, which the system refuses. No state is kept between calls, so the caller owns each
// handle and must close it, even after a failed connect.
int Fd(intptr_t socket) { return int(socket - 1); }

}  // namespace

uint32_t PlatNetResolve(const char* host) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || !result) return 0;
    uint32_t address = 0;
    if (result->ai_family == AF_INET && result->ai_addr)
        address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return address;
}

intptr_t PlatNetSocket() {
    int fd = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return fd < 0 ? 0 : intptr_t(fd) + 1;
}

int PlatNetConnect(intptr_t socket, uint32_t address, uint16_t port) {
    sockaddr_in remote;
    std::memset(&remote, 0, sizeof remote);
    remote.sin_family = AF_INET;
    // Only the port is swapped; address is already in network order.
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = address;
    return connect(Fd(socket), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0 ? 0 : -1;
}

int64_t PlatNetSend(intptr_t socket, const void* data, size_t count) {
    ssize_t n;
    do {
        // The system may take less than count: if 600 of 1000 bytes are taken, the caller has to
        // send the other 400. Only an interrupted call is repeated here.
        n = send(Fd(socket), data, count, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : int64_t(n);
}

int64_t PlatNetRecv(intptr_t socket, void* buffer, size_t capacity) {
    ssize_t n;
    do {
        n = recv(Fd(socket), buffer, capacity, 0);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : int64_t(n);
}

// The peer sees the end of the stream, while receiving still works; the handle still needs
// PlatNetClose.
void PlatNetShutdownSend(intptr_t socket) { shutdown(Fd(socket), SHUT_WR); }
void PlatNetShutdownBoth(intptr_t socket) { shutdown(Fd(socket), SHUT_RDWR); }
void PlatNetClose(intptr_t socket) { close(Fd(socket)); }
