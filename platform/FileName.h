// File names built from outside data.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file name built from outside data (a printer's serial number, a caller's text) without what
// could take it out of its folder or break it: path separators ('/', '\', ':'), ".." and control
// bytes are removed; everything else is kept as it is.
std::string CleanFileName(std::string_view name);

}  // namespace platform
