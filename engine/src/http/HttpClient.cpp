// The shared client: hands transfers to the transport, queues what comes back
// from any thread and delivers it on the game thread.
#include "engine/HttpClient.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Takes over the reference a fresh object is born with.
template <typename T>
RefPtr<T> adopt(T* object) {
    RefPtr<T> held(object);
    object->release();
    return held;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() {
    // Answers reach their handlers at the start of every frame, on the game thread.
    Director::getInstance()->addFrameStartHook([this] { dispatchResponses(); });
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    if (transport_) {
        transport_->shutdown();
        failInFlight("request cancelled: the transport was replaced");
    }
    transport_ = std::move(transport);
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectTimeout_ = std::max(seconds, 1);
}

void HttpClient::setTimeoutForRead(int seconds) {
    readTimeout_ = std::max(seconds, 1);
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) return;
    const uint64_t id = nextId_++;
    inFlight_.emplace(id, RefPtr<HttpRequest>(request));

    if (!transport_) {
        engine::log("HTTP request without a transport: " + request->tag());
        HttpOutcome outcome;
        outcome.id = id;
        outcome.errorText = "no HTTP transport";
        post(std::move(outcome));
        return;
    }

    HttpTransfer transfer;
    transfer.id = id;
    transfer.type = request->requestType();
    transfer.url = request->url();
    transfer.headers = request->headers();
    transfer.body = request->requestData();
    transfer.tag = request->tag();
    transfer.connectTimeoutSeconds = connectTimeout_;
    transfer.readTimeoutSeconds = readTimeout_;
    transport_->start(std::move(transfer), [this, id](HttpOutcome outcome) {
        outcome.id = id;
        post(std::move(outcome));
    });
}

void HttpClient::post(HttpOutcome outcome) {
    std::lock_guard lock(mutex_);
    completed_.push_back(std::move(outcome));
}

void HttpClient::failInFlight(const std::string& errorText) {
    // An id already answered is skipped at dispatch, so a duplicate is harmless.
    std::vector<uint64_t> ids;
    ids.reserve(inFlight_.size());
    for (const auto& entry : inFlight_) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) {
        HttpOutcome outcome;
        outcome.id = id;
        outcome.errorText = errorText;
        post(std::move(outcome));
    }
}

size_t HttpClient::dispatchResponses() {
    if (dispatching_) return 0;  // a handler pumping the queue would reorder answers
    dispatching_ = true;
    size_t budget;
    {
        std::lock_guard lock(mutex_);
        budget = completed_.size();
    }
    size_t delivered = 0;
    for (; budget > 0; --budget) {
        HttpOutcome outcome;
        {
            std::lock_guard lock(mutex_);
            if (completed_.empty()) break;
            outcome = std::move(completed_.front());
            completed_.pop_front();
        }
        auto it = inFlight_.find(outcome.id);
        if (it == inFlight_.end()) continue;
        RefPtr<HttpRequest> request = it->second;
        if (!outcome.responded) {
            request->runHandler(this, nullptr);
        } else {
            RefPtr<HttpResponse> response = adopt(new HttpResponse());
            response->init(request.get());
            response->setStatusCode(outcome.statusCode);
            response->setSucceeded(outcome.succeeded);
            response->setBody(std::move(outcome.body));
            response->setErrorText(std::move(outcome.errorText));
            request->runHandler(this, response.get());
        }
        // By key: the handler may have sent requests and rehashed the map.
        inFlight_.erase(outcome.id);
        ++delivered;
    }
    dispatching_ = false;
    return delivered;
}

void HttpClient::shutdown() {
    if (transport_) {
        transport_->shutdown();
        transport_.reset();
    }
    {
        std::lock_guard lock(mutex_);
        completed_.clear();
    }
    // Let go of the targets first, then of the requests.
    auto dropped = std::move(inFlight_);
    inFlight_.clear();
    for (auto& entry : dropped) entry.second->dropHandler();
}

}  // namespace engine
