// The connection to the web service and the HTTP/1.0 requests over it.
#include "online/http.h"

#include <cstdio>
#include <cstring>

#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "online/http_answer.h"
#include "online/service_settings.h"
#include "platform/net.h"

// Keeps one TCP connection to the web service and sends HTTP/1.0 requests over it. HttpConnect
// drops an open connection and makes a new one, a GET or POST call sends its request and hands
// ReceiveFromConnection to the answer readers, and HttpClose ends it. The target comes from the
// shared gTextBuffer, which the caller fills first. NetConnect refuses to work until InitNetwork
// has run. NetSend and NetRecv report errors as 0, so the code above them sees an error and an
// ended connection alike.
NetConnection gNetConnection = {};
uint8_t gWinsockStarted = 0;
ServerDayTime gServerDayTime = {};
char gServiceHost[256];

namespace {

constexpr uint16_t kFamilyInet = 2;  // AF_INET

// The request text of a GET (the request line and the empty line).
char gRequestWork[kHttpChunkSize];

// Gives NetRecv the shape of an AnswerSource. The user pointer is not needed, as the connection is
// global.
int32_t ReceiveFromConnection(void*, uint8_t* buffer, int32_t capacity) { return NetRecv(buffer, capacity); }

// Formats and sends "GET http://target HTTP/1.0" with no header lines: true when sent.
bool SendGet(const char* target) {
    // A space or line break in the target would end it early or start another header line, so such
    // a target is refused before a byte goes out.
    if (!RequestTargetSendable(target)) return false;
    int n = snprintf(gRequestWork, sizeof gRequestWork, "GET http://%s HTTP/1.0\r\n\r\n", target);
    // snprintf returns the length it wanted, so a value at or above the buffer size means the
    // request was cut.
    if (n <= 0 || size_t(n) >= sizeof gRequestWork) return false;
    return NetSend(gRequestWork, n) != 0;
}

// The request target of gTextBuffer as UTF-8 into out (260 bytes); false when it does not fit.
bool TargetAsUtf8(char (&out)[sizeof gUtf8Buffer]) {
    const char* utf8 = AnsiToUtf8(gTextBuffer);
    if (!utf8) return false;
    // The copy gives the target storage of its own, so HttpPostFile can call AnsiToUtf8 again for
    // the file name and still use the target.
    std::memcpy(out, utf8, std::strlen(utf8) + 1);
    return true;
}

// Sends every byte, as many sends as the system needs: true when all went.
bool SendAll(const uint8_t* data, size_t count) {
    while (count > 0) {
        // NetSend counts in int32_t, so a larger block goes out in pieces of at most 0x40000000
        // bytes.
        int32_t chunk = count > 0x40000000u ? 0x40000000 : int32_t(count);
        int32_t sent = NetSend(data, chunk);
        // A send of 0 bytes stands for an error; going on would repeat it forever.
        if (sent <= 0) return false;
        data += sent;
        count -= size_t(sent);
    }
    return true;
}

// A name in a quoted header parameter: no quote, backslash or control byte.
bool QuotableName(const char* name) {
    if (!name || !*name) return false;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p; ++p)
        if (*p < ' ' || *p == 0x7F || *p == '"' || *p == '\\') return false;
    return true;
}

}  // namespace

int32_t StartWinsock() { return 0; }

void InitNetwork() {
    if (gWinsockStarted == 0 && StartWinsock() == 0) gWinsockStarted = 1;
    // Clears the record without closing anything, so a handle still open here would be lost.
    gNetConnection = NetConnection();
}

void ShutdownNetwork() {
    // The connection is closed while the network still counts as started; after that NetConnect
    // fails until the next InitNetwork.
    NetClose();
    gWinsockStarted = 0;
}

uint32_t ResolveServiceHost() { return PlatNetResolve(gServiceSettings.host); }

int32_t NetConnect(uint32_t address) {
    if (!gWinsockStarted) return -1;
    // Overwrites the handle, so the caller must have closed the last connection, as HttpConnect
    // does.
    gNetConnection.socket = PlatNetSocket();
    if (gNetConnection.socket == 0) return -1;
    gNetConnection.family = kFamilyInet;
    gNetConnection.port = gServiceSettings.port;
    gNetConnection.address = address;
    // Address 0 would reach this machine on POSIX; it stands for "not resolved".
    if (address != 0 && PlatNetConnect(gNetConnection.socket, address, gNetConnection.port) == 0) {
        gNetConnection.connected = 1;
        return 0;
    }
    // connected is still 0 here, so NetClose skips the shutdown and the drain and just gives the
    // handle back.
    NetClose();
    return -1;
}

void NetClose() {
    if (gNetConnection.socket == 0) return;
    if (gNetConnection.connected) {
        // Ends the sending side first, so the server sees that no more is coming, then reads until
        // it has finished. Closing a TCP socket with unread data can make the system reset the
        // connection instead of ending it in order.
        PlatNetShutdownSend(gNetConnection.socket);
        uint8_t scratch[64];
        while (PlatNetRecv(gNetConnection.socket, scratch, sizeof scratch) > 0) {
        }
        PlatNetShutdownBoth(gNetConnection.socket);
    }
    PlatNetClose(gNetConnection.socket);
    gNetConnection.socket = 0;
    gNetConnection.connected = 0;
}

int32_t NetSend(const void* data, int32_t count) {
    if (gNetConnection.socket == 0 || count < 0) return 0;
    int64_t n = PlatNetSend(gNetConnection.socket, data, size_t(count));
    return n < 0 ? 0 : int32_t(n);
}

int32_t NetRecv(void* buffer, int32_t capacity) {
    if (gNetConnection.socket == 0 || capacity <= 0) return 0;
    int64_t n = PlatNetRecv(gNetConnection.socket, buffer, size_t(capacity));
    return n < 0 ? 0 : int32_t(n);
}

int32_t HttpConnect() {
    NetClose();
    // An unresolved host arrives as address 0, which NetConnect turns into -1.
    return NetConnect(ResolveServiceHost());
}

void HttpClose() { NetClose(); }

int32_t HttpGetRaw(CMemBuffer& answer) {
    if (!SendGet(gTextBuffer)) return 0;
    return ReadRawAnswer(answer, ReceiveFromConnection, nullptr);
}

int32_t HttpGetBody(CMemBuffer& answer, int32_t toAnsi) {
    char target[sizeof gUtf8Buffer];
    if (!TargetAsUtf8(target) || !SendGet(target)) return 0;
    return ReadBodyAnswer(answer, toAnsi, ReceiveFromConnection, nullptr);
}

int32_t HttpPostFile(const char* fieldName, const char* fileName, const uint8_t* data, uint32_t size,
                     CMemBuffer& answer) {
    char target[sizeof gUtf8Buffer];
    // Every check and every format is done before SendAll, so a refused upload sends nothing at
    // all.
    if (!TargetAsUtf8(target) || !RequestTargetSendable(target)) return 0;
    char name[sizeof gUtf8Buffer];
    const char* utf8Name = AnsiToUtf8(fileName);
    if (!utf8Name) return 0;
    std::memcpy(name, utf8Name, std::strlen(utf8Name) + 1);
    if (!QuotableName(name) || !QuotableName(fieldName) || (size > 0 && !data)) return 0;

    // A boundary that the file's bytes do not hold.
    char boundary[48];
    // Counts up until the text is absent from the file: if the data holds the boundary ending in
    // 00000000, the one ending in 00000001 is tried. With size 0 FindBytes finds nothing and the
    // first is taken.
    for (int tag = 0;; ++tag) {
        snprintf(boundary, sizeof boundary, "----Morvane2FormBoundary%08d", tag);
        if (!FindBytes(data, size, boundary, std::strlen(boundary))) break;
    }
    char partHead[1024];
    int headLen = snprintf(partHead, sizeof partHead,
                           "--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n",
                           boundary, fieldName, name);
    char partTail[64];
    int tailLen = snprintf(partTail, sizeof partTail, "\r\n--%s--\r\n", boundary);
    if (headLen <= 0 || size_t(headLen) >= sizeof partHead || tailLen <= 0) return 0;
    // Content-Length covers the part head, the file and the tail, but not the request head. The
    // sum is 64-bit because size alone can fill 32 bits.
    const uint64_t bodyLen = uint64_t(headLen) + size + uint64_t(tailLen);

    char requestHead[1024];
    int requestLen = snprintf(requestHead, sizeof requestHead,
                              "POST http://%s HTTP/1.0\r\nContent-Type: multipart/form-data; boundary=%s\r\n"
                              "Content-Length: %llu\r\n\r\n",
                              target, boundary, static_cast<unsigned long long>(bodyLen));
    if (requestLen <= 0 || size_t(requestLen) >= sizeof requestHead) return 0;

    CMemBuffer request;
    const uint64_t total = uint64_t(requestLen) + bodyLen;
    // Keeps the whole request within the int32_t range before the size is narrowed for Alloc.
    if (total > 0x7FFFFFFFu || request.Alloc(uint32_t(total)) != 0) return 0;
    uint8_t* p = request.data;
    std::memcpy(p, requestHead, size_t(requestLen));
    p += requestLen;
    std::memcpy(p, partHead, size_t(headLen));
    p += headLen;
    // data may be null for an empty file, and memcpy must not be given a null pointer even for 0
    // bytes.
    if (size) std::memcpy(p, data, size);
    p += size;
    std::memcpy(p, partTail, size_t(tailLen));
    if (!SendAll(request.data, size_t(total))) return 0;
    return ReadRawAnswer(answer, ReceiveFromConnection, nullptr);
}

int32_t FetchServerDay(ServerDayTime* out) {
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s", gServiceHost, "/day.php");
    CMemBuffer answer;
    // Allocated before connecting, so a failure here leaves no connection to close. Of the answer,
    // at most 1023 bytes are kept.
    if (answer.Alloc(1024) != 0) return -1;
    if (HttpConnect() != 0) return -1;
    int32_t n = HttpGetRaw(answer);
    HttpClose();
    if (n == 0) return -1;
    return ParseServerDay(answer.data, uint32_t(n), out);
}
