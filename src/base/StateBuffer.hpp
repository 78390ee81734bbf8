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
    // Appends to bytes, which it does not own and which holds exactly what was written once
    // the writer is gone. Clearing the buffer between saves keeps its capacity, so a save
    // allocates nothing once the first one has run.
    explicit StateWriter(std::vector<unsigned char>& bytes);
    ~StateWriter();
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    template <class T>
    void write(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are written");
        writeBytes(&value, sizeof value);
    }
    void writeBytes(const void* data, std::size_t size)
    {
        // A save writes many small values: the buffer grows seldom and a write is one copy.
        if (bytes.size() - written < size)
            grow(size);
        std::memcpy(bytes.data() + written, data, size);
        written += size;
    }
    // A count, then the values.
    template <class T>
    void writeList(const std::vector<T>& values)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are written");
        write(static_cast<std::uint32_t>(values.size()));
        if (!values.empty())
            writeBytes(values.data(), values.size() * sizeof(T));
    }
    std::size_t size() const { return written; }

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
    void grow(std::size_t size);

    std::vector<unsigned char>& bytes;
    std::size_t written;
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
    // A list as writeList wrote it; more than maxCount values fail the read.
    template <class T>
    bool readList(std::vector<T>& values, std::uint32_t maxCount)
    {
        static_assert(std::is_trivially_copyable<T>::value, "only plain values are read");
        std::uint32_t count = 0;
        if (!read(count) || count > maxCount || static_cast<std::size_t>(end - next) / sizeof(T) < count)
        {
            failed = true;
            return false;
        }
        values.resize(count);
        return count == 0 || readBytes(values.data(), count * sizeof(T));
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
