// The command line of zelks-render: which parameter set to draw, on how large a plot area, or to
// hear, how high, how long and at which rate, and where the picture or the sound goes. Parsing
// only; nothing is drawn or written here.
#pragma once

#include "plot/params.h"
#include "sound/signal.h"
#include "text/text.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace render {

// The plot area of the window at start-up.
inline constexpr std::int32_t defaultSide = 361;
inline constexpr std::int32_t maxSide = 16384;

enum class OutputKind { Png, Svg, Wav, Flac, Ogg, Ops };

// Wav, Flac and Ogg: the curves as sound.
bool isSound(OutputKind output);

struct RenderJob {
    plot::PlotParams params;
    std::int32_t width = defaultSide; // of the plot area, in logical pixels
    std::int32_t height = defaultSide;
    // Device pixels of the PNG per logical pixel, as on a screen of that density; the SVG and the
    // listing do not depend on it.
    double pixelRatio = 1.0;
    // What the sound files hold; the picture does not depend on it.
    sound::SoundSettings sound;
    OutputKind output = OutputKind::Ops;
    std::string path; // the file of a picture or a sound; "-" for standard output
    std::string pathOption; // the option that named it, as typed ("-o" or "--output")

    bool toStandardOutput() const { return path == standardOutputPath; }
    static constexpr std::string_view standardOutputPath = "-";

    friend bool operator==(const RenderJob&, const RenderJob&) = default;
};

// Every field by its name, so that a failing check shows both jobs it compared.
std::ostream& operator<<(std::ostream& out, OutputKind output);
std::ostream& operator<<(std::ostream& out, const RenderJob& job);

struct ShowHelp { };
struct ShowVersion { };

// Why the command line cannot be followed: one line, without the program's name in front, naming
// the option at fault; the arguments it quotes are shown by shownArgument.
struct UsageError {
    std::string message;
};

using ParseResult = std::variant<RenderJob, ShowHelp, ShowVersion, UsageError>;

// args are the command-line arguments after the program's name.
ParseResult parseArguments(std::span<const std::string_view> args);

// The options as the help and the manual page present them, one group after another; each
// option's meaning ends with its start-up value, if it has one.
struct HelpGroup {
    std::string title; // empty for the last group, which has none
    std::vector<text::OptionHelp> options;
};

std::vector<HelpGroup> helpGroups(text::Language language);

// The prose around the options; line breaks as in the help.
struct HelpTexts {
    std::string_view synopsis; // the command line, without "Запуск: "
    std::string_view purpose;
    std::string_view numbers; // how numbers are written, repeated options
    std::string_view exitStatus;
};

HelpTexts helpTexts(text::Language language);

// The text --help prints.
std::string usageText();

// An argument as a message shows it, on one line whatever it holds (text/text.h).
using text::shownArgument;

} // namespace render
