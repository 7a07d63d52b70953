// The in-process driver: the same context the program gives it, minus the
// settings store and screenshots.
#include "support/DriverSupport.h"

#include <sstream>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "game/core/GlobalState.h"
#include "host/desktop/ScriptDriver.h"

namespace testsupport {

bool runDriverScript(const std::string& script, std::string& error) {
    host::DriverContext context;
    context.runFrame = [] { engine::Director::getInstance()->step(1.0 / 60); };
    context.pendingRequests = [] { return engine::HttpClient::getInstance()->pendingCount(); };
    context.sceneNumber = [] { return nSceneNumNow; };
    host::ScriptDriver driver(context);
    std::istringstream in(script);
    const bool ok = driver.run(in);
    error = driver.error();
    return ok;
}

}  // namespace testsupport
