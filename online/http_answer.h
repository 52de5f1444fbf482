// Reading the web service's answers from byte buffers, apart from the socket:
// the chunk rule of the answer buffer, the status line and headers of a body
// answer, and the day answer. The requests feed them from the connection;
// tests and the fuzz target feed them canned bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "online/http.h"

class CMemBuffer;

// Answers are received in chunks of at most this many bytes.
inline constexpr int32_t kHttpChunkSize = 10240;

// Where the chunks of an answer come from: up to capacity bytes into buffer;
// the count, 0 at the end of the answer or on error (as NetRecv).
using AnswerSource = int32_t (*)(void* user, uint8_t* buffer, int32_t capacity);

// Appends a chunk to dst (of size bytes, *kept used) when all of it fits in
// front of a terminating NUL (kept + n <= size - 1); false, with nothing
// appended, when it does not: the reception ends there.
bool KeepAnswerChunk(uint8_t* dst, uint32_t size, uint32_t* kept, const uint8_t* chunk, uint32_t n);

// The whole answer into answer (its size S set by the caller: at most S - 1
// bytes kept, chunk by chunk, NUL behind them). Bytes kept, 0 on failure.
int32_t ReadRawAnswer(CMemBuffer& answer, AnswerSource source, void* user);

// The head of a body answer, read from its first chunk: the status line must
// be "HTTP/1.1 200 OK"; "Content-Length: " gives the length, and the body
// starts 4 bytes after the CR LF that ends the "Content-Type: " line behind it.
struct HttpBodyHead {
    uint32_t contentLength;
    uint32_t bodyStart;  // offset in the chunk, at most n
};
// 0 filled, -1 when the status line, a header or the end of the headers is
// missing from the n bytes, or the length does not leave room for 256 more.
int32_t ParseBodyHead(const uint8_t* chunk, uint32_t n, HttpBodyHead* out);

// The body of the answer into answer (allocated with Content-Length + 256
// bytes, NUL behind the body; the chunk rule of ReadRawAnswer), converted from
// UTF-8 to Shift-JIS in place when toAnsi is non-zero. The body length as
// received, 0 on failure.
int32_t ReadBodyAnswer(CMemBuffer& answer, int32_t toAnsi, AnswerSource source, void* user);

// The day answer: "#DAY=" and a decimal number, then "#TIME=" and a decimal
// number behind it, anywhere in the n bytes. 0 filled, -1 when either is missing.
int32_t ParseServerDay(const uint8_t* answer, uint32_t n, ServerDayTime* out);

// The first occurrence of the n-byte needle in the size bytes of hay, or nullptr.
const uint8_t* FindBytes(const uint8_t* hay, size_t size, const char* needle, size_t n);

// Whether a request target (host and path) may stand in a request line:
// not empty, and no control byte, space or DEL in it (a CR or LF would end
// the line and start another one).
bool RequestTargetSendable(const char* target);
