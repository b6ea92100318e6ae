/*
 * Builds one JSON object per call in a string and writes it with a single fputs, so each frame
 * stands on a line of its own. The bodies come from the global table aBodies, of which the first
 * cBodies entries are printed.
 */
#include "tools/pmzelk-core/json.h"

#include "core/bodies.h"

#include <string>

static void AppendField(std::string& str, const char* pszName, long long ll, bool fFirst = false) {
    // A 64-bit value takes at most 20 characters and the punctuation 4, so names of up to 39
    // characters fit; snprintf would cut a longer one short.
    char sz[64];
    std::snprintf(sz, sizeof sz, "%s\"%s\":%lld", fFirst ? "" : ",", pszName, ll);
    str += sz;
}

void WriteFrameJson(std::FILE* pfile, std::int64_t iFrame, bool fEscapedInFrame) {
    std::string str = "{";
    AppendField(str, "frame", iFrame, true);
    AppendField(str, "cBodies", cBodies);
    str += ",\"escaped\":";
    str += fEscapedInFrame ? "true" : "false";
    str += ",\"bodies\":[";
    for (int i = 0; i < cBodies; i++) {
        const BODY& body = aBodies[i];
        str += i == 0 ? "{" : ",{";
        AppendField(str, "lColor", body.lColor, true);
        AppendField(str, "lBackColor", body.lBackColor);
        AppendField(str, "idShape", body.idShape);
        AppendField(str, "lPattern", body.lPattern);
        AppendField(str, "lMass", body.lMass);
        AppendField(str, "lMassScaled", body.lMassScaled);
        AppendField(str, "lX", body.lX);
        AppendField(str, "lY", body.lY);
        AppendField(str, "lZ", body.lZ);
        AppendField(str, "lVX", body.lVX);
        AppendField(str, "lVY", body.lVY);
        AppendField(str, "lVZ", body.lVZ);
        AppendField(str, "lAX", body.lAX);
        AppendField(str, "lAY", body.lAY);
        AppendField(str, "lAZ", body.lAZ);
        str += "}";
    }
    str += "]}\n";
    std::fputs(str.c_str(), pfile);
}
