// Sending a request to the game server and reading its answer, shared by every
// scene: POST to the base address plus a path text, the two fixed headers, the
// scrambled Base64 body, and the target kept alive until its handler has run.
// Also the common field layouts, so that no scene repeats them.
#pragma once

#include <string>
#include <string_view>

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"

class VxRequest {
public:
    static constexpr const char* kContentTypeHeader = "Content-Type: application/json; charset=utf-8";
    static constexpr const char* kExpectHeader = "Expect:";
    // The take-over requests wait longer than the client's defaults.
    static constexpr int kLongTimeoutSeconds = 30;

    // Sends the line to getUrlVX(pathText) with the tag; the handler runs on
    // the game thread, with a null response when nothing came back. Sent
    // even when the address is empty, so the handler always runs.
    static void send(int pathText, const MessageLine& line, std::string_view tag, engine::Ref* target,
                     engine::HttpRequest::Handler handler);
    template <typename T>
    static void send(int pathText, const MessageLine& line, std::string_view tag, T* target,
                     void (T::*member)(engine::HttpClient*, engine::HttpResponse*)) {
        send(pathText, line, tag, target,
             [target, member](engine::HttpClient* c, engine::HttpResponse* r) { (target->*member)(c, r); });
    }

    // The shared decoding: the log lines through the engine log, then the
    // body unwrapped and cut into "^" fields. Any response, or none, gives a
    // defined answer.
    static HttpAnswer decodeAnswer(const engine::HttpResponse* response);

    // Head 1–5: army e-mail, password and name, channel, install identifier.
    static MessageLine& addHead(MessageLine& line);
    // Head 1–3 only (the league layout puts its own fields after them).
    static MessageLine& addAccount(MessageLine& line);
    // Head 4–5: channel and install identifier.
    static MessageLine& addChannelAndId(MessageLine& line);
    // Tail 1–3: total experience, the consistency figure, language.
    static MessageLine& addTail(MessageLine& line);
    static MessageLine& addVersion(MessageLine& line);

    // The common layout: head 1–5, version, own fields, tail 1–3.
    template <typename... Fields>
    static MessageLine commonLine(const Fields&... own) {
        MessageLine line;
        addVersion(addHead(line));
        (line.add(own), ...);
        addTail(line);
        return line;
    }
    // The league layout: head 1–3, own fields, head 4, head 5, version, tail 1–3.
    template <typename... Fields>
    static MessageLine leagueLine(const Fields&... own) {
        MessageLine line;
        addAccount(line);
        (line.add(own), ...);
        addChannelAndId(line);
        addTail(addVersion(line));
        return line;
    }
};
