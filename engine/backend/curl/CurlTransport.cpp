// libcurl transfers on one worker thread: new transfers are handed over under a
// lock and the multi handle is woken; finished ones complete from the worker.
#include "curl/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Job {
    HttpTransfer transfer;
    HttpTransport::Completion complete;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<char> received;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Job() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t appendBody(char* data, size_t size, size_t count, void* userdata) {
    auto* job = static_cast<Job*>(userdata);
    const size_t bytes = size * count;
    if (bytes > HttpTransport::kMaxAnswerBytes - job->received.size()) {
        job->tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    try {
        job->received.insert(job->received.end(), data, data + bytes);
    } catch (...) {
        return 0;  // out of memory: libcurl ends the transfer with a write error
    }
    return bytes;
}

long millis(int seconds) {
    return static_cast<long>(std::max(seconds, 1)) * 1000L;
}

// Returns false when the handle could not be set up.
bool prepare(Job& job, const std::string& caFile) {
    job.easy = curl_easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    const HttpTransfer& t = job.transfer;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
    // Only web addresses: a data file cannot turn the client into a file reader.
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // No signals from a worker thread; name resolution then needs the
    // threaded resolver, which Debian's libcurl uses.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(t.connectTimeoutSeconds)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(t.readTimeoutSeconds)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer) == CURLE_OK;
    // An announced length over the limit fails before any byte is read.
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(HttpTransport::kMaxAnswerBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &job) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &job) == CURLE_OK;
    // Only which authorities are trusted changes; peer and host checks stay on.
    if (!caFile.empty()) ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str()) == CURLE_OK;
    if (t.type == HttpRequest::Type::Post) {
        // An empty body still needs a buffer, or libcurl would read stdin.
        static const char kEmpty[] = "";
        const char* data = t.body.empty() ? kEmpty : t.body.data();
        ok = ok && curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())) ==
                       CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDS, data) == CURLE_OK;
    } else {
        ok = ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    for (const std::string& line : t.headers) {
        curl_slist* grown = curl_slist_append(job.headers, line.c_str());
        if (!grown) return false;
        job.headers = grown;
    }
    if (job.headers) ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers) == CURLE_OK;
    return ok;
}

HttpOutcome finish(Job& job, CURLcode result) {
    HttpOutcome outcome;
    outcome.id = job.transfer.id;
    long status = 0;
    if (curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) outcome.statusCode = status;
    outcome.body = std::move(job.received);
    if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        outcome.body.clear();
        outcome.errorText = "the answer is larger than " + std::to_string(HttpTransport::kMaxAnswerBytes) + " bytes";
    } else if (result != CURLE_OK) {
        std::string text = job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT && text.find("timed out") == std::string::npos) {
            text = "timed out: " + text;
        }
        outcome.errorText = std::move(text);
    } else if (status < 200 || status > 299) {
        outcome.errorText = "HTTP status " + std::to_string(status);
    } else {
        outcome.succeeded = true;
    }
    return outcome;
}

HttpOutcome failed(const HttpTransfer& transfer, std::string text) {
    HttpOutcome outcome;
    outcome.id = transfer.id;
    outcome.errorText = std::move(text);
    return outcome;
}

}  // namespace

struct CurlTransport::Worker {
    CURLM* multi = nullptr;
    std::string caFile;
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;  // guarded by mutex
    bool stopping = false;                       // guarded by mutex
    std::thread thread;

    void run();
};

void CurlTransport::Worker::run() {
    std::unordered_map<CURL*, std::unique_ptr<Job>> active;
    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            fresh.swap(incoming);
        }
        for (auto& job : fresh) {
            if (!prepare(*job, caFile) || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                job->complete(failed(job->transfer, "could not set up the request"));
                continue;
            }
            CURL* easy = job->easy;
            active.emplace(easy, std::move(job));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = active.find(message->easy_handle);
            if (it == active.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            active.erase(it);
            const CURLcode result = message->data.result;  // read before the handle goes
            curl_multi_remove_handle(multi, job->easy);
            job->complete(finish(*job, result));
        }
        // Sleeps until a socket is ready, a timer is due or start()/shutdown() wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Unfinished transfers are dropped without completing.
    for (auto& entry : active) curl_multi_remove_handle(multi, entry.first);
    active.clear();
}

bool CurlTransport::globalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

CurlTransport::CurlTransport(std::string caFile) : worker_(std::make_unique<Worker>()) {
    worker_->caFile = std::move(caFile);
    if (!globalInit()) return;
    worker_->multi = curl_multi_init();
    if (worker_->multi) worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

CurlTransport::~CurlTransport() {
    shutdown();
    if (worker_->multi) curl_multi_cleanup(worker_->multi);
}

bool CurlTransport::ready() const {
    return worker_->thread.joinable();
}

void CurlTransport::start(HttpTransfer transfer, Completion complete) {
    if (!ready()) {
        complete(failed(transfer, "the HTTP transport is not running"));
        return;
    }
    auto job = std::make_unique<Job>();
    job->transfer = std::move(transfer);
    job->complete = std::move(complete);
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->stopping) return;
        worker_->incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(worker_->multi);
}

void CurlTransport::shutdown() {
    if (!worker_->thread.joinable()) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    curl_multi_wakeup(worker_->multi);
    worker_->thread.join();
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.clear();
}

}  // namespace engine
