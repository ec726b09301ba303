// The command line of zelks-render on any arguments (the input split at NUL bytes). Whatever they
// hold: a bare help option anywhere gives the help; a message is one line of valid UTF-8 without
// a control character; a job lies within what the tool can draw and hear, and asks for its file
// only by an accepted name or for standard output; the same arguments always give the same
// result.
#include "cleanline.h"
#include "tools/renderoptions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Aborting is what makes libFuzzer report the input as a crash and keep it. The arguments are
// arbitrary bytes, so each goes through shownArgument before it is printed.
[[noreturn]] void fail(const char* what, const std::vector<std::string_view>& args)
{
    std::fprintf(stderr, "%s; arguments:", what);
    for (std::string_view arg : args)
        std::fprintf(stderr, " '%s'", render::shownArgument(arg).c_str());
    std::fputc('\n', stderr);
    std::abort();
}

// Only text is folded to lower case, so suffix must already be lower case. The folding covers A to
// Z alone and doesn't depend on the locale.
bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (std::size_t k = 0; k < suffix.size(); ++k) {
        // Lines the suffix up with the end of text: for "a.PNG" and ".png", k = 0 reads index 5 -
        // 4 + 0 = 1, the dot. The length check above keeps the subtraction from wrapping.
        char c = text[text.size() - suffix.size() + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[k])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    // The <= keeps an empty argument after a final NUL: "a\0" has size 2, gives "a", then start =
    // 2 still passes and gives "". Empty input gives no arguments at all. The views point into
    // data, so nothing is copied.
    for (std::size_t start = 0; start <= input.size() && !input.empty();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const render::ParseResult result = render::parseArguments(args);
    const render::ParseResult again = render::parseArguments(args);
    // Compares only which alternative came back; the texts of two usage errors are compared
    // further down.
    if (result.index() != again.index())
        fail("two parses of the same arguments differ", args);

    bool askedForHelp = false;
    for (std::string_view arg : args)
        askedForHelp = askedForHelp || arg == "--help" || arg == "-h";
    // An inequality of two booleans, so it catches help that is missing as well as help nobody
    // asked for. The argument counts wherever it stands, even where an option would take a value.
    if (askedForHelp != std::holds_alternative<render::ShowHelp>(result))
        fail(askedForHelp ? "help asked for but not given" : "help given unasked", args);
    bool askedForVersion = false;
    for (std::string_view arg : args)
        askedForVersion = askedForVersion || arg == "--version";
    // Help wins when both are asked for, so the version is expected only without a help option.
    if ((askedForVersion && !askedForHelp) != std::holds_alternative<render::ShowVersion>(result))
        fail(askedForVersion ? "version asked for but not given" : "version given unasked", args);

    if (const auto* error = std::get_if<render::UsageError>(&result)) {
        if (error->message.empty() || !fuzzcheck::oneCleanLine(error->message))
            fail("the message is not one clean line", args);
        if (std::get<render::UsageError>(again).message != error->message)
            fail("two parses give different messages", args);
    }
    if (const auto* job = std::get_if<render::RenderJob>(&result)) {
        if (job->width < 1 || job->width > render::maxSide || job->height < 1
            || job->height > render::maxSide)
            fail("a plot area the tool cannot draw", args);
        if (job->params.Phase1 < -1 || job->params.Phase1 > 3)
            fail("a phase index beyond the entries", args);
        if (job->params.unit != 30)
            fail("the vertical unit changed", args);
        const sound::SoundSettings& heard = job->sound;
        // The ranges are written as negated conditions so that a NaN, which fails every
        // comparison, is reported too.
        if (!(heard.pitch >= 20 && heard.pitch <= 20000)
            || !(heard.seconds >= 0.1 && heard.seconds <= 600) || heard.rate < 8000
            || heard.rate > 192000)
            fail("a sound setting beyond its range", args);
        // Stays null for the listing, which skips the name check below.
        const char* ending = nullptr;
        switch (job->output) {
        case render::OutputKind::Ops:
            break;
        case render::OutputKind::Png:
            ending = ".png";
            break;
        case render::OutputKind::Svg:
            ending = ".svg";
            break;
        case render::OutputKind::Wav:
            ending = ".wav";
            break;
        case render::OutputKind::Flac:
            ending = ".flac";
            break;
        case render::OutputKind::Ogg:
            ending = ".ogg";
            break;
        }
        // Standard output needs no ending, but its path must still have come from -o or --output.
        if (ending != nullptr
            && ((!job->toStandardOutput() && !endsWithNoCase(job->path, ending))
                || (job->pathOption != "-o" && job->pathOption != "--output")))
            fail("a file asked for by a name not accepted", args);
        if (render::isSound(job->output)) {
            // A tone must lie strictly below half the sample rate: at 8000 the limit is 4000, and
            // 4000 itself fails. Each curve is checked unless the other alone is heard, the middle
            // one only with a nonzero NumP2, and by magnitude, since a negative frequency sounds
            // like its positive.
            const double half = heard.rate / 2.0;
            if (job->params.NumP1 <= 0
                || (heard.curve != sound::Curve::Middle && sound::upperFrequency(heard) >= half)
                || (heard.curve != sound::Curve::Upper && job->params.NumP2 != 0
                    && std::abs(sound::middleFrequency(job->params, heard)) >= half))
                fail("a sound that cannot be heard at its rate", args);
        }
    }
    return 0;
}
