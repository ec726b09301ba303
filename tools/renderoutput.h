// What zelks-render makes of a job: the PNG, the SVG drawing or the sound, written to the file the
// job names or to the stream that stands for standard output; or the listing of the drawing
// operations. Nothing is printed here: a failure comes back as its message.
#pragma once

#include "tools/renderoptions.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace render {

// Writes the picture or the sound of a job that is not a listing to job.path, by the rules of
// writers/outputfile.h, or, when it names standard output, appends it to the stream
// standardOutput, which takes no binary format if it is a terminal. Returns nullopt, or why
// nothing was written: one line, naming the option at fault, without the program's name.
std::optional<std::string> writeOutput(const RenderJob& job, int standardOutput);

// Prints the job's drawing operations into out, one a line.
void listOperations(const RenderJob& job, std::ostream& out);

} // namespace render
