/*
 * Reads a file at a position the stream itself keeps and seek moves.
 */
#include "resources/FileStream.hpp"

sf::Int64 FileStream::read(void* data, sf::Int64 size)
{
    const std::int64_t got = file.readAt(data, size, position);
    if (got > 0)
        position += got;
    return got;
}

sf::Int64 FileStream::seek(sf::Int64 target)
{
    // Seeking exactly to the end is allowed.
    if (target < 0 || target > file.getSize())
        return -1;
    position = target;
    return position;
}
