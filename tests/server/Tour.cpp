// The tour's shared pieces: the sizes, the look at a screen, a walk at a size.
#include "Tour.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/core/DesignResolution.h"

namespace servertest {

const std::vector<std::string>& tourSizes() {
    // Order matters here: `look` takes pictures only at the front entry, so putting another size
    // first changes which one is pictured.
    static const std::vector<std::string> sizes = {"960x640", "1280x720", "800x600"};
    return sizes;
}

std::string TourLeg::look(const std::string& name) const {
    std::string lines = "check-layout\n";
    const char* folder = std::getenv("OSTREVALE_SCREENS");
    // An unset or empty variable leaves just the layout check, as do the other sizes, whose
    // pictures would otherwise overwrite the same NAME.png.
    if (folder && *folder && size() == tourSizes().front()) {
        std::filesystem::create_directories(folder);
        lines += "screenshot " + (std::filesystem::path(folder) / (name + ".png")).string() + "\n";
    }
    return lines;
}

std::string TourLeg::touch(float x, float y) const {
    // "1280x720" splits at the x into 1280 and 720; a size without an x would make `stof` throw.
    const size_t cross = size().find('x');
    const game::DesignSize design =
        game::fitDesignResolution(std::stof(size().substr(0, cross)), std::stof(size().substr(cross + 1)));
    std::ostringstream line;
    // Half the surplus goes on each side: a design area 40 wider than the base moves x by 20.
    line << "touch " << x + (design.width - game::kBaseDesignWidth) / 2 << " "
         << y + (design.height - game::kBaseDesignHeight) / 2 << "\n";
    return line.str();
}

testsupport::ProgramRun TourLeg::walk(const std::string& device, const std::string& script,
                                      const std::vector<std::string>& extra) const {
    std::vector<std::string> args = {"--size", size()};
    args.insert(args.end(), extra.begin(), extra.end());
    return play(device, script, args);
}

}  // namespace servertest
