/*
 * Turns the command line into a CoreOptions and later lays the given values over the settings.
 * Numeric options are rows of one table, so a single path looks up the name, parses the whole
 * number, checks it and stores it; the help and file options are handled apart because they take
 * no number. ParseOptions changes only opts and strError, while AmendSettings has to run after the
 * defaults or a stored block are in SETTINGS, since it overwrites just the words whose option was
 * given.
 */
#include "tools/pmzelk-core/options.h"

#include "core/settings.h"
#include "platform/base/envvalue.h"

#include <charconv>
#include <functional>
#include <string_view>

const char szUsage[] =
    "usage: pmzelk-core [--seed N] [--frames N] [--every K] [--settings FILE]\n"
    "                   [--min-tubes N] [--max-tubes N] [--min-mass N] [--max-mass N]\n"
    "                   [--shapes MASK] [--background COLOR] [--speed ID] [--size ID]\n"
    "                   [--friction 0|1] [--variable-color 0|1] [--color-cycle N]\n"
    "                   [--render FILE.png [--width W] [--height H] [--plaid 0|1] [--mempig 0|1]]\n"
    "Runs the simulation with the clock standing at second N (default 1) and prints\n"
    "frame 0 and then every K-th of N frames (default 100, K = 1) as JSON lines.\n"
    "--render also draws every frame into a W x H picture (default 600 x 600) and\n"
    "writes it as a PNG file at the end.\n";

namespace {

// A numeric option: its name, its inclusive range and where the value goes.
struct NumberOption {
    std::string_view svName;
    // Both ends are allowed. They are checked before store runs, so the casts to SHORT and USHORT
    // in the table cut nothing off.
    std::int64_t llMin;
    std::int64_t llMax;
    std::function<void(CoreOptions&, std::int64_t)> store;
};

// The colour indexes of the colour table; the background must be one of them.
bool IsTableColor(std::int64_t ll) {
    // The range of --background runs from -2 to 15, so the gaps at 0, 7 and 8 have to be refused
    // here.
    return ll == -2 || ll == -1 || (ll >= 1 && ll <= 6) || (ll >= 9 && ll <= 15);
}

// An option that changes the settings needs a row here, a field in CoreOptions and a line in
// AmendSettings. --mempig has no such line, because main hands its value to OpenPicture.
const NumberOption aNumberOptions[] = {
    {"--seed", 0, UINT32_MAX, [](CoreOptions& o, std::int64_t v) { o.ulSeed = ULONG(v); }},
    {"--frames", 0, INT64_MAX, [](CoreOptions& o, std::int64_t v) { o.cFrames = v; }},
    {"--every", 1, INT64_MAX, [](CoreOptions& o, std::int64_t v) { o.cEvery = v; }},
    {"--min-tubes", 2, 30, [](CoreOptions& o, std::int64_t v) { o.cMinTubes = SHORT(v); }},
    {"--max-tubes", 2, 30, [](CoreOptions& o, std::int64_t v) { o.cMaxTubes = SHORT(v); }},
    {"--min-mass", 10, 500, [](CoreOptions& o, std::int64_t v) { o.usMinMass = SHORT(v); }},
    {"--max-mass", 10, 500, [](CoreOptions& o, std::int64_t v) { o.usMaxMass = SHORT(v); }},
    {"--shapes", 1, UINT16_MAX,
     [](CoreOptions& o, std::int64_t v) { o.fsActiveShapes = USHORT(v); }},
    {"--background", -2, 15, [](CoreOptions& o, std::int64_t v) { o.lBackgroundColor = LONG(v); }},
    {"--speed", 31, 34, [](CoreOptions& o, std::int64_t v) { o.idSpeed = SHORT(v); }},
    {"--size", 40, 43, [](CoreOptions& o, std::int64_t v) { o.idSize = SHORT(v); }},
    {"--friction", 0, 1, [](CoreOptions& o, std::int64_t v) { o.fFriction = SHORT(v); }},
    {"--variable-color", 0, 1, [](CoreOptions& o, std::int64_t v) { o.fVariableColor = SHORT(v); }},
    {"--color-cycle", 1, 32000, [](CoreOptions& o, std::int64_t v) { o.cColorCycle = SHORT(v); }},
    {"--width", 1, 16384, [](CoreOptions& o, std::int64_t v) { o.cxRender = int(v); }},
    {"--height", 1, 16384, [](CoreOptions& o, std::int64_t v) { o.cyRender = int(v); }},
    {"--plaid", 0, 1, [](CoreOptions& o, std::int64_t v) { o.fPlaid = SHORT(v); }},
    {"--mempig", 0, 1, [](CoreOptions& o, std::int64_t v) { o.fMemPig = SHORT(v); }},
};

std::optional<std::int64_t> ParseInteger(std::string_view sv) {
    std::int64_t ll = 0;
    auto [ptr, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), ll);
    // from_chars stops without an error at the first character that does not belong to the number,
    // so the end pointer is compared too: 12x stops at the x and is refused. A minus sign is
    // accepted, a plus sign or a leading blank is not, and a number beyond 64 bits comes back as
    // an error.
    if (sv.empty() || ec != std::errc() || ptr != sv.data() + sv.size()) {
        return std::nullopt;
    }
    return ll;
}

// opts is changed only after the last check, so a refused value leaves its field as it was.
bool StoreNumber(const NumberOption& option, std::string_view svValue, CoreOptions& opts,
                 std::string& strError) {
    std::string strName(option.svName);
    std::optional<std::int64_t> ll = ParseInteger(svValue);
    if (!ll) {
        strError = strName + ": '" + pm::EscapeForMessage(svValue) + "' is not a whole number";
        return false;
    }
    if (*ll < option.llMin || *ll > option.llMax) {
        strError = strName + ": " + pm::EscapeForMessage(svValue) + " is outside " +
                   std::to_string(option.llMin) + " to " + std::to_string(option.llMax);
        return false;
    }
    // Only the lowest five bits name a shape: 32 is in range but leaves none of them set and is
    // refused, while 33 passes and is stored whole.
    if (option.svName == "--shapes" && (*ll & 0x1F) == 0) {
        strError = strName + ": " + pm::EscapeForMessage(svValue) +
                   " makes no shape active (1 ellipse, 2 rectangle, 4 star, 8 hexagon, 16 octagon)";
        return false;
    }
    if (option.svName == "--background" && !IsTableColor(*ll)) {
        strError = strName + ": " + pm::EscapeForMessage(svValue) +
                   " is not a colour of the table (-2, -1, 1 to 6, 9 to 15)";
        return false;
    }
    option.store(opts, *ll);
    return true;
}

} // namespace

// Works from left to right: a repeated option overwrites the earlier value, and the first fault or
// --help ends the parse, leaving the options before it in opts and those after it unread.
bool ParseOptions(int argc, const char* const argv[], CoreOptions& opts, std::string& strError) {
    for (int i = 1; i < argc; i++) {
        std::string_view svArg = argv[i];
        if (svArg == "--help" || svArg == "-h") {
            opts.fHelp = true;
            return true;
        }
        // --name VALUE or --name=VALUE
        std::string_view svName = svArg;
        // Unset means that no value was attached. --render= attaches an empty one, so it is
        // refused below instead of taking the next argument.
        std::optional<std::string_view> svValue;
        // The cut is at the first equals sign, so --render=a=b.png keeps a=b.png as its file name.
        if (std::size_t ich = svArg.find('='); svArg.starts_with("--") && ich != svArg.npos) {
            svName = svArg.substr(0, ich);
            svValue = svArg.substr(ich + 1);
        }
        // Steps i past an argument it takes, so that the loop does not read the value as an
        // option. It takes the argument whatever it looks like: --background -2 works, but
        // --render --seed names a file called --seed.
        auto needValue = [&]() -> bool {
            if (!svValue) {
                if (i + 1 >= argc) {
                    strError = pm::EscapeForMessage(svName) + ": a value is missing";
                    return false;
                }
                svValue = argv[++i];
            }
            return true;
        };

        if (svName == "--render") {
            if (!needValue()) {
                return false;
            }
            if (svValue->empty()) {
                strError = "--render: the file name is empty";
                return false;
            }
            opts.strRenderFile = std::string(*svValue);
            continue;
        }
        if (svName == "--settings") {
            if (!needValue()) {
                return false;
            }
            if (svValue->empty()) {
                strError = "--settings: the file name is empty";
                return false;
            }
            opts.strSettingsFile = std::string(*svValue);
            continue;
        }
        // The name is looked up before a value is asked for, so a misspelt option at the end is
        // reported as unknown and not as lacking its value.
        const NumberOption* pOption = nullptr;
        for (const NumberOption& option : aNumberOptions) {
            if (option.svName == svName) {
                pOption = &option;
            }
        }
        if (!pOption) {
            strError = "unknown option '" + pm::EscapeForMessage(svArg) + "' (see --help)";
            return false;
        }
        if (!needValue() || !StoreNumber(*pOption, *svValue, opts, strError)) {
            return false;
        }
    }
    return true;
}

// A maximum below its minimum is a bad option when either came from the
// command line; a stored block that has one is left to the settings clamp.
static bool CheckOrder(const char* pszMin, const char* pszMax, bool fGiven, SHORT sMin, SHORT sMax,
                       std::string& strError) {
    if (fGiven && sMax < sMin) {
        strError = std::string(pszMin) + "/" + pszMax + ": the minimum " + std::to_string(sMin) +
                   " is above the maximum " + std::to_string(sMax);
        return false;
    }
    return true;
}

bool AmendSettings(const CoreOptions& opts, std::string& strError) {
    // Tests whether the option was given, not its value, so --friction 0 still overwrites the
    // word.
    auto amend = [](auto& word, const auto& value) {
        if (value) {
            word = *value;
        }
    };
    amend(SETTINGS.cMinTubes, opts.cMinTubes);
    amend(SETTINGS.cMaxTubes, opts.cMaxTubes);
    amend(SETTINGS.usMinMass, opts.usMinMass);
    amend(SETTINGS.usMaxMass, opts.usMaxMass);
    amend(SETTINGS.fsActiveShapes, opts.fsActiveShapes);
    amend(SETTINGS.lBackgroundColor, opts.lBackgroundColor);
    amend(SETTINGS.idSpeed, opts.idSpeed);
    amend(SETTINGS.idSize, opts.idSize);
    amend(SETTINGS.fFriction, opts.fFriction);
    amend(SETTINGS.fVariableColor, opts.fVariableColor);
    amend(SETTINGS.cColorCycle, opts.cColorCycle);
    amend(SETTINGS.fPlaid, opts.fPlaid);
    // Compares the resulting words, not just the options: --min-tubes 20 alone fails over a block
    // whose maximum is 12. SETTINGS keeps the amended words even then.
    return CheckOrder("--min-tubes", "--max-tubes", opts.cMinTubes || opts.cMaxTubes,
                      SETTINGS.cMinTubes, SETTINGS.cMaxTubes, strError) &&
           CheckOrder("--min-mass", "--max-mass", opts.usMinMass || opts.usMaxMass,
                      SETTINGS.usMinMass, SETTINGS.usMaxMass, strError);
}
