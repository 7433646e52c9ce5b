// What the web layer costs a frame: the once-a-frame poll with requests held open by a server
// that never answers (the case of a dead network), and with none in flight.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/backends/desktop/CurlWebClient.h"

namespace {

// A loopback port that takes connections (the kernel completes them) and never reads or answers.
struct SilentPort {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port = 0;
    SilentPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 128);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { close(fd); }
};

void BM_FrameWithRequestsHeld(benchmark::State& state) {
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, "/nonexistent"};
    web::CurlWebClient client(eng);
    SilentPort silent;
    std::vector<web::WebRequest> held;
    for (int i = 0; i < state.range(0); ++i)
        held.push_back(client.get("http://127.0.0.1:" + std::to_string(silent.port) + "/"));
    for (int i = 0; i < 10; ++i) client.waitForActivity(0.01);  // connected and sent, waiting for a reply
    for (auto _ : state) eng.frame(1.0 / 60);
    state.counters["in_flight"] = static_cast<double>(client.inFlight());
}
BENCHMARK(BM_FrameWithRequestsHeld)->Arg(0)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
