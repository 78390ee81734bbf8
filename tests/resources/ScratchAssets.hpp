// A scratch asset folder for one test: <temp>/torvane-XXXXXX/assets/, with helpers that write
// maps, tiny PNGs and short WAVs into it. The whole tree goes away with the object. The
// folder above assets/ is free for files a map must not be able to reach.
#pragma once

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchAssets
{
public:
    ScratchAssets()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvane-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "Couldn't create a scratch folder";
        top = pattern;
        std::filesystem::create_directories(top / "assets");
    }
    ~ScratchAssets()
    {
        std::error_code ignored;
        std::filesystem::remove_all(top, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // The asset root as the game spells it, with a trailing slash.
    std::string root() const { return (top / "assets").string() + "/"; }
    // Where a path relative to the asset root ends up ("../x" lands beside assets/).
    std::filesystem::path at(const std::string& relative) const { return top / "assets" / relative; }

    void writeText(const std::string& relative, const std::string& text) const
    {
        prepare(relative);
        std::ofstream(at(relative), std::ios::binary) << text;
    }

    void writePng(const std::string& relative, unsigned width, unsigned height,
                  sf::Color color = sf::Color(200, 80, 40)) const
    {
        prepare(relative);
        sf::Image image;
        image.create(width, height, color);
        ASSERT_TRUE(image.saveToFile(at(relative).string())) << relative;
    }

    // A mono tone of the given length at a low sample rate, to keep the files tiny.
    void writeWav(const std::string& relative, float seconds) const
    {
        prepare(relative);
        constexpr unsigned rate = 8000;
        std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * rate));
        for (std::size_t index = 0; index < samples.size(); ++index)
            samples[index] = static_cast<sf::Int16>((index % 40 < 20) ? 3000 : -3000);
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(at(relative).string(), rate, 1)) << relative;
        file.write(samples.data(), samples.size());
    }

    void remove(const std::string& relative) const { std::filesystem::remove(at(relative)); }

private:
    void prepare(const std::string& relative) const
    {
        std::filesystem::create_directories(at(relative).lexically_normal().parent_path());
    }

    std::filesystem::path top;
};

// The machines running the tests have no sound device; OpenAL Soft's null output keeps it
// from flooding standard error. Call before the first audio object is created.
inline void useSilentAudio() { setenv("ALSOFT_DRIVERS", "null", 0); }
