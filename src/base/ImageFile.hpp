// Image files from outside the program, read with limits before anything is decoded: a small
// compressed file can describe a picture of gigabytes. The dimensions come from the file's
// header; an image whose header names more than the limits allow is refused unread.
#pragma once

#include "base/RegularFile.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ImageSize
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Far above any picture the game draws (64 megapixels at most), and within what every graphics
// driver takes as a texture.
constexpr std::uint32_t maxImageSide = 8192;
constexpr std::uint64_t maxImageBytes = std::uint64_t(64) << 20;

// The size a header names, for the formats the media library decodes: PNG, JPEG, BMP, GIF and
// PSD by their signatures, anything else read as a TGA header (the one format without a
// signature). Nothing when the header is cut short.
std::optional<ImageSize> readImageSize(const std::vector<char>& bytes);

// The file's bytes, ready to decode, or nothing with problem and why set: why is a phrase
// completing "Couldn't load texture at: path: ".
std::optional<std::vector<char>> readImageFile(const std::string& path, FileProblem& problem, std::string& why);
