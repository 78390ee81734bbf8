// A regular file as the media library's input stream, so that music is streamed from a file
// that was opened without blocking and checked to be a regular file of a bounded size.
#pragma once

#include "base/RegularFile.hpp"

#include <SFML/System/InputStream.hpp>

#include <string>

class FileStream : public sf::InputStream
{
public:
    FileProblem open(const std::string& path, std::uint64_t maxBytes) { return file.open(path, maxBytes); }

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override { return position; }
    sf::Int64 getSize() override { return file.getSize(); }

private:
    RegularFile file;
    sf::Int64 position = 0;
};
