// The request envelope on the engine's HTTP client, and the common fields
// every request line starts and ends with.
#include "game/core/VxRequest.h"

#include "engine/Log.h"
#include "game/core/VxFunc.h"

namespace {

bool needsLongTimeout(std::string_view tag) {
    return tag == "vx_ko_incode" || tag == "vx_ko_useincode";
}

}  // namespace

// Builds the POST, then hands it to the shared client by one of two paths, depending on the tag.
void VxRequest::send(int pathText, const MessageLine& line, std::string_view tag, engine::Ref* target,
                     engine::HttpRequest::Handler handler) {
    // A fault in the line is logged but does not stop the request, so the handler the caller waits
    // for is still set up.
    if (line.hasFault()) engine::log(std::string(tag) + ": " + line.faultText());
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Post);
    request->setUrl(VxFunc::getUrlVX(pathText));
    request->setHeaders({kContentTypeHeader, kExpectHeader});
    // The whole Base64 buffer goes out, trailing zero bytes included.
    const std::vector<uint8_t> body = VxFunc::EncodeForHttp(line.str());
    request->setRequestData(reinterpret_cast<const char*>(body.data()), body.size());
    request->setResponseCallback(target, std::move(handler));
    request->setTag(std::string(tag));

    engine::HttpClient* client = engine::HttpClient::getInstance();
    if (!needsLongTimeout(tag)) {
        client->send(request);
        return;
    }
    // Only these requests wait longer; every other one keeps the defaults.
    const int connect = client->timeoutForConnect();
    const int read = client->timeoutForRead();
    client->setTimeoutForConnect(kLongTimeoutSeconds);
    client->setTimeoutForRead(kLongTimeoutSeconds);
    client->send(request);
    client->setTimeoutForConnect(connect);
    client->setTimeoutForRead(read);
}

// Copies what the response offers into a plain HttpReply. Without a response the reply keeps its
// defaults and is decoded all the same, so callers need no null test of their own.
HttpAnswer VxRequest::decodeAnswer(const engine::HttpResponse* response) {
    HttpReply reply;
    if (response != nullptr) {
        reply.hasResponse = true;
        reply.statusCode = static_cast<int>(response->statusCode());
        reply.succeeded = response->succeeded();
        // The length is passed along with the pointer, so a zero byte inside the body does not cut
        // it short.
        reply.body = std::string_view(response->body().data(), response->body().size());
        reply.errorText = response->errorText();
        if (response->request() != nullptr) reply.tag = response->request()->tag();
    }
    return HttpAnswer::decode(reply, [](const std::string& line) { engine::log(line); });
}

MessageLine& VxRequest::addAccount(MessageLine& line) {
    return line.add(koVxEvn.getStringForKey("ARMY_EMAIL"))
        .add(koVxEvn.getStringForKey("ARMY_PASS"))
        .add(koVxEvn.getStringForKey("ARMY_NAME"));
}

// Separate from addAccount because leagueLine puts its own fields between the two, while addHead
// joins them without a gap.
MessageLine& VxRequest::addChannelAndId(MessageLine& line) {
    return line.add(VxFunc::getGInt(GInt::Channel)).add(VxFunc::getGString(GString::InstallId));
}

MessageLine& VxRequest::addHead(MessageLine& line) {
    return addChannelAndId(addAccount(line));
}

// Kept out of addHead because its place differs: it is field 6 in commonLine, but field 8 in a
// leagueLine with two fields of its own.
MessageLine& VxRequest::addVersion(MessageLine& line) {
    return line.add(VxFunc::getVerNo());
}

// Both layouts call this last, so these three fields are found by counting from the end, however
// many fields the scene adds.
MessageLine& VxRequest::addTail(MessageLine& line) {
    return line.add(static_cast<long long>(VxFunc::G_lnTotalExp))
        .add(static_cast<long long>(VxFunc::G_S_lnMaxExp))
        .add(VxFunc::getGInt(GInt::Language));
}
