/*
 * Serves test requests on one background thread that sleeps in poll() on two descriptors: the
 * listening socket and the read end of a pipe. A connection is accepted, read up to the end of its
 * request head and then answered, held or closed before the next one is taken. The test's thread
 * talks to it through atomics, through the held list under mutex_, and by writing to the pipe when
 * the thread must notice a change. Shutdown sets the stop flag, wakes the thread, joins it and
 * only then closes the descriptors.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

// Bounds each wait for a silent client, which would otherwise block the only server thread and
// with it the destructor's join.
constexpr int kReceiveTimeoutSeconds = 20;

// Binding to port 0 lets the kernel pick a free port; getsockname then reads back which one, in
// network byte order.
int listenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    return fd;
}

SSL_CTX* context(void* tls) { return static_cast<SSL_CTX*>(tls); }

}  // namespace

LocalHttpServer::LocalHttpServer() { start(); }

LocalHttpServer::LocalHttpServer(const std::string& certificateFile, const std::string& keyFile) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate_file(ctx, certificateFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        if (ctx) SSL_CTX_free(ctx);
        throw std::runtime_error("cannot load " + certificateFile);
    }
    // Set before start(), because the new thread reads tls_ without a lock.
    tls_ = ctx;
    start();
}

void LocalHttpServer::start() {
    // TLS writes to a client that has gone (one that refused the certificate) must fail, not
    // end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = listenOnLoopback(port_);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // Started last: run() uses the listener and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The flag goes up before the wake. In the other order the thread could wake, still see false
    // and go back to a poll() that has no timeout.
    stopping_ = true;
    wake();
    thread_.join();
    for (int fd : heldFds_) close(fd);
    close(listener_);
    close(wakeRead_);
    close(wakeWrite_);
    if (tls_) SSL_CTX_free(context(tls_));
}

std::string LocalHttpServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::setReply(Reply reply) { reply_ = reply; }
void LocalHttpServer::setStatus(int status) { status_ = status; }

// The server thread closes them; this waits until it has, so that the caller knows they are gone.
void LocalHttpServer::releaseHeld() {
    // The lock is held from setting the flag until wait() gives it up, so the server thread cannot
    // clear releasing_ and notify before this thread is waiting.
    std::unique_lock lock(mutex_);
    releasing_ = true;
    wake();
    released_.wait(lock, [this] { return !releasing_; });
}

int LocalHttpServer::held() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(heldFds_.size());
}

void LocalHttpServer::wake() {
    const char byte = 1;
    // The byte stays in the pipe until it is read, so a wake sent while the thread is busy in
    // serve() ends its next poll() at once.
    [[maybe_unused]] const auto n = write(wakeWrite_, &byte, 1);
}

void LocalHttpServer::run() {
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        poll(fds, 2, -1);
        if (fds[1].revents) {
            char buffer[64];
            // Takes up to 64 wakes together; any left over only cause another pass of the loop.
            [[maybe_unused]] const auto n = read(wakeRead_, buffer, sizeof buffer);
        }
        {
            std::lock_guard lock(mutex_);
            if (releasing_) {
                for (int fd : heldFds_) close(fd);
                heldFds_.clear();
                releasing_ = false;
                released_.notify_all();
            }
        }
        if (fds[0].revents & POLLIN) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) serve(fd);
        }
    }
}

// Without TLS this succeeds and leaves ssl null, which serve() takes as the sign of a plain
// connection. With TLS, ssl is set before SSL_accept so that serve() can free it after a failed
// handshake too.
bool LocalHttpServer::handshake(int fd, void*& ssl) {
    if (!tls_) return true;
    SSL* s = SSL_new(context(tls_));
    SSL_set_fd(s, fd);
    ssl = s;
    return SSL_accept(s) == 1;
}

// One connection at a time: read the request head, then reply as set.
void LocalHttpServer::serve(int fd) {
    timeval timeout{kReceiveTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    void* ssl = nullptr;
    bool complete = false;
    const bool secured = handshake(fd, ssl);
    if (secured) {
        std::string head;
        char buffer[4096];
        // The whole head so far is searched, not just the new bytes, since the blank line may be
        // split: a read ending in "\r\n\r" followed by one starting with "\n" completes it.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int n = ssl ? SSL_read(static_cast<SSL*>(ssl), buffer, sizeof buffer)
                              : static_cast<int>(recv(fd, buffer, sizeof buffer, 0));
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        complete = head.find("\r\n\r\n") != std::string::npos;
    }
    // Read once, after the head has arrived, so a setReply() from here on affects only later
    // connections.
    const Reply reply = reply_;
    // Counted before any response is sent: a client that has its answer is already included in
    // requests(). A held request shows here slightly before it shows in held().
    if (complete) ++requests_;
    if (complete && reply == Reply::Hold && !ssl) {
        std::lock_guard lock(mutex_);
        heldFds_.push_back(fd);
        // Returns without closing: the descriptor now belongs to heldFds_, and releaseHeld() or
        // the destructor ends it.
        return;
    }
    if (complete && reply == Reply::Answer) {
        const std::string body = "ok\n";
        const std::string response = "HTTP/1.1 " + std::to_string(status_.load()) + " Test\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        if (ssl) {
            SSL_write(static_cast<SSL*>(ssl), response.data(), static_cast<int>(response.size()));
        } else {
            [[maybe_unused]] const auto n = send(fd, response.data(), response.size(), MSG_NOSIGNAL);
        }
    }
    if (ssl) {
        // A close notice may be sent only on a session whose handshake finished. SSL_free leaves
        // the socket open, so it is closed separately below.
        if (secured) SSL_shutdown(static_cast<SSL*>(ssl));
        SSL_free(static_cast<SSL*>(ssl));
    }
    close(fd);
}

int closedPort() {
    int port = 0;
    close(listenOnLoopback(port));
    return port;
}

bool makeCertificate(const std::string& host, const std::string& certificateFile, const std::string& keyFile) {
    const bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=" + host + " -addext subjectAltName=" + (ip ? "IP:" : "DNS:") + host +
                                " -keyout " + keyFile + " -out " + certificateFile + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace testsupport
