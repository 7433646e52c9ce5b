#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A small HTTP server on 127.0.0.1 (an ephemeral port) for tests of web requests. Each
// connection is answered as the server is set at the moment its request has arrived: with a
// response of the set status, by holding it open without a word until released, or by closing
// it without a response. With a certificate and key it speaks HTTPS instead (and closes what it
// would hold).
class LocalHttpServer {
public:
    enum class Reply { Answer, Hold, Close };

    LocalHttpServer();
    LocalHttpServer(const std::string& certificateFile, const std::string& keyFile);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;

    void setReply(Reply reply);
    void setStatus(int status);
    // Closes every held connection without a response.
    void releaseHeld();

    // Requests that have arrived in full so far, and how many of them are held now.
    int requests() const { return requests_; }
    int held() const;

private:
    void start();
    void run();
    void serve(int fd);
    bool handshake(int fd, void*& ssl);
    void wake();

    int listener_ = -1;
    int wakeRead_ = -1, wakeWrite_ = -1;
    int port_ = 0;
    void* tls_ = nullptr;  // SSL_CTX
    std::atomic<Reply> reply_{Reply::Answer};
    std::atomic<int> status_{200};
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
    bool releasing_ = false;  // under mutex_
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<int> heldFds_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: connecting to it is refused.
int closedPort();

// Writes a self-signed certificate for `host` (an IP address or a name) and its key with the
// openssl command; false when that fails.
bool makeCertificate(const std::string& host, const std::string& certificateFile, const std::string& keyFile);

}  // namespace testsupport
