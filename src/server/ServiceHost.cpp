/*
 * Sets up the httplib server that the routes share: its limits, its worker threads, the health
 * check and JSON answers for errors. The constructor installs all of this before any address is
 * taken. A caller then binds with Bind or BindAnyPort and only afterwards calls Run, which blocks
 * while it serves.
 */
#include "server/ServiceHost.h"

#include <exception>

#include "engine/core/Log.h"
#include "server/HttpJson.h"

namespace server {

namespace {

const char* StatusMessage(int status) {
    switch (status) {
        case 404:
            return "no such path";
        case 405:
            return "method not allowed here";
        case 413:
            return "the body is too large";
        case 414:
            return "the path is too long";
        default:
            // Other statuses below 500 are blamed on the request, the rest on the server.
            return status < 500 ? "bad request" : "server error";
    }
}

}  // namespace

ServiceHost::ServiceHost(int threads) {
    // httplib calls this when it starts listening and deletes the pool itself, hence the bare new.
    m_http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_http.set_payload_max_length(kMaxBodyBytes);
    // Answers are small and each one ends an exchange: waiting to fill a packet only delays.
    m_http.set_tcp_nodelay(true);
    m_http.set_read_timeout(5);
    // Each connection holds a thread while it is open; an idle one lets go soon.
    m_http.set_keep_alive_timeout(2);
    m_http.set_write_timeout(5);
    m_http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // A handler that failed with its own message has already filled the body; only an empty
        // one gets the general text.
        if (response.body.empty()) Fail(response, response.status, StatusMessage(response.status));
    });
    m_http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown";
            try {
                // Rethrowing is the way to reach the message inside an exception_ptr; something
                // not derived from std::exception stays "unknown".
                if (error) std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            engine::Log::Error("## tekko-server: a request failed: {}", what);
            // The exception's text goes to the log only, and the client gets a fixed message.
            Fail(response, 500, "server error");
        });
    m_http.Get("/health", [](const httplib::Request&, httplib::Response& response) {
        Send(response, 200, nlohmann::json{{"ok", true}});
    });
}

bool ServiceHost::Bind(const std::string& host, int port) {
    if (!m_http.bind_to_port(host, port)) {
        engine::Log::Error("## tekko-server: cannot listen on {}:{}", host, port);
        return false;
    }
    return true;
}

int ServiceHost::BindAnyPort(const std::string& host) {
    const int port = m_http.bind_to_any_port(host);
    if (port < 0) engine::Log::Error("## tekko-server: cannot listen on {}", host);
    return port;
}

bool ServiceHost::Run() {
    // Needs an earlier successful Bind or BindAnyPort, since it listens on the socket they took.
    return m_http.listen_after_bind();
}

}  // namespace server
