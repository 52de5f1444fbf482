// Where the web service is and the parameters of the ranking check, read from
// the text file "online.txt" in the program's folder. Without the file (or
// for a line it leaves out) the defaults point at the local service.
//
// Format: one "key=value" per line; '#' starts a comment line; unknown keys
// are ignored.
//   host=127.0.0.1      the service's host name or IPv4 address
//   port=8470           its TCP port
//   path=               a path prefix in front of every request path ("" or "/x")
//   check=A B C D E F G H M   the nine integers of the ranking check
#pragma once

#include <cstdint>

struct ServiceSettings {
    char host[128];
    uint16_t port;
    char path[96];
    // chk = |A*id + B*score + C*key + D + ((E*id + F*score + G*key + H) mod M)|,
    // in signed 64-bit arithmetic, mod as C++'s % (the remainder keeps the
    // dividend's sign); the service computes the same with the same nine.
    int64_t check[9];
};
extern ServiceSettings gServiceSettings;

// The defaults: 127.0.0.1, port 8470, no prefix, and these check parameters.
inline constexpr int64_t kDefaultRankingCheck[9] = {7919, 31, 104729, 1234567, 13, 17, 19, 4242, 9973};

// Resets gServiceSettings to the defaults, then reads "online.txt" from the
// program's folder when it exists, and fills gServiceHost from host, port
// (written only when it is not 80) and path.
void LoadServiceSettings();
// The same from a text already read (the file's content), for tests.
void ParseServiceSettings(const char* text);
