// The checks that keep every file a map names inside the asset folder: on the path's text, and
// on the path the file system resolves, links followed.
#pragma once

#include <string>

// Whether folder + path, both below the asset root, still names something inside it: false
// for an absolute path and for one whose ".." steps climb out of the root.
bool staysInsideRoot(const std::string& folder, const std::string& path);

// Whether root + folder + path, with every link followed (as far as the path exists), still lies
// inside root, itself followed: a link inside the folder may point anywhere.
bool resolvesInsideRoot(const std::string& root, const std::string& folder, const std::string& path);

// Both checks: what loading asks before it opens a file named by a map.
inline bool liesInsideRoot(const std::string& root, const std::string& folder, const std::string& path)
{
    return staysInsideRoot(folder, path) && resolvesInsideRoot(root, folder, path);
}
