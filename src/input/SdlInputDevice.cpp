/*
 * Keeps the gamepads SDL has open in a fixed number of slots and answers state questions from
 * them; a slot's index is the gamepad id. A successful start has to come first: it starts SDL,
 * loads the user's mappings and drains the event queue once, which opens the pads present. After
 * that each pollEvents opens and closes pads as they come and go, passes on button events, and
 * lets SDL refresh the state that the button and axis queries read.
 */
#include "input/SdlInputDevice.hpp"

#include "base/Debug.hpp"
#include "base/RegularFile.hpp"
#include "input/GamepadLayout.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace
{
std::string sdlError() { return SDL_GetError(); }

std::string sdlVersion()
{
    SDL_version version;
    SDL_GetVersion(&version);
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

std::string guidText(SDL_JoystickGUID guid)
{
    // A GUID is 16 bytes, so its text is 32 hexadecimal digits and the closing null.
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

// SDL's name functions may give null, from which a std::string must not be built.
std::string orEmpty(const char* text) { return text ? text : ""; }

// The community's whole database is under half a megabyte.
constexpr std::uint64_t maxMappingFileBytes = 8u << 20;

struct MappingsTaken
{
    int taken = 0; // new mappings and new versions of known ones
    int refused = 0;
    int firstRefused = 0; // its line number
    std::string why;
};

// The file's lines as SDL_GameControllerAddMappingsFromFile reads them, one mapping a line, those
// of other systems left out, but with the refused lines counted and a new version of a known
// mapping taken: a file that only mends SDL's own mappings is good.
MappingsTaken addMappings(const std::vector<char>& contents)
{
    const std::string platformField = "platform:";
    const std::string platform = SDL_GetPlatform();
    MappingsTaken result;
    std::istringstream lines(std::string(contents.begin(), contents.end()));
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const auto field = line.find(platformField);
        // A line for another system is skipped without counting as refused: one with
        // platform:Windows is passed over on Linux. A line with no platform field goes on to SDL.
        if (field != std::string::npos && line.compare(field + platformField.size(), platform.size(), platform) != 0)
            continue;
        // SDL answers 1 for a new mapping, 0 for an updated one and -1 for a refusal.
        if (SDL_GameControllerAddMapping(line.c_str()) >= 0)
        {
            ++result.taken;
            continue;
        }
        if (result.refused++ == 0)
        {
            result.firstRefused = number;
            result.why = sdlError();
        }
    }
    return result;
}
} // namespace

SdlInputDevice::~SdlInputDevice()
{
    // Without a successful start there is nothing to shut down. Pads are closed before SDL_Quit,
    // while the subsystem they belong to still runs.
    if (!started)
        return;
    for (auto& pad : pads)
        if (pad)
            SDL_GameControllerClose(pad);
    SDL_Quit();
}

bool SdlInputDevice::start(const std::string& mappingFile)
{
    // A second call does not read the mapping file again. After a failed start the flag is still
    // false, so a new call tries anew.
    if (started)
        return true;
    // The game's signal handling stays its own; SDL's would swallow Ctrl+C into an event no one reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL has no window to hold the focus: the window is SFML's, whose focus the dispatcher follows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    {
        Debug::log<SdlInputDevice>("Can't start SDL's game controllers, so no gamepads: " + sdlError(), Warning);
        return false;
    }
    // Set before pollEvents below, which does nothing until then. The mappings are loaded before
    // that poll too, so that a pad known only from the user's file is recognised when its added
    // event comes.
    started = true;
    std::string added;
    loadMappings(mappingFile, added);
    Debug::log<SdlInputDevice>("Gamepads through SDL " + sdlVersion() + ", " +
                                   std::to_string(SDL_GameControllerNumMappings()) + " mappings" + added,
                               Info);
    // The pads present come as added events, like those plugged in later.
    pollEvents({});
    return true;
}

void SdlInputDevice::loadMappings(const std::string& mappingFile, std::string& added) const
{
    std::error_code error;
    // A missing file is normal and silent; the error_code overload makes a failed lookup count as
    // missing instead of throwing.
    if (mappingFile.empty() || !std::filesystem::exists(mappingFile, error))
        return;
    std::vector<char> contents;
    const FileProblem problem = readRegularFile(mappingFile, maxMappingFileBytes, contents);
    if (problem != FileProblem::None)
    {
        Debug::log<SdlInputDevice>("Couldn't load the gamepad mappings at: " + mappingFile + refusalSuffix(problem),
                                   Warning);
        return;
    }
    const MappingsTaken result = addMappings(contents);
    if (result.refused > 0)
        Debug::log<SdlInputDevice>("Line " + std::to_string(result.firstRefused) + " of " + mappingFile +
                                       " is not a gamepad mapping (" + std::to_string(result.refused) + " refused, " +
                                       std::to_string(result.taken) + " taken): " + result.why,
                                   Warning);
    else if (result.taken == 0)
        Debug::log<SdlInputDevice>("No gamepad mapping for " + std::string(SDL_GetPlatform()) + " in " + mappingFile,
                                   Warning);
    if (result.taken > 0)
        added = " (" + std::to_string(result.taken) + " from " + mappingFile + ")";
}

void SdlInputDevice::pollEvents(const GamepadButtonNote& note)
{
    if (!started)
        return;
    for (SDL_Event event; SDL_PollEvent(&event) != 0;)
    {
        switch (event.type)
        {
        case SDL_JOYDEVICEADDED:
            // Said once per plug, with what a line of the mapping file needs to name the pad.
            if (!SDL_IsGameController(event.jdevice.which))
                Debug::log<SdlInputDevice>("No gamepad mapping for " +
                                               orEmpty(SDL_JoystickNameForIndex(event.jdevice.which)) + " (GUID " +
                                               guidText(SDL_JoystickGetDeviceGUID(event.jdevice.which)) + ")",
                                           Info);
            break;
        case SDL_CONTROLLERDEVICEADDED: openWaiting(); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal names the pad by its instance id, while SDL_JOYDEVICEADDED above carries
            // an index into the current device list. The freed slot can go at once to a pad that
            // found the slots full: with five pads, unplugging the one in slot 1 lets the fifth in
            // as gamepad 1.
            close(event.cdevice.which);
            openWaiting();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        {
            const auto gamepad = idOf(event.cbutton.which);
            const auto button = GamepadLayout::gameButton(event.cbutton.button);
            // start polls with an empty note, so button events met there are dropped, as are those
            // of pads without a slot and buttons the game does not read.
            if (note && gamepad && button)
                note(*gamepad, *button, event.cbutton.state == SDL_PRESSED);
            break;
        }
        default: break;
        }
    }
}

void SdlInputDevice::openWaiting()
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
    {
        // Device indexes shift when pads come and go, instance ids do not, so an open pad is
        // recognised by the latter and not opened twice.
        if (!SDL_IsGameController(index) || idOf(SDL_JoystickGetDeviceInstanceID(index)))
            continue;
        auto* const slot = std::find(pads.begin(), pads.end(), nullptr);
        if (slot == pads.end())
            return;
        SDL_GameController* const opened = SDL_GameControllerOpen(index);
        if (!opened)
        {
            Debug::log<SdlInputDevice>("Can't open the gamepad " + orEmpty(SDL_GameControllerNameForIndex(index)) +
                                           ": " + sdlError(),
                                       Warning);
            continue;
        }
        *slot = opened;
        Debug::log<SdlInputDevice>(
            "Gamepad " + std::to_string(slot - pads.begin()) + " is " + orEmpty(SDL_GameControllerName(opened)), Info);
    }
}

void SdlInputDevice::close(int instance)
{
    const auto gamepad = idOf(instance);
    if (!gamepad)
        return;
    SDL_GameControllerClose(pads[*gamepad]);
    pads[*gamepad] = nullptr;
}

std::optional<unsigned> SdlInputDevice::idOf(int instance) const
{
    for (unsigned gamepad = 0; gamepad < gamepadSlots; ++gamepad)
        if (pads[gamepad] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[gamepad])) == instance)
            return gamepad;
    return std::nullopt;
}

_SDL_GameController* SdlInputDevice::pad(unsigned gamepad) const
{
    // An id out of range and an empty slot both give null, so callers need a single test.
    return gamepad < gamepadSlots ? pads[gamepad] : nullptr;
}

bool SdlInputDevice::isConnected(unsigned gamepad) const { return pad(gamepad) != nullptr; }

bool SdlInputDevice::isButtonDown(unsigned gamepad, Button button) const
{
    SDL_GameController* const opened = pad(gamepad);
    return opened && SDL_GameControllerGetButton(
                         opened, static_cast<SDL_GameControllerButton>(GamepadLayout::sdlButton(button))) == 1;
}

float SdlInputDevice::getAxisPosition(unsigned gamepad, sf::Joystick::Axis axis) const
{
    SDL_GameController* const opened = pad(gamepad);
    const auto sdlAxis = GamepadLayout::sdlAxis(axis);
    // An empty slot or an axis without an SDL counterpart reads as 0, the same as a stick at rest.
    if (!opened || !sdlAxis)
        return 0.f;
    return GamepadLayout::scaleAxis(SDL_GameControllerGetAxis(opened, static_cast<SDL_GameControllerAxis>(*sdlAxis)));
}

std::string SdlInputDevice::gamepadName(unsigned gamepad) const
{
    SDL_GameController* const opened = pad(gamepad);
    return opened ? orEmpty(SDL_GameControllerName(opened)) : std::string();
}
