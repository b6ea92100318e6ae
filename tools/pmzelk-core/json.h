// The world as one JSON line.
#pragma once

#include <cstdint>
#include <cstdio>

// {"frame":k,"cBodies":n,"escaped":...,"bodies":[...]} and a newline, the bodies
// in use with every field of their record in record order.
void WriteFrameJson(std::FILE* pfile, std::int64_t iFrame, bool fEscapedInFrame);
