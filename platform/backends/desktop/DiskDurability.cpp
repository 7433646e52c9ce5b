#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/Durability.h"

namespace platform {

engine::Status syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const int why = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) return engine::fail("written, but cannot sync the folder " + dir + ": " + std::strerror(why));
    return {};
}

// On a disk the change is as durable as it needs to be already.
void persistFolder(const std::string&) {}

std::uint64_t durabilityMark() { return 0; }

std::optional<engine::Status> durability(std::uint64_t) { return engine::Status{}; }

}  // namespace platform
