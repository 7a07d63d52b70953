// Common ground of the title and stage-list tests: the build's data pack as
// the data folder, the fake host's settings as the save, the version check
// answered from memory, frames and real touches through the dispatch.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "support/DataPack.h"
#include "support/ProgramSupport.h"
#include "engine/MemoryHttpTransport.h"

namespace engine {
class MenuItem;
class Node;
class Scene;
}  // namespace engine
class PopMsgLayer;

namespace starttest {

// A version-check answer body: the fields joined by "^", scrambled and
// Base64-encoded as the server sends them.
std::string answerBody(const std::vector<std::string>& fields);

// The build's pack, linked file by file into a folder of its own, with the
// bytes of one file changed.
class DamagedPack {
public:
    explicit DamagedPack(const std::string& damagedFile);
    ~DamagedPack();
    DamagedPack(const DamagedPack&) = delete;
    DamagedPack& operator=(const DamagedPack&) = delete;
    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One run of the program, headless, with a preference folder and a script,
// the seed and the clock fixed; stdout and stderr together.
using testsupport::ProgramRun;
ProgramRun runProgram(const std::string& prefsDir, const std::string& script,
                      const std::string& dataDir = testsupport::packFolder());

class PackTest : public coretest::CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void frames(int n);
    // A touch down and up at the centre of the topmost visible menu item
    // with the tag (dialogs included); false when there is none.
    bool tap(int tag);
    static void back();

    // The game layer of the running scene.
    template <typename T>
    static T* runningLayer() {
        return dynamic_cast<T*>(runningLayerNode());
    }
    static engine::Node* runningLayerNode();
    // The dialogs on the running scene's layer, oldest first.
    static std::vector<PopMsgLayer*> dialogs();
    // The settings the game keeps, as the host stores them.
    std::string storedString(const std::string& key) const;
    int storedInt(const std::string& key) const;
    bool hasStored(const std::string& key) const { return host.store.count(key) != 0; }

    // The lines of the requests sent so far, decoded.
    std::vector<std::string> sentLines() const;

    // A saved army of the three starting roles, as a first start leaves it,
    // with the settings a later start reads.
    void makeSavedArmy();

    engine::MemoryHttpTransport* memory = nullptr;

private:
    int nextTouch_ = 1;
};

}  // namespace starttest
