// The check that keeps every file a map names inside the asset folder, on the path's text.
#pragma once

#include <string>

// Whether folder + path, both below the asset root, still names something inside it: false
// for an absolute path and for one whose ".." steps climb out of the root.
bool staysInsideRoot(const std::string& folder, const std::string& path);
