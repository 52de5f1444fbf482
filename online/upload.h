// The build phase's upload button: the DG file of the current edit slot is
// sent to the web service, which lists it for other players to download.
#pragma once

#include <cstdint>

// Asks first; then the upload and its message (and the upload achievement on
// success). 0 to go on with the build phase, -1 quit.
int32_t UploadDungeon();
// Whether a whole answer of the service (status line, headers, body) reports
// a stored upload: "HTTP/1.1 200 OK" and a body starting with "OK".
bool IsUploadAccepted(const char* answer, uint32_t size);
