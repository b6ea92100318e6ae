// The profile's text: any bytes parse, and a save written from them keeps
// every line it did not change, reads back what it set, and parses to the
// same entries again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/profile_text.h"

using pm::win::ProfileText;

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    // The first line names the entry to change: "APP\tKEY\tVALUE".
    const std::size_t nl = all.find('\n');
    const std::string_view head = all.substr(0, nl);
    const std::string_view body = nl == std::string_view::npos ? "" : all.substr(nl + 1);
    const std::size_t t1 = head.find('\t');
    const std::size_t t2 = t1 == std::string_view::npos ? t1 : head.find('\t', t1 + 1);
    const std::string app(head.substr(0, t1));
    const std::string key(t1 == std::string_view::npos ? "" : head.substr(t1 + 1, t2 - t1 - 1));
    const std::string_view raw = t2 == std::string_view::npos ? "" : head.substr(t2 + 1);
    const std::vector<BYTE> value(raw.begin(), raw.end());

    ProfileText text(body);
    const std::string once = text.Format();
    if (text.Binary()) {
        return 0;
    }
    // Nothing changed: the text is written back as it was read, line ends
    // aside.
    ProfileText again(once);
    Check(again.Format() == once);
    if (app.empty() || key.empty() || app.find('\0') != std::string::npos ||
        key.find('\0') != std::string::npos) {
        return 0;
    }
    const auto before = text.Find("Other", "k");
    text.Set(app, key, &value);
    const auto found = text.Find(app, key);
    Check(found && *found == value);
    const std::string saved = text.Format();
    ProfileText reread(saved);
    Check(!reread.Binary());
    const auto back = reread.Find(app, key);
    Check(back && *back == value);
    if (app != "Other" || key != "k") {
        Check(reread.Find("Other", "k") == before);
    }
    reread.Set(app, key, nullptr);
    Check(!reread.Find(app, key));
    return 0;
}
