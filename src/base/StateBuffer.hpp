// A simulation's state as bytes: a writer that appends plain values to a buffer and a reader
// that takes them back in the same order. Saving a state, restoring it and hashing it all walk
// the same values, so what one of them covers the others cover too. The writer can also note
// which part of the state each stretch of bytes holds, so that two states that differ can be
// told apart by name rather than by offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class StateWriter
{
public:
    // Appends to bytes, which it does not own; clearing the buffer between saves keeps its
    // capacity, so a save allocates nothing once the first one has run.
    explicit StateWriter(std::vector<unsigned char>& bytes) : bytes(bytes) {}

    template <class T>
    void write(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are written");
        writeBytes(&value, sizeof value);
    }
    void writeBytes(const void* data, std::size_t size)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + size);
        std::memcpy(bytes.data() + at, data, size);
    }

    // Where each part of the state begins, when asked for: the object's name and the part's.
    struct Part
    {
        std::size_t offset;
        std::string name;
    };
    void notePartsIn(std::vector<Part>* list) { parts = list; }
    bool notesParts() const { return parts != nullptr; }
    // The object whose parts follow; both names are copied only while parts are noted.
    void beginObject(const std::string& name);
    void beginPart(const char* name);

private:
    std::vector<unsigned char>& bytes;
    std::vector<Part>* parts = nullptr;
    std::string object;
};

class StateReader
{
public:
    StateReader(const unsigned char* data, std::size_t size) : next(data), end(data + size) {}
    explicit StateReader(const std::vector<unsigned char>& bytes) : StateReader(bytes.data(), bytes.size()) {}

    // False, leaving value alone, once the bytes run out; every later read fails too.
    template <class T>
    bool read(T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are read");
        return readBytes(&value, sizeof value);
    }
    bool readBytes(void* data, std::size_t size)
    {
        if (failed || static_cast<std::size_t>(end - next) < size)
        {
            failed = true;
            return false;
        }
        std::memcpy(data, next, size);
        next += size;
        return true;
    }
    // Every read so far found its bytes.
    bool good() const { return !failed; }
    bool atEnd() const { return next == end; }

private:
    const unsigned char* next;
    const unsigned char* end;
    bool failed = false;
};

// The name of the part that holds the first byte where two states differ; empty when they are
// equal. The parts are those noted while the first was written.
std::string firstDifference(const std::vector<unsigned char>& first, const std::vector<unsigned char>& second,
                            const std::vector<StateWriter::Part>& parts);
