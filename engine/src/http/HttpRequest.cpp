// Request data and the one-shot completion handler.
#include "engine/HttpRequest.h"

#include <utility>

namespace engine {

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

void HttpRequest::setRequestData(const char* data, size_t size) {
    if (data == nullptr) size = 0;
    data_.assign(data, data + size);
}

void HttpRequest::setResponseCallback(Ref* target, Handler handler) {
    target_.reset(target);
    handler_ = std::move(handler);
}

void HttpRequest::runHandler(HttpClient* client, HttpResponse* response) {
    // Locals keep the target alive through the call and let go of it right
    // after, even when the response (and so this request) lives on.
    Handler handler = std::exchange(handler_, nullptr);
    RefPtr<Ref> target = std::exchange(target_, RefPtr<Ref>());
    if (handler) handler(client, response);
}

void HttpRequest::dropHandler() {
    handler_ = nullptr;
    target_.reset();
}

}  // namespace engine
