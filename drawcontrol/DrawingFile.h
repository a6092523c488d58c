#pragma once

#include "drawcontrol/Drawing.h"

#include <optional>
#include <string>
#include <string_view>

// The drawing file: a text a person can read and edit, one keyword and its values
// per line. docs/drawing-format.md gives the grammar, every keyword and the limits.
namespace drawcontrol {

struct DrawingFileError {
    // The line (from 1) that is wrong; 0 when the fault is the file's as a whole
    // (it cannot be read, it is too big, it is empty).
    int line = 0;
    // What is wrong, and what to do about it.
    std::string message;
    std::string advice;
};

// A file either loads whole or not at all: on an error the drawing is empty, so
// that a half-read file never shows as if it were the drawing.
struct DrawingFileResult {
    Drawing drawing;
    std::optional<DrawingFileError> error;
    bool ok() const { return !error; }
};

DrawingFileResult ParseDrawing(std::string_view text);
// Reads the file at path (relative names from the current directory). Only a
// regular file of at most limits::MaxFileBytes is read.
DrawingFileResult ReadDrawingFile(const std::string& path);
// Writes every object with all its properties, so that ParseDrawing gives the
// same drawing back.
std::string WriteDrawing(const Drawing& drawing);
// The one-paragraph report of a failed load, for standard error: which file, which
// line, what is wrong and what to do.
std::string DescribeLoadFailure(std::string_view path, const DrawingFileError& error);

}  // namespace drawcontrol
