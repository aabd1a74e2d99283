/*
 * Lists and edits the registered settings held inside a driver DEVMODE, where a media type has its
 * own list, a count and a slot for the present setting. EditRegistered turns the DEVMODE's paper
 * type into a list index, runs Remove, Add and Select on a copy, and assigns the copy back once
 * they have returned. The edits share SelectedSetting, a zero-based position in that list or -1
 * for the present setting, and have to leave it pointing at the right entry. PrintRegistered only
 * reads.
 */
#include "registered_settings.h"

#include "sheets/registered.h"
#include "text.h"
#include "tzdataaccess/devmode.h"

#include <stdexcept>

namespace tz455 {
namespace {

constexpr const char* kColourModes[] = {"monochrome", "grayscale", "colour"};

// Colour wins over the grayscale flag, which is looked at only when colourMode is not
// kTzSettingColour; a grayscale value other than 1 counts as monochrome.
const char* ColourModeOf(const RegSetting& setting) {
    return setting.colourMode == kTzSettingColour ? kColourModes[2]
           : setting.grayscale == 1               ? kColourModes[1]
                                                  : kColourModes[0];
}

// The result indexes SettingCounts and RegisteredSettings, so a paper type outside the known codes
// has to be refused here: the first media code gives 0, the one before it gives -1 and throws.
int MediaOf(const DriverDevmode& devmode) {
    const int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    if (media < 0 || media >= kTzMediaTypes) {
        throw std::runtime_error("the DEVMODE's media type " +
                                 std::to_string(devmode.PaperType.id) +
                                 " has no registered settings");
    }
    return media;
}

std::string NameOf(const RegSetting& setting) {
    return Utf8(setting.name, kTzSettingNameLength);
}

// The first setting of the media type's list with that name, letters compared without regard
// to case; throws when there is none.
int Find(const DriverDevmode& devmode, int media, const std::string& name) {
    const WideText wide = Wide(name.c_str());
    for (int n = 0; tzui::IsSetting(devmode, media, n); ++n) {
        if (tzui::SameSettingName(devmode.RegisteredSettings[media][n].name, wide.c_str())) {
            return n;
        }
    }
    throw std::runtime_error("no registered setting \"" + name + "\" for this media type");
}

std::string Remove(DriverDevmode& devmode, int media, const std::string& name) {
    const int position = Find(devmode, media, name);
    if (devmode.RegisteredSettings[media][position].factoryNumber != 0) {
        throw std::runtime_error("\"" + name + "\" is a factory setting and cannot be removed");
    }
    // The list must keep at least one entry, so the removal is refused even when the same call
    // would add another setting afterwards.
    if (devmode.SettingCounts[media] <= 1) {
        throw std::runtime_error("\"" + name + "\" is the last setting of its media type");
    }
    const int next = tzui::RemoveSetting(devmode, media, position);
    // Entries behind the removed one move down by one and the selection follows: with 5 selected,
    // removing 2 leaves 4. A selection before the removed entry stays as it is, and so does -1.
    if (devmode.SelectedSetting == position) {
        devmode.SelectedSetting = static_cast<SHORT>(next);
    } else if (devmode.SelectedSetting > position) {
        --devmode.SelectedSetting;
    }
    return "removed \"" + name + "\"\n";
}

// As the Advanced dialog's Add on the DEVMODE's present settings.
std::string Add(DriverDevmode& devmode, int media, const std::string& name) {
    const WideText wide = Wide(name.c_str());
    RegSetting present{};
    tzaccess::CaptureSetting(&devmode, &present);
    // A negative position means there is nothing to overwrite. The setting then goes to the index
    // equal to the count, just behind the last entry: with 4 entries, position 4.
    int position = tzui::FindSetting(devmode, media, wide.c_str(), present);
    std::string done = "overwrote \"" + name + "\"\n";
    if (position < 0) {
        position = devmode.SettingCounts[media];
        if (!tzui::StoreSetting(devmode, media, position, present, wide.c_str())) {
            throw std::runtime_error(
                "The setting which was able to be registered became full. (20 settings)");
        }
        done = "added \"" + name + "\"\n";
    } else if (devmode.RegisteredSettings[media][position].factoryNumber != 0) {
        throw std::runtime_error("Cannot use this name. (\"" + name +
                                 "\" is a factory setting of the same colour mode)");
    } else {
        tzui::StoreSetting(devmode, media, position, present, wide.c_str());
    }
    devmode.SelectedSetting = static_cast<SHORT>(position);
    return done;
}

std::string Select(DriverDevmode& devmode, int media, const std::string& name) {
    const int position = Find(devmode, media, name);
    devmode.SelectedSetting = static_cast<SHORT>(position);
    // The setting being applied lies inside the same DEVMODE that the call changes.
    tzaccess::ApplySetting(&devmode, &devmode.RegisteredSettings[media][position]);
    return "selected \"" + name + "\"\n";
}

} // namespace

void PrintRegistered(std::FILE* out, const DriverDevmode& devmode, const MediaName& media_name) {
    for (int media = 0; media < kTzMediaTypes; ++media) {
        const auto code = static_cast<SHORT>(kTzFirstMediaCode + media);
        // A paper type outside the known codes matches no list, so nothing is marked; unlike
        // EditRegistered, this does not throw.
        const bool current = static_cast<int>(devmode.PaperType.id) == code;
        std::fprintf(out, "%d %s: %d settings%s\n", code, media_name(code).c_str(),
                     devmode.SettingCounts[media], current ? " (the DEVMODE's media type)" : "");
        for (int n = 0; tzui::IsSetting(devmode, media, n); ++n) {
            const RegSetting& setting = devmode.RegisteredSettings[media][n];
            const std::string kind = setting.factoryNumber != 0
                                         ? "factory " + std::to_string(setting.factoryNumber)
                                         : std::string("user");
            std::fprintf(out, "  %c %2d  %-23s  %-10s  %-10s  quality %d\n",
                         current && devmode.SelectedSetting == n ? '*' : ' ', n + 1,
                         NameOf(setting).c_str(), kind.c_str(), ColourModeOf(setting),
                         setting.resolutionIndex);
        }
        if (current && devmode.SelectedSetting == -1) {
            const RegSetting& present = devmode.RegisteredSettings[media][tzui::kPresentSlot];
            std::fprintf(out, "  *     %-23s  %-10s  %-10s  quality %d\n", "Present Setting", "",
                         ColourModeOf(present), present.resolutionIndex);
        }
    }
}

std::string EditRegistered(DriverDevmode& devmode, const RegisteredEdits& edits) {
    // Working on a copy makes the edits all or nothing: an exception from a later one leaves the
    // caller's DEVMODE as it was. Removing first frees a place and a name for the add; select runs
    // last and so overrides the selection that the add made.
    DriverDevmode edited = devmode;
    const int media = MediaOf(edited);
    std::string done;
    if (!edits.remove.empty()) {
        done += Remove(edited, media, edits.remove);
    }
    if (!edits.add.empty()) {
        done += Add(edited, media, edits.add);
    }
    if (!edits.select.empty()) {
        done += Select(edited, media, edits.select);
    }
    devmode = edited;
    return done;
}

} // namespace tz455
