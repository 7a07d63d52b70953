// The shared sprite-frame cache: frames by name, filled from property-list
// sprite sheets. Frame rectangles that do not fit the texture are refused.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet description over the texture (replacing
    // frames of the same name) and returns their names in name order; empty
    // with a log line when the text is not a sheet or the texture is missing.
    std::vector<std::string> addSpriteFramesWithPlist(std::string_view plistText, Texture* texture);
    // Reads the description from the data folder.
    std::vector<std::string> addSpriteFramesWithFile(const std::string& plistName, Texture* texture);
    // The frame names a sheet description lists ("frames" dictionary), in name order.
    static std::vector<std::string> frameNamesInPlist(std::string_view plistText);
    // Removes the frames the description lists.
    void removeSpriteFramesFromPlist(std::string_view plistText);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(std::string_view name) const;
    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFrames();
    size_t getFrameCount() const { return frames_.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
};

}  // namespace engine
