// Creation of responses for the deferred-release pool.
#include "engine/HttpResponse.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return createAutoreleased<HttpResponse>(request);
}

}  // namespace engine
